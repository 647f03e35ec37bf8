// Statements and fields of the report queries.
#include "datamodule.h"
#include "fielddecl.h"

namespace datastore {

using namespace decl;
using namespace Qt::Literals::StringLiterals;
using dataset::FieldDef;
using dataset::FieldType;

namespace {

// Seven material names. Their order sets the column order wherever computedMaterials or
// calculatedFloats(materialKinds) uses them.
const QStringList materialKinds{u"Sul"_s, u"Solanka"_s, u"Struska"_s, u"Skvara"_s,
                                u"Drt"_s, u"Pisek"_s,   u"CaCl2"_s};

// Each material as computed(decimal(name, 7, 1)), the same declaration the work-row table gives
// them.
QList<FieldDef> computedMaterials()
{
    QList<FieldDef> out;
    for (const QString &name : materialKinds)
        out << computed(decimal(name, 7, 1));
    return out;
}

// Turns each name into a calculated Float field, in the given order; an empty list yields no
// fields.
QList<FieldDef> calculatedFloats(const QStringList &names)
{
    QList<FieldDef> out;
    for (const QString &name : names)
        out << calculated(name, FieldType::Float);
    return out;
}

// Six distance columns, each declared decimal(name, 6, 1) here, whatever precision the table
// declarations give them.
QList<FieldDef> distances()
{
    QList<FieldDef> out;
    for (const QString &name : {u"Prejezd"_s, u"Traktor"_s, u"JineKM"_s, u"PluzeniKM"_s, u"PoPl"_s, u"km"_s})
        out << decimal(name, 6, 1);
    return out;
}

// The trips joined with their work rows; the column names every caller
// reads. Columns of both tables are qualified, as the engines require.
const QString joinFrom = u"FROM          Vyjezdy LEFT OUTER JOIN"_s;
// The LEFT OUTER JOIN keeps every trip, including one with no work rows, whose Vykony columns then
// come back null. A trip with three work rows appears three times.
const QString joinOn = u"Vykony ON  Vyjezdy.ID =  Vykony.IDV"_s;
// Sorted by the trip's year, month and day, then by the work row's TridaC, so one day's rows group
// by that integer.
const QString joinOrder = u"ORDER BY  Vyjezdy.Rok,Vyjezdy.Mesic,Vyjezdy.Den, Vykony.TridaC"_s;

} // namespace

// Sets the statement and fields of the report queries. Each SQL text is a list of pieces, with the
// shared join pieces after the select list; for TiskVVQuery its filter comes before the ordering.
void SQLDM1::declareReportQueries()
{
    // Name only, always Jmeno, keyed by the row's OsCislo.
    const auto person = [this](const QString &name) {
        return lookup(name, FieldType::Text, 20, LidiTable, u"OsCislo"_s, u"OSCISLO"_s, u"Jmeno"_s);
    };
    const auto vehicle = [this](const QString &name, const QString &result, FieldType type, int size) {
        return lookup(name, type, size, SPZTable, u"SPZ"_s, u"SPZ"_s, result);
    };
    // Reads the field of the same name from the shift: the query's DS, Zaznam and IDZ meet
    // SluzbaTable's DS, Zaznam and ID. So shift(u"ZDne"_s) gives the shift's ZDne. Every use is
    // typed DateTime, and the empty label and false flag pass straight through.
    const auto shift = [this](const QString &name) {
        return lookup(name, FieldType::DateTime, 0, SluzbaTable, u"DS;Zaznam;IDZ"_s, u"DS;Zaznam;ID"_s, name, {},
                      false);
    };
    // key picks the local field, so Material and Materil2 resolve Mat and Mat2 against the same
    // MAT column.
    const auto material = [this](const QString &name, const QString &key, int size) {
        return lookup(name, FieldType::Text, size, MaterialTable, key, u"MAT"_s, u"Material"_s);
    };

    // Restricted to area 1 by its WHERE piece. Aliases make the columns meet the field names
    // below: DO becomes Do, Vykony.ID becomes Expr1 and NAKLADAC becomes Nakladac. The constant 1
    // AS PV gives every row PV = 1.
    TiskVVQuery->setSqlText(
        {u"SELECT Vyjezdy.ID, Vyjezdy.DS, Vyjezdy.Zaznam, Vyjezdy.IDZ, Vyjezdy.DSP, Vyjezdy.Datum, Vyjezdy.Den, "
         "Vyjezdy.SPZ, Vyjezdy.Nakladka, Vyjezdy.Oznameni, Vyjezdy.Poznamka, Vyjezdy.Stazka, Vyjezdy.OsCislo, "
         "Vyjezdy.Mesic, Vyjezdy.Rok, Vyjezdy.Okruh, Vykony.ID AS Expr1, Vykony.cSilnice, Vykony.Trida, "
         "Vykony.TridaC, Vyjezdy.Od, Vyjezdy.DO AS Do, Vyjezdy.Oblast, Vykony.Sul, Vykony.Solanka, Vykony.Struska, "
         "Vykony.Skvara, Vykony.Drt, Vykony.Pisek, Vykony.CaCl2, Vykony.Freza, Vykony.Sip, Vykony.Ujeto, "
         "Vykony.Prejezd, Vykony.Traktor, Vykony.JineKM, Vykony.PluzeniKM, Vykony.PoPl, Vykony.km, 1 AS PV, "
         "Vykony.Mat, Vykony.Mat2, Vykony.Tuny, Vykony.Tuny2, Vykony.SipKM, Vykony.NAKLADAC AS Nakladac"_s,
         joinFrom, joinOn, u"WHERE Vyjezdy.OBlast=1"_s, joinOrder});
    // Besides the selected columns, it declares calculated NS fields and lookups. Every lookup
    // keys on a column the statement selects: cSilnice, DS, DS with Zaznam and IDZ, SPZ, OsCislo.
    // A lookup whose key column is dropped from the SELECT has nothing to match.
    TiskVVQuery->setFieldDefs(
        QList<FieldDef>{identity(u"ID"_s), text(u"DS"_s, 2), integer(u"Zaznam"_s), integer(u"IDZ"_s), text(u"DSP"_s, 2),
                        dateTime(u"Datum"_s), time(u"Od"_s), time(u"Do"_s), computed(integer(u"Den"_s)),
                        computed(text(u"Trida"_s, 8)), computed(integer(u"Mesic"_s)), computed(integer(u"Rok"_s)),
                        identity(u"Expr1"_s), text(u"cSilnice"_s, 2), computed(integer(u"TridaC"_s))}
        + computedMaterials()
        + QList<FieldDef>{dateTime(u"Freza"_s), dateTime(u"Sip"_s), computed(decimal(u"Ujeto"_s, 10, 1))} + distances()
        + calculatedFloats({u"Phod"_s, u"PMin"_s, u"PHod2"_s, u"PMin2"_s})
        + QList<FieldDef>{text(u"Okruh"_s, 10), integer(u"PV"_s)}
        + calculatedFloats({u"SulSOKM"_s, u"VK1"_s, u"DrtKM"_s, u"TInert"_s, u"KMPLChemie"_s, u"KMPLInert"_s,
                            u"KMChemie"_s, u"KMInert"_s})
        + QList<FieldDef>{text(u"Mat"_s, 1), text(u"Mat2"_s, 1), decimal(u"Tuny"_s, 6, 1), decimal(u"Tuny2"_s, 6, 1),
                          lookup(u"Silnice"_s, FieldType::Text, 8, CSilnicTable, u"cSilnice"_s, u"CSilnice"_s,
                                 u"Silnice"_s),
                          computed(text(u"Oblast"_s, 1)),
                          lookup(u"DS_Popis"_s, FieldType::Text, 20, DSTable, u"DS"_s, u"DS"_s, u"Sidlo"_s),
                          shift(u"ZDne"_s), shift(u"NDne"_s), shift(u"OdHod"_s), shift(u"DoHod"_s)}
        + calculatedFloats({u"NS1111"_s, u"NS1112"_s, u"NS1131"_s, u"NS1132"_s, u"NS1211"_s})
        + QList<FieldDef>{calculated(u"NS1233"_s, FieldType::DateTime), calculated(u"NS1251"_s, FieldType::DateTime)}
        + calculatedFloats({u"NS1711"_s, u"NS1721"_s, u"NS1731"_s})
        + QList<FieldDef>{vehicle(u"OSOBNI"_s, u"Osobni"_s, FieldType::Boolean, 0)}
        + calculatedFloats({u"NS1181"_s, u"NS1182"_s})
        + QList<FieldDef>{text(u"SPZ"_s, 4), decimal(u"SipKM"_s, 6, 3), calculated(u"PHod3"_s, FieldType::Integer),
                          calculated(u"PMin3"_s, FieldType::Integer), dateTime(u"Nakladac"_s),
                          vehicle(u"SPZZ"_s, u"SPZZ"_s, FieldType::Text, 10),
                          vehicle(u"Typ_vozidla"_s, u"Typ_Vozidla"_s, FieldType::Text, 20),
                          dateTime(u"Nakladka"_s), dateTime(u"Oznameni"_s), text(u"Poznamka"_s, 50),
                          text(u"Stazka"_s, 15), text(u"OsCislo"_s, 4), person(u"Jmeno"_s)});

    // The same join as TiskVVQuery with fewer columns and no area filter, so it covers every area.
    PVykonyQuery->setSqlText(
        {u"SELECT Vyjezdy.ID, Vyjezdy.DS, Vyjezdy.Zaznam, Vyjezdy.IDZ, Vyjezdy.DSP, Vyjezdy.Datum, Vyjezdy.Den, "
         "Vyjezdy.Mesic, Vyjezdy.Rok, Vyjezdy.Okruh, Vyjezdy.Od, Vyjezdy.DO AS Do, Vyjezdy.OsCislo, Vyjezdy.SPZ, "
         "Vykony.Mat, Vykony.Mat2, Vykony.Tuny, Vykony.Tuny2, Vykony.ID AS Expr1, Vykony.cSilnice, Vykony.Trida, "
         "Vykony.TridaC, Vykony.Sul, Vykony.Solanka, Vykony.Struska, Vykony.Skvara, Vykony.Drt, Vykony.Pisek, "
         "Vykony.CaCl2, Vykony.Freza, Vykony.Sip, Vykony.Ujeto, Vykony.Prejezd, Vykony.Traktor, Vykony.JineKM, "
         "Vykony.PluzeniKM, Vykony.PoPl, Vykony.km, 1 AS PV"_s,
         joinFrom, joinOn, joinOrder});
    // SUS here is a Boolean vehicle lookup by SPZ, not a selected column. The other lookups key on
    // the selected OsCislo, SPZ, Okruh, cSilnice, Mat and Mat2.
    PVykonyQuery->setFieldDefs(
        QList<FieldDef>{identity(u"ID"_s), text(u"DS"_s, 2), integer(u"Zaznam"_s), integer(u"IDZ"_s), text(u"DSP"_s, 2),
                        dateTime(u"Datum"_s), computed(integer(u"Den"_s)), computed(integer(u"Mesic"_s)),
                        computed(integer(u"Rok"_s)), text(u"Okruh"_s, 10), time(u"Od"_s), time(u"Do"_s),
                        text(u"Mat"_s, 1), text(u"Mat2"_s, 1), decimal(u"Tuny"_s, 6, 1), decimal(u"Tuny2"_s, 6, 1),
                        identity(u"Expr1"_s), text(u"cSilnice"_s, 2), computed(text(u"Trida"_s, 8)),
                        computed(integer(u"TridaC"_s))}
        + computedMaterials()
        + QList<FieldDef>{dateTime(u"Freza"_s), dateTime(u"Sip"_s), computed(decimal(u"Ujeto"_s, 10, 1))} + distances()
        + QList<FieldDef>{integer(u"PV"_s), text(u"OsCislo"_s, 4), person(u"Jmeno"_s), text(u"SPZ"_s, 4),
                          vehicle(u"SPZZ"_s, u"SPZZ"_s, FieldType::Text, 10),
                          vehicle(u"Typ_vozidla"_s, u"Typ_Vozidla"_s, FieldType::Text, 20),
                          vehicle(u"SUS"_s, u"SUS"_s, FieldType::Boolean, 0)}
        + calculatedFloats({u"PHod"_s, u"PMin"_s, u"PHod2"_s, u"PMin2"_s, u"Gramaz"_s})
        + QList<FieldDef>{lookup(u"Sirka"_s, FieldType::Float, 0, OkruhyTable, u"Okruh"_s, u"Okruh"_s, u"Sirka"_s),
                          lookup(u"SilniceP"_s, FieldType::Text, 8, CSilnicTable, u"cSilnice"_s, u"CSilnice"_s,
                                 u"Silnice"_s),
                          material(u"Material"_s, u"Mat"_s, 10), material(u"Materil2"_s, u"Mat2"_s, 10)});
    // Every work row of the season: no rows until an overview or a check asks for them.
    PVykonyQuery->setFetchDeferred(true);

    // Only fields are declared here. The lookups key on OsCislo for name and phone, and on DSP for
    // the centre.
    TPohotQuery->setFieldDefs(
        QList<FieldDef>{text(u"DS"_s, 2), integer(u"Zaznam"_s), identity(u"ID"_s), integer(u"IDZ"_s), text(u"DSP"_s, 2),
                        text(u"OsCislo"_s, 4), time(u"OdP"_s), time(u"DoP"_s), time(u"OdD"_s), time(u"DoD"_s),
                        dateTime(u"Datum"_s), text(u"V1"_s, 1), text(u"V2"_s, 1), computed(integer(u"Mesic"_s)),
                        computed(integer(u"Rok"_s))}
        + audit()
        + QList<FieldDef>{calculated(u"T1"_s, FieldType::Time), calculated(u"T2"_s, FieldType::Time)}
        + calculatedFloats({u"PHod"_s, u"PMin"_s, u"Phod2"_s, u"PMin2"_s})
        + QList<FieldDef>{person(u"Jmeno"_s),
                          lookup(u"DS_Popis"_s, FieldType::Text, 20, DSTable, u"DSP"_s, u"DS"_s, u"Sidlo"_s),
                          lookup(u"Telefon"_s, FieldType::Text, 20, LidiTable, u"OsCislo"_s, u"OSCISLO"_s,
                                 u"Telefon"_s)});

    // Loading rows for reports: the seven materials are calculated Floats from materialKinds.
    // Odber matches the pair SUS, ODB against OOQuery's SUS, CV.
    Nakl2Query->setFieldDefs(
        QList<FieldDef>{text(u"DS"_s, 2), integer(u"Zaznam"_s), identity(u"ID"_s), integer(u"IDZ"_s), text(u"SPZ"_s, 4),
                        text(u"OsCislo"_s, 4), text(u"SK"_s, 2), integer(u"Mat"_s), decimal(u"Mnozstvi"_s, 7, 1),
                        text(u"ODB"_s, 2), dateTime(u"Datum"_s), time(u"Cas"_s), text(u"Poznamka"_s, 50),
                        boolean(u"SUS"_s), boolean(u"IM"_s), computed(integer(u"Mesic"_s)),
                        computed(integer(u"Rok"_s)), computed(text(u"Oblast"_s, 1))}
        + audit() + calculatedFloats(materialKinds)
        + QList<FieldDef>{lookup(u"Odber"_s, FieldType::Text, 20, OOQuery, u"SUS;ODB"_s, u"SUS;CV"_s, u"Sidlo"_s, {},
                                 false),
                          lookup(u"Sklad"_s, FieldType::Text, 15, MNaklTable, u"SK"_s, u"SK"_s, u"Nazev_Nakl"_s)});

    // BackupQuery gets its statement from the backup command; Shadow2Table
    // its table from each history copy.
}

} // namespace datastore
