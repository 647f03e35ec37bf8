/*
 * Installs the record rules of seven diary tables on the datamodule's datasets: defaults for new
 * rows, dating of a row from its time of day, calculated period and weather fields, the person's
 * centre on the external dispatcher row, and the handling of a failed post of a duty. The
 * constructor only hooks lambdas onto dataset events, so all work happens later, when a dataset
 * raises newRecord, calcFields, a field change or postError. The shared rules in `common_` run
 * alongside the rules here. Lambdas capture `this`, so the rules must outlive the datasets'
 * events.
 */
#include "entryrules.h"

#include "diarycalc.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

namespace {

// A time-only value for 00:00, built through DateTime::fromTime; the workshop table's Od starts
// from it.
QDateTime midnight()
{
    return DateTime::fromTime(QTime(0, 0));
}

} // namespace

// `common_` is built from the same datamodule before any table is hooked, so the rules installed
// below can use it at once.
EntryRules::EntryRules(SQLDM1 &dm) : dm_(dm), common_(dm)
{
    // The common rules with the marker each table's changed rows get.
    common_.install(*dm_.DispTable, u"O"_s);
    // Disp and ExDisp are given the letter "O" and the other five tables the digit "0"; each table
    // keeps the marker string it is passed here.
    common_.install(*dm_.ExDispTable, u"O"_s);
    common_.install(*dm_.PocasiTable, u"0"_s);
    common_.install(*dm_.PrubehTable, u"0"_s);
    common_.install(*dm_.SjizdnostTable, u"0"_s);
    common_.install(*dm_.DilnyTable, u"0"_s);
    common_.install(*dm_.PoznamkaTable, u"0"_s);

    dm_.DispTable->events.newRecord.add([this](Dataset &ds) { DispTableNewRecord(ds); });
    dm_.ExDispTable->events.newRecord.add([this](Dataset &ds) { ExDispTableNewRecord(ds); });
    dm_.PocasiTable->events.newRecord.add([this](Dataset &ds) { PocasiTableNewRecord(ds); });
    dm_.PrubehTable->events.newRecord.add([this](Dataset &ds) { PrubehTableNewRecord(ds); });
    dm_.SjizdnostTable->events.newRecord.add([this](Dataset &ds) { SjizdnostTableNewRecord(ds); });
    dm_.DilnyTable->events.newRecord.add([this](Dataset &ds) { DilnyTableNewRecord(ds); });
    dm_.PoznamkaTable->events.newRecord.add([this](Dataset &ds) { PoznamkaTableNewRecord(ds); });

    // Dating from the time of day.
    const auto dating = [this](const QString &timeField, bool stamped) {
        // Each call returns a separate handler that keeps its own field name and stamped flag, so
        // one factory serves every table; `stamped` is true only for the course-of-duty and
        // passability tables.
        return [this, timeField, stamped](dataset::Field field) {
            common_.DateFromShift(field.dataset(), timeField, stamped);
        };
    };
    dm_.DispTable->onFieldChange(u"Od"_s, dating(u"Od"_s, false));
    dm_.ExDispTable->onFieldChange(u"Od"_s, dating(u"Od"_s, false));
    dm_.DilnyTable->onFieldChange(u"Od"_s, dating(u"Od"_s, false));
    dm_.PrubehTable->onFieldChange(u"Cas"_s, dating(u"Cas"_s, true));
    dm_.SjizdnostTable->onFieldChange(u"Cas"_s, dating(u"Cas"_s, true));
    // The weather table is dated by its own rule rather than by DateFromShift.
    dm_.PocasiTable->onFieldChange(u"Cas"_s,
                                   [this](dataset::Field field) { common_.DateWeatherReport(field.dataset()); });
    dm_.ExDispTable->onFieldChange(u"OsCislo"_s, [this](dataset::Field field) { ExDispTableOsCisloChange(field); });

    dm_.DispTable->events.calcFields.add([this](Dataset &ds) { DispTableCalcFields(ds); });
    // External dispatchers write hours to "PHod" and workshops to "Phod"; the names are passed
    // through as written.
    dm_.ExDispTable->events.calcFields.add([this](Dataset &ds) { PeriodCalcFields(ds, u"PHod"_s); });
    dm_.DilnyTable->events.calcFields.add([this](Dataset &ds) { PeriodCalcFields(ds, u"Phod"_s); });
    dm_.PocasiTable->events.calcFields.add([this](Dataset &ds) { PocasiTableCalcFields(ds); });

    dm_.DispTable->events.postError.add([this](Dataset &ds, const dataset::PostError &error,
                                             dataset::ErrorAction &action) { DispTablePostError(ds, error, action); });
}

QVariant EntryRules::shiftCentre() const
{
    Dataset &shift = *dm_.SluzbaTable;
    // Without an open, non-empty shift the result is an empty QVariant, so new weather and course
    // rows then get a null DSP.
    if (!shift.isActive() || shift.isEmpty())
        return {};
    return shift.fieldByName(u"DS"_s).value();
}

