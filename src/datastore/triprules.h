#pragma once

#include "datamodule.h"
#include "diaryrules_common.h"

namespace datastore {

// Record rules of trips, their work rows and loading.
class TripRules final : public RuleSet {
public:
    explicit TripRules(SQLDM1 &dm);

private:
    void VyjezdyTableNewRecord(dataset::Dataset &ds);
    void VyjezdyTableSPZChange(dataset::Field field);
    void VyjezdyTableOkruhChange(dataset::Field field);
    void VyjezdyTableCheckBoxChange(dataset::Field box, const QString &timeField);

    void VykonyTableNewRecord(dataset::Dataset &ds);
    void VykonyTableAfterPost(dataset::Dataset &ds);
    void VykonyTableAfterDelete(dataset::Dataset &ds);
    void VykonyTableCalcFields(dataset::Dataset &ds);

    void NakladkaTableNewRecord(dataset::Dataset &ds);
    void NakladkaTableCalcFields(dataset::Dataset &ds);

    // Inside a work row's write: the trip's PocetV := the number of work
    // rows stored under it, counted and stored in the database under the
    // trip's row lock, so that workstations adding rows to one trip at once
    // count each other's rows and no later post of the trip can be refused
    // over the count.
    void CountWithNewWorkRow(dataset::Dataset &work, dataset::FoldedWrite &write);
    void CountWorkRowsOfTrip(dataset::Dataset &work);
    dataset::SqlText WorkRowsOfTrip(dataset::Dataset &work) const;
    // After the write: the trip shown takes the stored count.
    void ShowCountOnTrip();

    QVariant countedTrip_;
    QVariant countedRows_;
    bool countFolded_ = false; // the write under way stores the count itself

    SQLDM1 &dm_;
    EntryCommon common_;
};

} // namespace datastore
