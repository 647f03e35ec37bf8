/*
 * Puts the rules shared by the diary's entry tables onto datasets, and provides two scope guards.
 * install hangs handlers on a dataset's events; each handler calls back into the data module
 * SQLDM1 for level checks, stamping, history and deletes, so EntryCommon holds only a reference to
 * that module. The dating helpers read the current row of SluzbaTable, so the shift must be
 * positioned before they run. ControlsSuspended disables bound controls for a scope.
 * EventsUnderShift relinks PrubehTable from the trips to the shift and links it back when the
 * scope ends.
 */
#include "diaryrules_common.h"

#include "diarycalc.h"
#include "shiftseal.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

void EntryCommon::install(Dataset &ds, const QString &marker) const
{
    // The closed-shift check is added ahead of the common handlers of the same events.
    if (&ds != dm_.PoznamkaTable) { // the notes hang under no shift
        ds.events.beforeInsert.add([this](Dataset &d) { RefuseClosedShift(d, true); });
        ds.events.beforeEdit.add([this](Dataset &d) { RefuseClosedShift(d, false); });
        ds.events.beforeDelete.add([this](Dataset &d) { RefuseClosedShift(d, false); });
    }
    // Every handler captures this, so this EntryCommon must outlive the dataset's event lists.
    ds.events.beforeInsert.add([this](Dataset &d) { BeforeInsert(d); });
    ds.events.beforeEdit.add([this](Dataset &d) { BeforeEdit(d); });
    // marker is captured by value, so the handler keeps its own copy.
    ds.events.beforePost.add([this, marker](Dataset &d) { BeforePost(d, marker); });
    ds.events.afterPost.add([this](Dataset &d) { AfterPost(d); });
    ds.events.beforeDelete.add([this](Dataset &d) { BeforeDelete(d); });
    dm_.KeepHistory(ds);
}

void EntryCommon::BeforeInsert(Dataset &ds) const
{
    dm_.LevelCheckBeforeInsert(ds);
}

void EntryCommon::BeforeEdit(Dataset &ds) const
{
    // An edit at level "4" stops silently with dataset::Abort, with no message.
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    // The user edits what other users have stored meanwhile.
    ds.resyncAll();
}

void EntryCommon::BeforePost(Dataset &ds, const QString &marker) const
{
    // The rows of the dataset are re-read right after the write (AfterPost):
    // re-reading the row being posted before its write would take another
    // user's change as this row's original and overwrite it unseen.
    dm_.StampRecord(marker, ds);
}

void EntryCommon::AfterPost(Dataset &ds) const
{
    // The history copy was stored with the write; now the other rows.
    ds.resyncAll();
}

void EntryCommon::BeforeDelete(Dataset &ds) const
{
    dm_.StampedDelete(ds);
}

void EntryCommon::RefuseClosedShift(Dataset &ds, bool inserting) const
{
    // Levels "1" and "2" may change closed shifts.
    if (dm_.levelIs("1") || dm_.levelIs("2"))
        return;
    // A row being inserted carries no shift key yet, so the check uses the current row of
    // SluzbaTable. For an edit or a delete, the row's own DS and Zaznam name the shift.
    Dataset &row = inserting ? *dm_.SluzbaTable : ds;
    if (!row.isActive() || row.isEmpty())
        return;
    const dataset::Field centre = row.fieldByName(u"DS"_s);
    const dataset::Field number = row.fieldByName(u"Zaznam"_s);
    // A row not yet tied to a shift has nothing to check.
    if (centre.isNull() || number.isNull())
        return;
    // As stored now: another workstation may have closed the shift meanwhile.
    const ShiftKey shift{centre.asString(), int(number.asInteger())};
    if (!ShiftSeal(dm_.connection()).isMarkedClosed(shift))
        return;
    dm_.op().message(u"Směna "_s + shift.text()
                     + u" je uzavřena - její záznamy smí opravit jen administrátor nebo správce !"_s);
    throw dataset::Abort{};
}

void EntryCommon::DateFromShift(Dataset &entry, const QString &timeField, bool stamped) const
{
    // sDatumE takes the module clock's time before Datum is set.
    if (stamped) {
        if (!entry.isEditing())
            entry.edit();
        entry.fieldByName(u"sDatumE"_s).setValue(dm_.clock().now());
    }
    if (!entry.isEditing())
        entry.edit();
    const QVariant time = entry.fieldByName(timeField).value();
    // With an empty time the dataset stays in edit mode and Datum keeps its value.
    if (time.isNull())
        return;
    Dataset &shift = *dm_.SluzbaTable;
    if (!shift.isActive() || shift.isEmpty())
        return;
    // Example: OdHod 18:00, ZDne 1.12. and NDne 2.12. give Cas 20:00 the date 1.12. and Cas 05:30
    // the date 2.12. A nullopt result leaves Datum as it was.
    const auto day = entryDate(time, shift.fieldByName(u"OdHod"_s).value(), shift.fieldByName(u"ZDne"_s).value(),
                               shift.fieldByName(u"NDne"_s).value());
    if (day)
        entry.fieldByName(u"Datum"_s).setValue(DateTime::fromDate(*day));
}

