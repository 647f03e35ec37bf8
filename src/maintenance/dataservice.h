#pragma once

#include "progress.h"

#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "datastore/operatorinterface.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace maintenance {

// The repairs of the service window: the dates and times of every diary
// entry brought to whole minutes (through the data module's datasets, so
// the record rules run), the two fills of missing values, and the recount
// of the work rows of every trip of every centre. The long ones report
// each shift and stop between shifts when asked.
class DataService {
public:
    enum class Outcome { Done, Cancelled };

    DataService(datastore::SQLDM1 &dm, datastore::OperatorInterface &op, Progress &progress = noProgress());

    // "Přepočet datumu a   času - Datum+ Nul čas -čsa-null sec"
    Outcome normaliseDates();
    // "Vozidla OSOBNI=NULL-> False"
    void fillVehicleFlag();
    // "Výkony - SipKM=NULL -> 0"
    void fillArrowDistance();
    // "Přepočet počtu Výkonů do Výjezdů"
    Outcome recountWork();

    // "Zaznam=12 DS=10 --- 40/3"
    static QString shiftLabel(const QVariant &number, const QVariant &centre, int shifts, int position);
    // The date of a moment at midnight; the moment cut to its minute.
    static QVariant midnightOf(const QVariant &moment);
    static QVariant minuteOf(const QVariant &moment);

private:
    struct Entry {
        dataset::Dataset *datasetOf(datastore::SQLDM1 &dm) const { return dm.*table; }
        dataset::Dataset *datastore::SQLDM1::*table;
        const char *dateField;
        const char *timeField;
        const char *label;
    };
    static const QList<Entry> &entries();

    void normaliseRows(dataset::Dataset &ds, const Entry &entry);
    void fill(dataset::Dataset *table, const QString &statement);
    // Sets PocetV of the trips of one shift to their counts of work rows.
    void recountShift(const QVariant &centre, const QVariant &number, const QVariant &shiftId);

    datastore::SQLDM1 &dm_;
    datastore::OperatorInterface &op_;
    Progress &progress_;
};

} // namespace maintenance
