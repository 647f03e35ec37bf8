#pragma once

#include "datamodule.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace datastore {

// The rules every entry table of the diary shares, and the dating of an
// entry from its time of day under the current shift.
class EntryCommon {
public:
    explicit EntryCommon(SQLDM1 &dm) : dm_(dm) {}

    // Hangs the common rules on an entry dataset: level "4" refused before
    // insert, edit and delete; re-read before edit; stamping with the
    // table's marker before a post; history copy inside every write;
    // re-read after a post; stamped delete. Entries of a shift (all but the
    // notes) refuse first to change a closed shift. Handlers a rule set hangs later replace these; the members
    // below let it call them from its own.
    void install(dataset::Dataset &ds, const QString &marker) const;

    void BeforeInsert(dataset::Dataset &ds) const;
    void BeforeEdit(dataset::Dataset &ds) const;
    void BeforePost(dataset::Dataset &ds, const QString &marker) const;
    void AfterPost(dataset::Dataset &ds) const;
    void BeforeDelete(dataset::Dataset &ds) const;

    // A closed shift and its entries are read-only below level "2": the
    // message, then the silent abort. A row being inserted belongs to the
    // current shift; any other row to the shift its DS and Zaznam name.
    void RefuseClosedShift(dataset::Dataset &ds, bool inserting) const;

    // Dating: Datum from the entry's time field and the current shift
    // (ZDne at or after the start hour OdHod, NDne before it). A stamped
    // dating sets sDatumE first. An empty time leaves Datum as it is.
    void DateFromShift(dataset::Dataset &entry, const QString &timeField, bool stamped) const;
    // The dating of weather reports: ZDne + 1 day when the shift's OdHod is
    // greater than Cas (whole stored values compared), else ZDne.
    void DateWeatherReport(dataset::Dataset &report) const;

    // The current time of day to the minute (seconds 0), and with seconds.
    QDateTime timeToMinute() const;
    QDateTime timeWithSeconds() const;

    SQLDM1 &dm() const { return dm_; }

private:
    SQLDM1 &dm_;
};

// The message shown when storing a shift or a duty fails in the database:
// three lines separated by CR, the first the same for every failure.
QString shiftStoreFailedMessage();

// Suspends the bound controls of datasets for a scope.
class ControlsSuspended {
public:
    explicit ControlsSuspended(std::initializer_list<dataset::Dataset *> datasets);
    ~ControlsSuspended();
    ControlsSuspended(const ControlsSuspended &) = delete;
    ControlsSuspended &operator=(const ControlsSuspended &) = delete;

private:
    std::vector<dataset::Dataset *> datasets_;
};

// Links PrubehTable under the shift for a scope when it hangs under the
// trips (as the diary window links it), and back under the trips after.
class EventsUnderShift {
public:
    explicit EventsUnderShift(SQLDM1 &dm);
    ~EventsUnderShift();
    // Links back under the trips now (an error is reported to the caller).
    void restore();
    EventsUnderShift(const EventsUnderShift &) = delete;
    EventsUnderShift &operator=(const EventsUnderShift &) = delete;

private:
    SQLDM1 &dm_;
    bool relinked_ = false;
};

} // namespace datastore