// ---------------------------------------------------------------- new rows

void EntryRules::DispTableNewRecord(Dataset &ds)
{
    // Only the duty row starts at the current time to the minute; the other period tables start Od
    // at midnight.
    ds.fieldByName(u"Od"_s).setValue(common_.timeToMinute());
    ds.fieldByName(u"Do"_s).setValue(u"00:00"_s);
}

void EntryRules::ExDispTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"Od"_s).setValue(u"00:00:00"_s);
    ds.fieldByName(u"Do"_s).setValue(u"00:00"_s);
}

void EntryRules::PocasiTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"DSP"_s).setValue(shiftCentre());
    ds.fieldByName(u"Narazy"_s).setValue(false);
    // All six weather code fields start as the text "0"; a Kod_VS left at "0" keeps the word
    // "vítr" out of the weather sentence.
    for (const QString &code : {u"Kod_o"_s, u"Kod_D"_s, u"Kod_I"_s, u"Kod_C"_s, u"Kod_VR"_s, u"Kod_VS"_s})
        ds.fieldByName(code).setValue(u"0"_s);
    ds.fieldByName(u"Cas"_s).setValue(common_.timeToMinute());
}

void EntryRules::PrubehTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"DSP"_s).setValue(shiftCentre());
    ds.fieldByName(u"Dul"_s).setValue(false);
    ds.fieldByName(u"Cas"_s).setValue(common_.timeToMinute());
}

void EntryRules::SjizdnostTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"Cas"_s).setValue(common_.timeToMinute());
}

void EntryRules::DilnyTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"Od"_s).setValue(midnight());
    ds.fieldByName(u"Do"_s).setValue(u"00:00"_s);
}

void EntryRules::PoznamkaTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"Cas"_s).setValue(common_.timeWithSeconds());
    // The note's day comes from the datamodule's clock, so a test clock controls it.
    ds.fieldByName(u"Datum"_s).setValue(DateTime::fromDate(dm_.clock().today()));
}

// ---------------------------------------------------------------- field changes

void EntryRules::ExDispTableOsCisloChange(dataset::Field field)
{
    Dataset &ds = field.dataset();
    // The value is copied only in edit state, so a browsing row is put into edit first.
    if (!ds.isEditing())
        ds.edit();
    // The home centre of the chosen person; empty when the person is not found.
    ds.fieldByName(u"DSP"_s).setValue(ds.fieldByName(u"OsCisloDS"_s).value());
}

// ---------------------------------------------------------------- calculated fields

void EntryRules::PeriodCalcFields(Dataset &ds, const QString &hoursField)
{
    const auto length = periodLength(ds.fieldByName(u"Od"_s).value(), ds.fieldByName(u"Do"_s).value());
    // When periodLength gives no result, T1, the hours field and PMin keep whatever they held
    // before.
    if (!length)
        return;
    ds.fieldByName(u"T1"_s).setValue(length->length);
    ds.fieldByName(hoursField).setValue(length->hours);
    ds.fieldByName(u"PMin"_s).setValue(length->minutes);
}

void EntryRules::DispTableCalcFields(Dataset &ds)
{
    PeriodCalcFields(ds, u"PHod"_s);
    // DatumP is computed after the period fields, from the row's Datum.
    ds.fieldByName(u"DatumP"_s).setValue(dayOfMonthKey(ds.fieldByName(u"Datum"_s).value()));
}

void EntryRules::PocasiTableCalcFields(Dataset &ds)
{
    const auto text = [&ds](const QString &name) { return ds.fieldByName(name).asString(); };
    const dataset::Field gusts = ds.fieldByName(u"Narazy"_s);
    // Gusts count only when Narazy is non-null and true; otherwise a plain ", " joins the speed to
    // the intensity.
    const QString gustsPart = !gusts.isNull() && gusts.asBoolean() ? u"-nárazy,"_s : u", "_s;
    QString sentence = text(u"Oblacnost"_s) + u", teplota "_s + text(u"Teplota"_s) + u" °C, "_s
                       + text(u"Vitr_Smer"_s) + u" "_s;
    if (ds.fieldByName(u"Kod_VS"_s).asString() != u"0"_s)
        sentence += u"vítr "_s;
    sentence += text(u"Vitr_Rychl"_s) + u" "_s + gustsPart + text(u"Intenzita"_s) + u"  "_s + text(u"Charakter"_s)
                + u" "_s + text(u"Druh"_s);
    ds.fieldByName(u"Pocasi"_s).setValue(sentence); // cut to the field's 150 characters
}

// ---------------------------------------------------------------- failures

void EntryRules::DispTablePostError(Dataset &, const dataset::PostError &, dataset::ErrorAction &action)
{
    // The post fails and the row stays in edit; the operator has read why
    // in Czech (the engine's own text went to the log).
    dm_.op().message(shiftStoreFailedMessage());
    // Abort overrides whatever action the engine proposed.
    action = dataset::ErrorAction::Abort;
}

} // namespace datastore