void EntryCommon::DateWeatherReport(Dataset &report) const
{
    if (!report.isEditing())
        report.edit();
    const dataset::Field time = report.fieldByName(u"Cas"_s);
    if (time.isNull())
        return;
    Dataset &shift = *dm_.SluzbaTable;
    if (!shift.isActive() || shift.isEmpty())
        return;
    const dataset::Field firstDay = shift.fieldByName(u"ZDne"_s);
    if (firstDay.isNull())
        return;
    const dataset::Field start = shift.fieldByName(u"OdHod"_s);
    // Whole serials are compared, dates included, not only the times of day. A missing OdHod never
    // counts as being before the start.
    const bool beforeStart
        = !start.isNull() && DateTime::toSerial(start.asDateTime()) > DateTime::toSerial(time.asDateTime());
    const QDateTime day = DateTime::naive(firstDay.asDateTime());
    // Example: OdHod 18:00 and Cas 06:00, both on day 0, give Datum = ZDne + 1 day.
    report.fieldByName(u"Datum"_s).setValue(beforeStart ? day.addDays(1) : day);
}

QDateTime EntryCommon::timeToMinute() const
{
    const QTime now = dm_.clock().now().time();
    // Seconds and milliseconds are dropped: 14:37:52 becomes 14:37:00 on day 0. timeWithSeconds
    // drops only the milliseconds.
    return DateTime::fromTime(QTime(now.hour(), now.minute()));
}

QDateTime EntryCommon::timeWithSeconds() const
{
    const QTime now = dm_.clock().now().time();
    return DateTime::fromTime(QTime(now.hour(), now.minute(), now.second()));
}

QString shiftStoreFailedMessage()
{
    // The three lines are joined by CR alone.
    return u"Chyba databaze -EDatabaseError - (0)"_s + QLatin1Char('\r')
           + u"Duplicitní číslo DS-Zaznam -  nebo záznam byl právě změněn jiným uživatelem"_s + QLatin1Char('\r')
           + u"Změna byla stornována !!!"_s;
}

// The pointers must stay valid for the whole scope, since the destructor enables them again.
ControlsSuspended::ControlsSuspended(std::initializer_list<Dataset *> datasets) : datasets_(datasets)
{
    for (Dataset *ds : datasets_)
        ds->disableControls();
}

ControlsSuspended::~ControlsSuspended()
{
    for (Dataset *ds : datasets_)
        ds->enableControls();
}

EventsUnderShift::EventsUnderShift(SQLDM1 &dm) : dm_(dm)
{
    Dataset &events = *dm_.PrubehTable;
    // The relink happens only while PrubehTable hangs under VyjezdyTable. Otherwise relinked_
    // stays false and restore does nothing.
    if (events.masterSource() != dm_.VyjezdyTable)
        return;
    // The dataset is closed before its index and master change, and the new link takes effect on
    // open.
    events.close();
    events.setIndexFieldNames(u"DS;Zaznam;IDZ"_s);
    events.setMasterFields(u"DS;Zaznam;ID"_s);
    events.setMasterSource(dm_.SluzbaTable);
    // relinked_ is set before open, so a failing open can still be linked back.
    relinked_ = true;
    try {
        events.open();
    } catch (...) {
        // An error from linking back is swallowed, so the open's own error is the one rethrown.
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
}

void EventsUnderShift::restore()
{
    if (!relinked_)
        return;
    // relinked_ is cleared first, so a restore that fails is not tried again by the destructor.
    relinked_ = false;
    Dataset &events = *dm_.PrubehTable;
    events.close();
    events.setMasterSource(dm_.VyjezdyTable);
    // Under the trips, Prubeh rows link through IDV to the trip's ID, besides DS, Zaznam and IDZ.
    events.setIndexFieldNames(u"DS;Zaznam;IDZ;IDV"_s);
    events.setMasterFields(u"DS;Zaznam;IDZ;ID"_s);
    events.open();
}

EventsUnderShift::~EventsUnderShift()
{
    // Unwinding after an error: link back, and let the first error stand.
    try {
        restore();
    } catch (...) {
    }
}

} // namespace datastore
