// Record rules of staff standby and of the standby schedule.
#include "standbyrules.h"

#include "codelistrules.h"
#include "diarycalc.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

// Asks periodLength for the span between the two end fields. When it yields nothing, the function
// returns without writing any of the three result fields.
void setPeriodFields(Dataset &ds, const QString &from, const QString &to, const QString &length,
                     const QString &hours, const QString &minutes)
{
    const auto period = periodLength(ds.fieldByName(from).value(), ds.fieldByName(to).value());
    if (!period)
        return;
    ds.fieldByName(length).setValue(period->length);
    ds.fieldByName(hours).setValue(period->hours);
    ds.fieldByName(minutes).setValue(period->minutes);
}

// Wires both tables. Pohot takes the common entry rules with "0". PohotH instead gets the common
// insert, post ("O") and delete rules one by one, plus its own access checks and kept history.
StandbyRules::StandbyRules(SQLDM1 &dm) : dm_(dm), common_(dm)
{
    Dataset &standby = *dm_.PohotTable;
    common_.install(standby, u"0"_s);
    standby.events.newRecord.add([this](Dataset &ds) { PohotTableNewRecord(ds); });
    standby.events.calcFields.add([](Dataset &ds) { PohotTableCalcFields(ds); });
    standby.onFieldChange(u"OsCislo"_s, [this](dataset::Field f) { PohotTableOsCisloChange(f.dataset()); });
    // A new start time re-dates the row from the shift, as the rows of the other diary tables do.
    standby.onFieldChange(u"OdP"_s, [this](dataset::Field f) { common_.DateFromShift(f.dataset(), u"OdP"_s, true); });
    standby.onFieldChange(u"V1"_s, [this](dataset::Field f) {
        TakeKindTimes(f.dataset(), u"V1"_s, u"OdP"_s, u"DoP"_s, true);
    });
    standby.onFieldChange(u"V2"_s, [this](dataset::Field f) {
        // The second kind code fills OdD/DoD with the code list's full values, where V1 keeps only
        // their time of day.
        TakeKindTimes(f.dataset(), u"V2"_s, u"OdD"_s, u"DoD"_s, false);
    });

    Dataset &schedule = *dm_.PohotHTable;
    schedule.events.beforeInsert.add([this](Dataset &ds) { common_.BeforeInsert(ds); });
    schedule.events.newRecord.add([this](Dataset &ds) { PohotHTableNewRecord(ds); });
    schedule.events.beforeEdit.add([this](Dataset &ds) { PohotHTableBeforeEdit(ds); });
    schedule.events.beforePost.add([this](Dataset &ds) { PohotHTableBeforePost(ds); });
    schedule.events.afterPost.add([this](Dataset &ds) { PohotHTableAfterPost(ds); });
    schedule.events.beforeDelete.add([this](Dataset &ds) { common_.BeforeDelete(ds); });
    schedule.events.beforeRefresh.add([](Dataset &ds) { CodeListRefresh(ds); });
    schedule.events.calcFields.add([](Dataset &ds) { PohotHTableCalcFields(ds); });
    dm_.KeepHistory(schedule);
    schedule.onFieldChange(u"OsCislo"_s, [](dataset::Field f) {
        Dataset &ds = f.dataset();
        // DSP_OsCislo is the centre looked up for the chosen person, so the row's DSP follows the
        // person.
        ds.fieldByName(u"DSP"_s).setValue(ds.fieldByName(u"DSP_OsCislo"_s).value());
    });
    schedule.onFieldChange(u"V1"_s, [this](dataset::Field f) {
        TakeKindTimes(f.dataset(), u"V1"_s, u"OdP"_s, u"DoP"_s, true);
    });
}

// ------------------------------------------------------------------ Pohot

void StandbyRules::PohotTableNewRecord(Dataset &ds)
{
    // Puts the row in edit first, so the defaults below can be written.
    if (!ds.isEditing())
        ds.edit();
    Dataset &shift = *dm_.SluzbaTable;
    // DS is copied only when the shift table is open and has a current row; otherwise it stays
    // empty.
    if (shift.isActive() && !shift.isEmpty())
        ds.fieldByName(u"DS"_s).setValue(shift.fieldByName(u"DS"_s).value());
    // Setting OdP dates the row from the shift.
    ds.fieldByName(u"OdP"_s).setValue(u"00:00"_s);
    ds.fieldByName(u"DoP"_s).setValue(u"00:00"_s);
    ds.fieldByName(u"TRI"_s).setValue(false);
}

void StandbyRules::PohotTableOsCisloChange(Dataset &ds)
{
    if (!ds.isEditing())
        ds.edit();
    // The person's home centre; empty when the person is not in the staff list.
    ds.fieldByName(u"DSP"_s).setValue(ds.fieldByName(u"OsCisloDS"_s).value());
}

