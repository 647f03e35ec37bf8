// Field declarations of the code lists.
#include "datamodule.h"
#include "fielddecl.h"

#include "dataset/error.h"

namespace datastore {

using namespace decl;
using dataset::Dataset;
using dataset::FieldDef;
using dataset::FieldType;

namespace {

// Every code list built with ID() gets its identity column under the name "ID".
FieldDef ID()
{
    return identity(QStringLiteral("ID"));
}

// The target bands of spreading density: only an administrator changes
// them; every change is stamped and kept in the history like a code list.
void guardDensityBands(SQLDM1 &dm, Dataset &ds)
{
    // Only access level 1 passes; any other level shows the Czech message and throws
    // dataset::Abort out of the event it guards.
    const auto administratorOnly = [&dm](Dataset &) {
        if (dm.levelIs("1"))
            return;
        dm.op().message(QStringLiteral("Cílová pásma gramáže smí měnit jen administrátor (kód přístupu 1)."));
        throw dataset::Abort{};
    };
    ds.events.beforeInsert.add(administratorOnly);
    ds.events.beforeEdit.add(administratorOnly);
    // The check repeats at post time, before the stamp; the marker "O" stays for edits, while
    // StampRecord replaces it with "+" for an inserted row.
    ds.events.beforePost.add([&dm, administratorOnly](Dataset &d) {
        administratorOnly(d);
        dm.StampRecord(QStringLiteral("O"), d);
    });
    // The administrator check runs before StampedDelete, so a user at level 4 gets this table's
    // message; StampedDelete then stamps the row with "-".
    ds.events.beforeDelete.add([&dm, administratorOnly](Dataset &d) {
        administratorOnly(d);
        dm.StampedDelete(d);
    });
    // KeepHistory adds the copy both to the folded write and to the write transaction. A dataset
    // named GramazPasmoTable would be copied into GramazPasmo_Shadow, and only while historyOn()
    // holds. The lambdas keep a reference to dm, so it must outlive the dataset.
    dm.KeepHistory(ds);
}

} // namespace

// Each dataset pointer used here is dereferenced without a check, so all of them must exist before
// this runs.
void SQLDM1::declareCodeLists()
{
    // Each call builds a fresh lookup declaration, so each table that needs the area name gets its
    // own copy.
    const auto areaName = [this] {
        return lookup(QStringLiteral("Oblast_Popis"), FieldType::Text, 20, OblastTable, QStringLiteral("Oblast"),
                      QStringLiteral("Oblast"), QStringLiteral("Oblast_Popis"), QStringLiteral("Název oblasti"));
    };
    // label defaults to empty: LidiTable passes one and SPZTable does not, and the two pass
    // differently cased field names.
    const auto centreName = [this](const QString &name, const QString &label = {}) {
        return lookup(name, FieldType::Text, 20, DSTable, QStringLiteral("DS"), QStringLiteral("DS"),
                      QStringLiteral("Sidlo"), label);
    };
    // The same text "SUS;CV" is passed as both key arguments, and only this lookup passes the
    // trailing false.
    const auto owner = [this](const QString &label) {
        return lookup(QStringLiteral("Vlastnik"), FieldType::Text, 20, VVQuery, QStringLiteral("SUS;CV"),
                      QStringLiteral("SUS;CV"), QStringLiteral("Sidlo"), label, false);
    };

    // OSTable and DSTable declare no fields: the server's columns.

    CDTable->setFieldDefs({text(QStringLiteral("CD"), 2), text(QStringLiteral("Vlastnik"), 20, QStringLiteral("Dodavatel")),
                           smallInt(QStringLiteral("OSV")), ID(), dateTime(QStringLiteral("sDatumP")),
                           dateTime(QStringLiteral("sDatumE")), text(QStringLiteral("sUser"), 1),
                           text(QStringLiteral("sKod"), 1)});

    // MaterialTable has no ID or audit fields, so its key is set to MAT explicitly.
    MaterialTable->setFieldDefs({smallInt(QStringLiteral("MAT"), QStringLiteral("Mat")),
                                 text(QStringLiteral("Material"), 15, QStringLiteral("Materiál")),
                                 text(QStringLiteral("D"), 1, QStringLiteral("Druh")),
                                 decimal(QStringLiteral("Procento"), 3, 2), boolean(QStringLiteral("AK"))});
    MaterialTable->setKeyFields(QStringLiteral("MAT"));

    // Oblast is declared computed; audit.cpp's notCopied list also leaves Oblast out of the
    // history copy.
    OkruhyTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("DS"), 2), text(QStringLiteral("Okruh"), 10),
                                              text(QStringLiteral("Mistopis"), 30, QStringLiteral("Místopis")),
                                              decimal(QStringLiteral("Sirka"), 2, 1, QStringLiteral("Šírka")),
                                              wideText(QStringLiteral("Poznamka"), 10), ID(),
                                              computed(text(QStringLiteral("Oblast"), 1)), areaName(),
                                              boolean(QStringLiteral("IM"))}
                              + audit());

    // If this dataset is named LidiTable, shadowTableName gives Lidi_Shadow and then maps it to
    // MzdyKmen_Shadow.
    LidiTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("DS"), 2),
                                            centreName(QStringLiteral("DS_POPIS"), QStringLiteral("DS_popis")),
                                            text(QStringLiteral("OSCISLO"), 4, QStringLiteral("Os.Číslo")),
                                            text(QStringLiteral("Jmeno"), 20, QStringLiteral("Příjmení a jméno")),
                                            text(QStringLiteral("Telefon"), 20, QStringLiteral("Telefón")),
                                            boolean(QStringLiteral("Disp")), boolean(QStringLiteral("SUS"), QStringLiteral("SÚS")),
                                            text(QStringLiteral("CV"), 2), text(QStringLiteral("Poznamka"), 70), ID(),
                                            boolean(QStringLiteral("AK")), owner({}), areaName(),
                                            computed(text(QStringLiteral("Oblast"), 1)), boolean(QStringLiteral("IM"))}
                            + audit());
    // Rows are ordered by name.
    LidiTable->setIndexFieldNames(QStringLiteral("Jmeno"));

    // Osobni is appended after the audit fields, so it stays after them in field order. A dataset
    // named SPZTable would keep its history in Ciselnik_Shadow.
    SPZTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("SPZ"), 4), text(QStringLiteral("DS"), 2),
                                           centreName(QStringLiteral("DS_Popis")), text(QStringLiteral("SPZZ"), 10),
                                           text(QStringLiteral("Typ_Vozidla"), 20),
                                           boolean(QStringLiteral("SUS"), QStringLiteral("SÚS")), text(QStringLiteral("CV"), 2),
                                           owner(QStringLiteral("Vlastník")), text(QStringLiteral("Poznamka"), 60),
                                           boolean(QStringLiteral("Ak")), ID(),
                                           computed(text(QStringLiteral("Oblast"), 1, QStringLiteral("OB"))), areaName(),
                                           boolean(QStringLiteral("Im"))}
                           + audit() + QList<FieldDef>{boolean(QStringLiteral("Osobni"), QStringLiteral("Osobní"))});

    // The road number is an integer here, while the road label is text of width 8.
    CSilnicTable->setFieldDefs(QList<FieldDef>{integer(QStringLiteral("CSilnice"), QStringLiteral("č.silnice")),
                                               text(QStringLiteral("Silnice"), 8), text(QStringLiteral("OSV"), 2), ID(),
                                               boolean(QStringLiteral("Im"))}
                               + audit());

    OdberTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("ODB"), 2),
                                             text(QStringLiteral("Odberatel"), 20, QStringLiteral("Odběratel")),
                                             text(QStringLiteral("Poznamka"), 60), ID()}
                             + audit());

    MNaklTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("SK"), 2),
                                             text(QStringLiteral("Nazev_Nakl"), 15, QStringLiteral("Název skladu")),
                                             text(QStringLiteral("DS"), 2), text(QStringLiteral("Poznamka"), 60), ID()}
                             + audit());

    CPrubehTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("PR"), 3),
                                               text(QStringLiteral("Popis"), 100, QStringLiteral("Popis průběhu služby")),
                                               ID()}
                               + audit());

    // This is the only table that passes arguments to audit().
    CPohotTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("VV"), 2), text(QStringLiteral("Popis"), 20),
                                              time(QStringLiteral("OD")), time(QStringLiteral("DO")), ID()}
                              + audit(50, QStringLiteral("sUser"), 50));

    // These small lists have no ID or audit fields; each is keyed by its one-letter code field,
    // whose spelling (Kod or KOD) differs between tables.
    OblacnoTable->setFieldDefs(QList<FieldDef>({text(QStringLiteral("Oblacnost"), 20), text(QStringLiteral("Kod"), 1)}));
    OblacnoTable->setKeyFields(QStringLiteral("Kod"));
    SrazkyDRTable->setFieldDefs(QList<FieldDef>({text(QStringLiteral("KOD"), 1), text(QStringLiteral("DRUH"), 20)}));
    SrazkyDRTable->setKeyFields(QStringLiteral("KOD"));
    SrazkyCHTable->setFieldDefs(QList<FieldDef>({text(QStringLiteral("Charakter"), 20), text(QStringLiteral("KOD"), 1)}));
    SrazkyCHTable->setKeyFields(QStringLiteral("KOD"));
    SrazkyINTable->setFieldDefs(QList<FieldDef>({text(QStringLiteral("Intenzita"), 20), text(QStringLiteral("Kod"), 1)}));
    SrazkyINTable->setKeyFields(QStringLiteral("Kod"));
    // The wind tables carry three fields and are keyed the same way.
    Vitr_smerTable->setFieldDefs(QList<FieldDef>({text(QStringLiteral("Kod"), 1), text(QStringLiteral("Smer"), 25),
                                          text(QStringLiteral("ZK"), 10)}));
    Vitr_smerTable->setKeyFields(QStringLiteral("Kod"));
    Vitr_RYTable->setFieldDefs(QList<FieldDef>({text(QStringLiteral("Kod"), 1), text(QStringLiteral("Rychlost"), 25),
                                        text(QStringLiteral("Projev"), 25)}));
    Vitr_RYTable->setKeyFields(QStringLiteral("Kod"));

    // OblastTable is both a code list of its own and the source of the areaName lookup; it is
    // ordered by Oblast.
    OblastTable->setFieldDefs(QList<FieldDef>{text(QStringLiteral("Oblast"), 1),
                                              text(QStringLiteral("Oblast_Popis"), 20, QStringLiteral("Název oblasti")),
                                              ID(), boolean(QStringLiteral("Im"))}
                              + audit());
    OblastTable->setIndexFieldNames(QStringLiteral("Oblast"));

    // identity() is called directly here, so this table's identity column is spelled "Id", not
    // "ID"; Im follows the audit fields.
    InternetTable->setFieldDefs(QList<FieldDef>{identity(QStringLiteral("Id")),
                                                integer(QStringLiteral("Poradi"), QStringLiteral("Pořadí")),
                                                text(QStringLiteral("DS"), 2),
                                                text(QStringLiteral("Popis"), 50, QStringLiteral("Popis www-stránek")),
                                                text(QStringLiteral("www"), 100, QStringLiteral("www-stránky"))}
                                + audit() + QList<FieldDef>{boolean(QStringLiteral("Im"))});

    // Not numbered: opened by the material dashboard when it needs the bands.
    Dataset *bands = table(QStringLiteral("GramazPasmoTable"), QStringLiteral("GramazPasmo"));
    // Each band pairs a material with a from/to density range, plus ID and audit fields.
    bands->setFieldDefs(QList<FieldDef>{smallInt(QStringLiteral("MAT"), QStringLiteral("Mat")),
                                        decimal(QStringLiteral("GramazOd"), 5, 1, QStringLiteral("g/m2 od")),
                                        decimal(QStringLiteral("GramazDo"), 5, 1, QStringLiteral("g/m2 do")), ID()}
                        + audit());
    // The guard is installed once the fields are declared, and it also turns on history for the
    // bands.
    guardDensityBands(*this, *bands);
}

} // namespace datastore
