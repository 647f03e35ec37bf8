// Calculated fields of the report queries.
#include "reportqueryrules.h"

#include "diarycalc.h"
#include "standbyrules.h"

namespace datastore {

using dataset::Dataset;
using namespace Qt::Literals::StringLiterals;

namespace {

QVariant valueOf(Dataset &ds, const QString &name)
{
    return ds.fieldByName(name).value();
}

void set(Dataset &ds, const QString &name, const QVariant &value)
{
    ds.fieldByName(name).setValue(value);
}

// Writes nothing when hoursMinutes yields no value, so the hour and minute fields keep what they
// held.
void setHoursMinutes(Dataset &ds, const QString &time, const QString &hours, const QString &minutes)
{
    if (const auto parts = hoursMinutes(valueOf(ds, time))) {
        set(ds, hours, parts->hours);
        set(ds, minutes, parts->minutes);
    }
}

// Compares the code as text: an integer 7 matches "7", and a null code matches none of the
// non-empty candidates.
bool isOneOf(const QVariant &code, std::initializer_list<const char *> texts)
{
    const QString text = code.isNull() ? QString() : code.toString();
    for (const char *candidate : texts)
        if (text == QLatin1String(candidate))
            return true;
    return false;
}

// Null when sumOfAll yields no sum, otherwise the sum as a number.
QVariant sumOrEmpty(const QVariantList &terms)
{
    const auto sum = sumOfAll(terms);
    return sum ? QVariant(*sum) : QVariant();
}

} // namespace

// Hooks each query's calcFields event to its static handler; the lambdas capture nothing, so the
// rules keep no state of their own.
ReportQueryRules::ReportQueryRules(SQLDM1 &dm)
{
    dm.TiskVVQuery->events.calcFields.add([](Dataset &ds) { TiskVVQueryCalcFields(ds); });
    dm.PVykonyQuery->events.calcFields.add([](Dataset &ds) { PVykonyQueryCalcFields(ds); });
    dm.TPohotQuery->events.calcFields.add([](Dataset &ds) { TPohotQueryCalcFields(ds); });
    dm.Nakl2Query->events.calcFields.add([](Dataset &ds) { Nakl2QueryCalcFields(ds); });
}

// Fills TiskVVQuery's calculated fields from one row; fields that no step reaches are not written
// here. VK1 is 0 only when the work terms sum to exactly zero, and -1 when they sum to anything
// else or sumOfAll yields no sum.
void ReportQueryRules::TiskVVQueryCalcFields(Dataset &ds)
{
    const QVariant mat = valueOf(ds, u"Mat"_s);
    const QVariant mat2 = valueOf(ds, u"Mat2"_s);
    const QVariant km = valueOf(ds, u"km"_s);
    const QVariant poPl = valueOf(ds, u"PoPl"_s);
    // Either material being of a kind counts, so one row can fill both the inert and the chemical
    // distances.
    const bool inert = isInertMaterial(mat) || isInertMaterial(mat2);
    const bool chemical = isChemicalMaterial(mat) || isChemicalMaterial(mat2);

    // 1. Hours and minutes of the arrow plough, the snow blower and the loader.
    setHoursMinutes(ds, u"Sip"_s, u"Phod"_s, u"PMin"_s);
    setHoursMinutes(ds, u"Freza"_s, u"PHod2"_s, u"PMin2"_s);
    setHoursMinutes(ds, u"Nakladac"_s, u"PHod3"_s, u"PMin3"_s);

    // 2.-5. Distances by material kind.
    if (inert) {
        set(ds, u"KMInert"_s, km);
        set(ds, u"KMPLInert"_s, poPl);
    }
    if (chemical) {
        set(ds, u"KMChemie"_s, km);
        set(ds, u"KMPLChemie"_s, poPl);
    }

    // 6. Tonnes of inert material.
    if (isInertMaterial(mat))
        set(ds, u"TInert"_s, valueOf(ds, u"Tuny"_s));
    // A null TInert enters the sum as 0, so with both materials inert the two tonnages add up in
    // TInert.
    if (isInertMaterial(mat2)) {
        const auto sum = sumOfAll({valueOf(ds, u"TInert"_s).isNull() ? QVariant(0) : valueOf(ds, u"TInert"_s),
                                   valueOf(ds, u"Tuny2"_s)});
        set(ds, u"TInert"_s, sum ? QVariant(*sum) : QVariant());
    }

    // 7. Rows with some work, and trips without work rows, are marked -1.
    const auto work = sumOfAll({km, valueOf(ds, u"Tuny"_s), valueOf(ds, u"Tuny2"_s), valueOf(ds, u"Sip"_s),
                                valueOf(ds, u"PluzeniKM"_s), valueOf(ds, u"JineKM"_s), valueOf(ds, u"Traktor"_s),
                                poPl});
    set(ds, u"VK1"_s, (!work || *work != 0.0) ? -1 : 0);

    // 8.-9. Distances by material code, compared as text.
    if (isOneOf(mat, {"1", "2", "7"}) || isOneOf(mat2, {"1", "2", "7"}))
        set(ds, u"SulSOKM"_s, km);
    // Code 5 is checked independently of 1, 2 and 7, so SulSOKM and DrtKM can both be set when the
    // two materials differ.
    if (isOneOf(mat, {"5"}) || isOneOf(mat2, {"5"}))
        set(ds, u"DrtKM"_s, km);

    // 10.-13. The report items.
    set(ds, u"NS1111"_s, km);
    set(ds, u"NS1112"_s, poPl);
    if (inert) {
        set(ds, u"NS1131"_s, km);
        set(ds, u"NS1132"_s, poPl);
    }
    const dataset::Field passengerCar = ds.fieldByName(u"OSOBNI"_s);
    // A null OSOBNI counts as not a passenger car, so JineKM then goes to NS1182.
    if (!passengerCar.isNull() && passengerCar.asBoolean())
        set(ds, u"NS1181"_s, valueOf(ds, u"JineKM"_s));
    else
        set(ds, u"NS1182"_s, valueOf(ds, u"JineKM"_s));
    set(ds, u"NS1211"_s, valueOf(ds, u"PluzeniKM"_s));
    set(ds, u"NS1233"_s, valueOf(ds, u"Sip"_s));
    set(ds, u"NS1251"_s, valueOf(ds, u"Freza"_s));
    set(ds, u"NS1711"_s, valueOf(ds, u"Sul"_s));
    set(ds, u"NS1721"_s, sumOrEmpty({valueOf(ds, u"Solanka"_s), valueOf(ds, u"CaCl2"_s)}));
    set(ds, u"NS1731"_s, valueOf(ds, u"Drt"_s));
}

// Hours and minutes of the plough and the blower, then Gramaz from spreadingRate over seven fields
// of the row.
void ReportQueryRules::PVykonyQueryCalcFields(Dataset &ds)
{
    setHoursMinutes(ds, u"Sip"_s, u"PHod"_s, u"PMin"_s);
    setHoursMinutes(ds, u"Freza"_s, u"PHod2"_s, u"PMin2"_s);
    const auto rate = spreadingRate({valueOf(ds, u"km"_s), valueOf(ds, u"PoPl"_s), valueOf(ds, u"Tuny"_s),
                                     valueOf(ds, u"Mat"_s), valueOf(ds, u"Tuny2"_s), valueOf(ds, u"Mat2"_s),
                                     valueOf(ds, u"Sirka"_s)});
    // Without a rate, Gramaz is left as it was.
    if (rate)
        set(ds, u"Gramaz"_s, double(*rate));
}

// Two periods, OdP to DoP and OdD to DoD, are each handed with their target fields to
// setPeriodFields.
void ReportQueryRules::TPohotQueryCalcFields(Dataset &ds)
{
    setPeriodFields(ds, u"OdP"_s, u"DoP"_s, u"T1"_s, u"PHod"_s, u"PMin"_s);
    setPeriodFields(ds, u"OdD"_s, u"DoD"_s, u"T2"_s, u"Phod2"_s, u"PMin2"_s);
}

void ReportQueryRules::Nakl2QueryCalcFields(Dataset &ds)
{
    // An empty field name means the material has no split column, and nothing is written.
    const QString kind = loadingSplitField(valueOf(ds, u"Mat"_s));
    if (!kind.isEmpty())
        set(ds, kind, valueOf(ds, u"Mnozstvi"_s));
}

} // namespace datastore