void StandbyRules::PohotTableCalcFields(Dataset &ds)
{
    // Two independent periods: OdP–DoP gives T1/PHod/PMin, and OdD–DoD gives T2/PHod2/PMin2.
    setPeriodFields(ds, u"OdP"_s, u"DoP"_s, u"T1"_s, u"PHod"_s, u"PMin"_s);
    setPeriodFields(ds, u"OdD"_s, u"DoD"_s, u"T2"_s, u"PHod2"_s, u"PMin2"_s);
    ds.fieldByName(u"DatumP"_s).setValue(dayOfMonthKey(ds.fieldByName(u"Datum"_s).value()));
}

// ----------------------------------------------------------------- PohotH

void StandbyRules::PohotHTableNewRecord(Dataset &ds)
{
    if (!ds.isEditing())
        ds.edit();
    // A planned row starts for the logged-in centre, on today's date by the data module's clock.
    ds.fieldByName(u"DS"_s).setValue(dm_.session().LoginDS);
    ds.fieldByName(u"Datum"_s).setValue(DateTime::fromDate(dm_.clock().today()));
    ds.fieldByName(u"IM"_s).setValue(false);
    ds.fieldByName(u"TRI"_s).setValue(false);
}

void StandbyRules::PohotHTableBeforeEdit(Dataset &ds)
{
    // Level "4" may not edit the schedule at all. The Abort stops the edit before it starts.
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    // Re-reads the rows first, so the centre check below compares the DS stored now, not a stale
    // one.
    ds.resyncAll();
    // Level "3" plans the standby of its own centre only.
    if (dm_.levelIs("3") && ds.fieldByName(u"DS"_s).asString() != dm_.session().LoginDS)
        throw dataset::Abort{};
}

void StandbyRules::PohotHTableBeforePost(Dataset &ds)
{
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    // The schedule's common post rules run with "O", where the standby rows were installed with
    // "0".
    common_.BeforePost(ds, u"O"_s);
}

void StandbyRules::PohotHTableAfterPost(Dataset &ds)
{
    // The re-read of the common rules runs after the write; then the
    // code lists' after-post rule.
    ds.resyncAll();
    dm_.ChangeNotice();
}

void StandbyRules::PohotHTableCalcFields(Dataset &ds)
{
    const dataset::Field datum = ds.fieldByName(u"Datum"_s);
    // The calendar fields are left alone for a row without a date. For a day in week 51 of its
    // year, RokP gets the year as text, MesicP the month number as text, TydenP 51, and DenT the
    // Czech weekday.
    if (!datum.isNull()) {
        const QDate day = datum.asDateTime().date();
        ds.fieldByName(u"RokP"_s).setValue(QString::number(day.year()));
        ds.fieldByName(u"MesicP"_s).setValue(QString::number(day.month()));
        ds.fieldByName(u"TydenP"_s).setValue(isoWeek(day));
        ds.fieldByName(u"DenT"_s).setValue(czechWeekday(day));
    }
    setPeriodFields(ds, u"OdP"_s, u"DoP"_s, u"T1"_s, u"PHod"_s, u"PMin"_s);
}

// ------------------------------------------------------------ kind times

void StandbyRules::TakeKindTimes(Dataset &ds, const QString &kindField, const QString &fromField,
                                 const QString &toField, bool timeOfDayOnly)
{
    const QString kind = ds.fieldByName(kindField).asString();
    // A blank or whitespace-only code takes no times.
    if (kind.trimmed().isEmpty())
        return;
    Dataset &kinds = *dm_.CPohotTable;
    // A closed code list is not opened here; the times stay as they are.
    if (!kinds.isActive())
        return;

    // The code list is filtered to the kind only for the moment of taking
    // its times; a filter a window had set is put back afterwards.
    const QString previousFilter = kinds.filter();
    const bool wasFiltered = kinds.isFiltered();
    // Puts back both the filter text and the filtered flag. It is called on the normal path and on
    // the error path.
    const auto restore = [&] {
        kinds.setFilter(previousFilter);
        kinds.setFiltered(wasFiltered);
    };
    QVariant from, to;
    bool found = false;
    try {
        // quotedText quotes the code, so a code holding quotes still gives one valid condition.
        kinds.setFilter(u"VV="_s + dataset::Condition::quotedText(QString(kind)));
        kinds.setFiltered(true);
        if (!kinds.isEmpty()) {
            // Only the first matching row of the code list gives the times.
            kinds.first();
            from = kinds.fieldByName(u"OD"_s).value();
            to = kinds.fieldByName(u"DO"_s).value();
            found = true;
        }
    } catch (...) {
        // Restores the code list's filter before the exception travels on, so a window's view of
        // the list is not left narrowed.
        restore();
        throw;
    }
    restore();
    if (!found)
        return;

    // Keeps only the time of day of a date-time value, so a stored 06:00 becomes the time 06:00
    // alone; a null stays null.
    const auto asTimeOfDay = [](const QVariant &value) -> QVariant {
        if (value.isNull())
            return {};
        return DateTime::fromTime(value.toDateTime().time());
    };
    ds.fieldByName(fromField).setValue(timeOfDayOnly ? asTimeOfDay(from) : from);
    ds.fieldByName(toField).setValue(timeOfDayOnly ? asTimeOfDay(to) : to);
}

} // namespace datastore
