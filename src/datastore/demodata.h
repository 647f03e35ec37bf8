#pragma once

#include "dataset/connection.h"

#include <QDate>

namespace datastore {

class DiaryWriter;
struct DemoCentre;
struct ShiftRef;
struct AuditStamp;

// The demo database: a small road-maintenance organisation (three areas,
// six dispatch centres) with its code lists, accounts and one month of
// shifts (December 2008) holding every kind of entry. Always the same rows.
class DemoData {
public:
    enum class Outcome { Loaded, AlreadyPresent };

    static QDate firstDay() { return QDate(2008, 12, 1); }
    static int dayCount() { return 31; }

    explicit DemoData(dataset::Connection &connection);

    // Loads everything in one transaction into a database that has the
    // schema and the seed rows. A database that already holds the demo is
    // left as it is (AlreadyPresent); one that holds other centres or shifts
    // is refused with dataset::Error, so nothing is ever doubled.
    Outcome load();

private:
    bool holdsDemo() const;
    qlonglong rows(const QString &table) const;
    void loadAccountsAndSettings() const;
    void loadCentreMonth(DiaryWriter &writer, const DemoCentre &centre) const;
    void loadShift(DiaryWriter &writer, const DemoCentre &centre, int dayIndex) const;
    void loadTrips(DiaryWriter &writer, const DemoCentre &centre, const ShiftRef &shift, int dayIndex,
                   const AuditStamp &stamp) const;
    void loadNotices() const;
    void loadSchedule() const;

    dataset::Connection &connection_;
};

} // namespace datastore
