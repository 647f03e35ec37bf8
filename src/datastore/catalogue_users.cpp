// Field declarations of the user, settings and organisation tables.
#include "datamodule.h"
#include "fielddecl.h"

namespace datastore {

using namespace decl;
using namespace Qt::Literals::StringLiterals;
using dataset::FieldDef;
using dataset::FieldType;

namespace {

// PASS.heslo holds a salted hash, wider than any password typed.
constexpr int PasswordWidth = 128;

} // namespace

// Declares the login, log and settings tables; the PASS field list is built once and used by two
// tables.
void SQLDM1::declareUsers()
{
    // Centre name from DSTable's Sidlo, matched by a local code field, with no label.
    const auto centreName = [this](const QString &name, const QString &key) {
        return lookup(name, FieldType::Text, 20, DSTable, key, u"DS"_s, u"Sidlo"_s);
    };
    // Used as is by PASSTable and extended for PASS2Table. ID is identity while sID is
    // assignedInteger.
    const QList<FieldDef> pass{
        text(u"userr"_s, 15, u"Uživatel"_s), integer(u"kod"_s, u"Kód"_s), text(u"heslo"_s, PasswordWidth, u"Heslo"_s),
        dateTime(u"datum"_s), text(u"DS"_s, 2), boolean(u"P1"_s), boolean(u"P2"_s), boolean(u"P3"_s),
        centreName(u"DS_popis"_s, u"DS"_s), identity(u"ID"_s), dateTime(u"Od"_s), dateTime(u"Do"_s),
        text(u"DST"_s, 2), text(u"Tisk"_s, 100), boolean(u"JenDS"_s), boolean(u"DSB"_s), text(u"OB"_s, 1),
        boolean(u"OBB"_s), assignedInteger(u"sID"_s), boolean(u"DatumB"_s), boolean(u"DSXB"_s), text(u"DSXT"_s, 2),
        boolean(u"Vse"_s), text(u"Filtr"_s, 100), text(u"Mesic"_s, 2), text(u"Jmeno"_s, 20), text(u"OsCislo"_s, 4),
        text(u"PCName"_s, 30), dateTime(u"PCCAS"_s), text(u"Popis"_s, 30), dateTime(u"sDatumP"_s)};
    PASSTable->setFieldDefs(pass);
    // The same fields plus three name lookups keyed on OB, DST and DSXT; the shared list itself is
    // not changed.
    PASS2Table->setFieldDefs(pass
                             + QList<FieldDef>{lookup(u"Oblast_Popis"_s, FieldType::Text, 20, OblastTable, u"OB"_s,
                                                      u"Oblast"_s, u"Oblast_Popis"_s),
                                               centreName(u"DSP_Poips"_s, u"DST"_s),
                                               centreName(u"DSX_Popis"_s, u"DSXT"_s)});

    LOGTable->setFieldDefs({identity(u"ID"_s), text(u"Uzivatel"_s, 20), dateTime(u"Od"_s), dateTime(u"Do"_s),
                            text(u"Kod"_s, 1)});

    // Its Heslo is only 10 wide, unlike PASS.heslo.
    xUzivatelTable->setFieldDefs(QList<FieldDef>{identity(u"ID"_s), text(u"Uzivatel"_s, 20), text(u"Heslo"_s, 10),
                                                 integer(u"Kod"_s), text(u"DS"_s, 2), dateTime(u"OdData"_s),
                                                 dateTime(u"DoData"_s)}
                                 + audit() + QList<FieldDef>{text(u"sKodP"_s, 1)});

    // One-row tables; ID is the key the database keeps for them.
    NastavTable->setFieldDefs({boolean(u"VyberDS"_s), boolean(u"ExDS"_s), text(u"Rok"_s, 4), time(u"PocDS"_s),
                               calculated(u"KonDS"_s, FieldType::Time), boolean(u"xShadow"_s),
                               boolean(u"xInternet"_s), identity(u"ID"_s)});
    // ID comes last, as in NastavTable.
    PodnikTable->setFieldDefs({text(u"Podnik"_s, 50), text(u"IC"_s, 8, u"IČO"_s), text(u"DIC"_s, 10, u"DIČ"_s),
                               text(u"Adresa"_s, 50), text(u"IDPRG"_s, 10), identity(u"ID"_s)});
}

} // namespace datastore
