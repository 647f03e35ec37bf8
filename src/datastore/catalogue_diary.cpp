// Field declarations and links of the diary tables.
#include "datamodule.h"
#include "fielddecl.h"

namespace datastore {

using namespace decl;
using namespace Qt::Literals::StringLiterals;
using dataset::FieldDef;
using dataset::FieldType;

namespace {

// DS, Zaznam, ID, IDZ: the link of an entry to its shift and its own key.
QList<FieldDef> linkAndKey(const QString &zaznam = u"Zaznam"_s)
{
    // Fixed order: DS (two characters), the entry number under the given name, the identity ID,
    // then IDZ. Each table that calls this puts the four at the head of its list. IDZ is the
    // entry's field that the shift link pairs with the shift's ID.
    return {text(u"DS"_s, 2), integer(zaznam), identity(u"ID"_s), integer(u"IDZ"_s)};
}

// Mesic and Rok are integer declarations wrapped in computed(), so they keep their integer type
// and carry the computed flag. The tables below append the pair after their own data fields.
QList<FieldDef> monthYear()
{
    return {computed(integer(u"Mesic"_s)), computed(integer(u"Rok"_s))};
}

// Both fields share one type, Float unless one is given. For example, hoursMinutes(u"PHod3"_s,
// u"PMin3"_s, FieldType::Integer) in the work-row table yields two Integer calculated fields;
// every other call here keeps Float.
QList<FieldDef> hoursMinutes(const QString &hours, const QString &minutes, FieldType type = FieldType::Float)
{
    return {calculated(hours, type), calculated(minutes, type)};
}

} // namespace

// Declares the field list of each diary table and names the key of the two tables whose ID is
// assignedInteger. The master links are made only after all field lists are set.
void SQLDM1::declareDiary()
{
    // Reads the centre's Sidlo text, 20 wide, from DSTable by its DS column. key is the local
    // field holding the code: DS for the shift and dispatcher tables, DSP for most others. The
    // label stays empty unless one is given.
    const auto centreName = [this](const QString &name, const QString &key, const QString &label = {}) {
        return lookup(name, FieldType::Text, 20, DSTable, key, u"DS"_s, u"Sidlo"_s, label);
    };
    // Always matches the local Oblast field against OblastTable's Oblast column. Only the new
    // field's name varies, as with the dispatcher table's Oblast_popis.
    const auto areaName = [this](const QString &name = u"Oblast_Popis"_s) {
        return lookup(name, FieldType::Text, 20, OblastTable, u"Oblast"_s, u"Oblast"_s, u"Oblast_Popis"_s);
    };
    // Pulls one column of the LidiTable row whose OSCISLO matches the local OsCislo. Result, type
    // and width vary per use, e.g. the person's DS as two-character text for OsCisloDS, or Telefon
    // as 20-character text.
    const auto person = [this](const QString &name, const QString &result, FieldType type, int size,
                               const QString &label = {}) {
        return lookup(name, type, size, LidiTable, u"OsCislo"_s, u"OSCISLO"_s, result, label);
    };
    // Same pattern against SPZTable, matching the local SPZ field. Results may be Boolean with
    // width 0, as for SPZSUS and OSOBNI in the trip table.
    const auto vehicle = [this](const QString &name, const QString &result, FieldType type, int size,
                                const QString &label = {}) {
        return lookup(name, type, size, SPZTable, u"SPZ"_s, u"SPZ"_s, result, label);
    };
    // Captures nothing because the code table comes in as source. The parameters run code, result,
    // key, while lookup receives key, code, result. So for Oblacnost, the local Kod_o is matched
    // against OblacnoTable's Kod, and that table's Oblacnost is returned.
    const auto weatherText = [](const QString &name, dataset::Dataset *source, const QString &code,
                                const QString &result, const QString &key) {
        return lookup(name, FieldType::Text, 25, source, key, code, result);
    };
    // Shared pair for the tables that carry both area codes. SluzbaTable, DispTable, NakladkaTable
    // and SjizdnostTable declare only the computed Oblast field themselves.
    const QList<FieldDef> area{computed(text(u"Oblast"_s, 1)), computed(text(u"OblastDSP"_s, 1))};

    // The shift header is the master of the entry tables, so it carries ID but no IDZ and is not
    // built from linkAndKey. NDne and DoHod, the end date and time, are computed fields. audit()
    // sits in the middle of the list, between Oblast and xx.
    SluzbaTable->setFieldDefs(QList<FieldDef>{
        text(u"DS"_s, 2, u"DS - místo dispečerské služby"_s), integer(u"Zaznam"_s, u"Číslo záznamu"_s),
        identity(u"ID"_s), dateTime(u"ZDne"_s, u"Počáteční datum záznamu"_s),
        time(u"OdHod"_s, u"Počátek záznamu hh:mm"_s), text(u"Noc"_s, 250), text(u"Den"_s, 250),
        boolean(u"XHeslo"_s), bigInt(u"PocetV"_s), bigInt(u"PocetZ"_s),
        computed(dateTime(u"NDne"_s, u"Konečné  datum záznamu"_s)), centreName(u"DS_Popis"_s, u"DS"_s),
        computed(time(u"DoHod"_s, u"Konec záznamu hh:mm"_s)), calculated(u"DenT"_s, FieldType::Text, 7)}
        + monthYear()
        + QList<FieldDef>{boolean(u"IM"_s), computed(text(u"Oblast"_s, 1))} + audit()
        + QList<FieldDef>{computed(dateTime(u"xx"_s)), calculated(u"Pocatek"_s, FieldType::Text, 20),
                          calculated(u"Konec"_s, FieldType::Text, 20)});

    // Dispatcher shifts: the four link fields, then the dispatcher's OsCislo with Datum and Od/Do
    // times. Lookups follow for the centre (by DS) and the dispatcher's name, then the PHod/PMin
    // calculated pair.
    DispTable->setFieldDefs(linkAndKey()
                            + QList<FieldDef>{text(u"OsCislo"_s, 4), dateTime(u"Datum"_s), time(u"Od"_s), time(u"Do"_s)}
                            + monthYear() + audit()
                            + QList<FieldDef>{centreName(u"DS_Popis"_s, u"DS"_s),
                                              person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20, u"Dispečer"_s),
                                              calculated(u"T1"_s, FieldType::DateTime)}
                            + hoursMinutes(u"PHod"_s, u"PMin"_s)
                            + QList<FieldDef>{computed(text(u"Oblast"_s, 1)), areaName(u"Oblast_popis"_s),
                                              boolean(u"Im"_s), calculated(u"DatumP"_s, FieldType::DateTime)});

    // External dispatcher rows keep both DS, from linkAndKey, and their own DSP, but the centre
    // name is still looked up by DS. OsCisloDS and Telefon come from the person's LidiTable row.
    ExDispTable->setFieldDefs(
        linkAndKey()
        + QList<FieldDef>{text(u"DSP"_s, 2), text(u"OsCislo"_s, 4), dateTime(u"Datum"_s), time(u"Od"_s), time(u"Do"_s)}
        + monthYear() + audit()
        + QList<FieldDef>{centreName(u"DS_popis"_s, u"DS"_s),
                          person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20, u"Externí dispečer"_s),
                          calculated(u"T1"_s, FieldType::Time)}
        + hoursMinutes(u"PHod"_s, u"PMin"_s)
        + QList<FieldDef>{person(u"OsCisloDS"_s, u"DS"_s, FieldType::Text, 2),
                          person(u"Telefon"_s, u"Telefon"_s, FieldType::Text, 20)}
        + area + QList<FieldDef>{areaName(), boolean(u"Im"_s)});

    // Each one-character weather code (Kod_o, Kod_VS, Kod_VR, Kod_I, Kod_C, Kod_D) is paired with
    // a 25-wide weatherText lookup into its own code table. Here the centre name is keyed on DSP
    // rather than DS.
    PocasiTable->setFieldDefs(
        linkAndKey()
        + QList<FieldDef>{dateTime(u"Datum"_s), time(u"Cas"_s, u"Čas"_s), text(u"Predal"_s, 20, u"Předal"_s),
                          text(u"DSP"_s, 2), text(u"Teplota"_s, 5), text(u"Kod_o"_s, 1, u"Oblačnost"_s),
                          text(u"Kod_VS"_s, 1, u"Vítr_směr"_s), text(u"Kod_VR"_s, 1, u"Vítr_rychlost"_s),
                          boolean(u"Narazy"_s, u"Nárazy"_s), text(u"Kod_I"_s, 1, u"Srážky_intenzita"_s),
                          text(u"Kod_C"_s, 1, u"Srážky_charakter"_s), text(u"Kod_D"_s, 1, u"Srážky_druh"_s),
                          text(u"Poznamka"_s, 50, u"Poznámka"_s)}
        + monthYear() + audit()
        + QList<FieldDef>{centreName(u"DS_Popis"_s, u"DSP"_s),
                          weatherText(u"Oblacnost"_s, OblacnoTable, u"Kod"_s, u"Oblacnost"_s, u"Kod_o"_s),
                          weatherText(u"Druh"_s, SrazkyDRTable, u"KOD"_s, u"DRUH"_s, u"Kod_D"_s),
                          weatherText(u"Charakter"_s, SrazkyCHTable, u"KOD"_s, u"Charakter"_s, u"Kod_C"_s),
                          weatherText(u"Intenzita"_s, SrazkyINTable, u"Kod"_s, u"Intenzita"_s, u"Kod_I"_s),
                          weatherText(u"Vitr_Smer"_s, Vitr_smerTable, u"Kod"_s, u"Smer"_s, u"Kod_VS"_s),
                          weatherText(u"Vitr_Rychl"_s, Vitr_RYTable, u"Kod"_s, u"Rychlost"_s, u"Kod_VR"_s),
                          calculated(u"Pocasi"_s, FieldType::Text, 150)}
        + area + QList<FieldDef>{areaName()});

    // Course-of-service notes: Predal and Prevzal are plain text, and SPZ and SPZZ are
    // four-character codes with no vehicle lookup. IDV is a bare integer.
    PrubehTable->setFieldDefs(
        linkAndKey()
        + QList<FieldDef>{dateTime(u"Datum"_s), time(u"Cas"_s, u"Čas"_s), text(u"DSP"_s, 2),
                          text(u"Predal"_s, 20, u"Předal"_s), text(u"Prevzal"_s, 20, u"Převzal"_s),
                          text(u"Popis"_s, 160, u"Popis průběhu služby"_s), text(u"Poznamka"_s, 50),
                          boolean(u"Dul"_s, u"Důl"_s), text(u"SPZ"_s, 4), text(u"SPZZ"_s, 4)}
        + monthYear() + audit()
        + QList<FieldDef>{centreName(u"DS_Popis"_s, u"DSP"_s), integer(u"IDV"_s)} + area
        + QList<FieldDef>{areaName(), boolean(u"IMP"_s), boolean(u"Im"_s)});

    // Trips: the identity ID from linkAndKey is the value the work rows in VykonyTable carry as
    // IDV. Seven vehicle lookups (SPZZ, Typ_vozidla, SPZDS, SPZCV, SPZSUS, VlastnikP, OSOBNI) are
    // all keyed on the trip's SPZ.
    VyjezdyTable->setFieldDefs(
        linkAndKey()
        + QList<FieldDef>{text(u"DSP"_s, 2), text(u"CV"_s, 2), dateTime(u"Datum"_s), time(u"Od"_s, u"Výjezd"_s),
                          time(u"DO"_s, u"Návrat"_s), time(u"Oznameni"_s, u"Oznámení"_s),
                          time(u"Nakladka"_s, u"Nakládka"_s), text(u"OsCislo"_s, 4), text(u"SPZ"_s, 4),
                          text(u"Okruh"_s, 10), text(u"Porucha"_s, 50, u"Stav"_s), text(u"Stazka"_s, 50),
                          boolean(u"SUS"_s), text(u"Poznamka"_s, 50), text(u"Vlastnik"_s, 20)}
        + monthYear() + audit()
        + QList<FieldDef>{centreName(u"DS_Popis"_s, u"DSP"_s),
                          person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20, u"Ř i d i č"_s),
                          vehicle(u"SPZZ"_s, u"SPZZ"_s, FieldType::Text, 10),
                          vehicle(u"Typ_vozidla"_s, u"Typ_Vozidla"_s, FieldType::Text, 20),
                          vehicle(u"SPZDS"_s, u"DS"_s, FieldType::Text, 2),
                          vehicle(u"SPZCV"_s, u"CV"_s, FieldType::Text, 2), boolean(u"OznameniB"_s),
                          boolean(u"NakladkaB"_s), vehicle(u"SPZSUS"_s, u"SUS"_s, FieldType::Boolean, 0),
                          vehicle(u"VlastnikP"_s, u"Vlastnik"_s, FieldType::Text, 20), boolean(u"Navrat"_s),
                          integer(u"PocetV"_s, u"Počet Výj."_s), computed(integer(u"Den"_s))}
        + area
        + QList<FieldDef>{areaName(), boolean(u"Im"_s), vehicle(u"OSOBNI"_s, u"Osobni"_s, FieldType::Boolean, 0)});

    // Work rows of a trip: stored quantities and distances come first. Lookups then resolve the
    // road (cSilnice), both materials (Mat and Mat2, each against MaterialTable's MAT) and the
    // route width (Okruh against OkruhyTable). Three hour/minute pairs follow, the last Integer.
    VykonyTable->setFieldDefs(
        linkAndKey()
        + QList<FieldDef>{integer(u"IDV"_s), text(u"cSilnice"_s, 2), text(u"Mat"_s, 1),
                          decimal(u"Tuny"_s, 18, 0, u"t/l"_s), decimal(u"Tuny2"_s, 18, 0), text(u"Mat2"_s, 1),
                          decimal(u"km"_s, 18, 0, u"Posyp"_s), decimal(u"PluzeniKM"_s, 18, 0, u"Plužení"_s),
                          decimal(u"Traktor"_s, 18, 0, u"Trakt km"_s), time(u"Sip"_s, u"Trakt hod"_s),
                          time(u"Freza"_s, u"Fréza hod"_s), decimal(u"PoPl"_s, 18, 0, u"Pos+Pluž"_s)}
        + audit()
        + QList<FieldDef>{lookup(u"SilniceP"_s, FieldType::Text, 11, CSilnicTable, u"cSilnice"_s, u"CSilnice"_s,
                                 u"Silnice"_s),
                          lookup(u"Material"_s, FieldType::Text, 15, MaterialTable, u"Mat"_s, u"MAT"_s, u"Material"_s),
                          lookup(u"Material2"_s, FieldType::Text, 15, MaterialTable, u"Mat2"_s, u"MAT"_s,
                                 u"Material"_s),
                          decimal(u"JineKM"_s, 6, 1, u"Kontrola"_s), decimal(u"Prejezd"_s, 6, 1, u"Přejezd"_s),
                          computed(decimal(u"Ujeto"_s, 10, 1)), calculated(u"UjetoP"_s, FieldType::Float, 0, u"Ujeto"_s),
                          calculated(u"Gramaz"_s, FieldType::Float, 0, u"Gramáž"_s), computed(text(u"Trida"_s, 8))}
        + [] {
              QList<FieldDef> materials;
              // The order of these names is the column order of the seven material fields. Each
              // becomes computed(decimal(name, 7, 1)).
              for (const QString &name : {u"Sul"_s, u"Solanka"_s, u"Struska"_s, u"Skvara"_s, u"Drt"_s, u"Pisek"_s,
                                          u"CaCl2"_s})
                  materials << computed(decimal(name, 7, 1));
              return materials;
          }()
        + QList<FieldDef>{computed(integer(u"TridaC"_s))} + hoursMinutes(u"PHod"_s, u"PMin"_s)
        + hoursMinutes(u"PHod2"_s, u"PMin2"_s)
        + QList<FieldDef>{text(u"Okruh"_s, 10),
                          lookup(u"Sirka"_s, FieldType::Float, 0, OkruhyTable, u"Okruh"_s, u"Okruh"_s, u"Sirka"_s),
                          boolean(u"Im"_s), decimal(u"SipKM"_s, 6, 3, u"Šíp km"_s),
                          time(u"NAKLADAC"_s, u"Nakladač"_s)}
        + hoursMinutes(u"PHod3"_s, u"PMin3"_s, FieldType::Integer));

    // Loading rows do not use linkAndKey: ID is assignedInteger rather than identity, and Mat is
    // an integer matched against MaterialTable's MAT. Odber matches two local fields, SUS and ODB,
    // against OOQuery's SUS and CV in that order.
    NakladkaTable->setFieldDefs(
        QList<FieldDef>{text(u"DS"_s, 2), integer(u"Zaznam"_s), assignedInteger(u"ID"_s), integer(u"IDZ"_s),
                        text(u"OsCislo"_s, 4), text(u"SK"_s, 2), integer(u"Mat"_s),
                        decimal(u"Mnozstvi"_s, 7, 1, u"Množství t/l"_s), text(u"SPZ"_s, 4), text(u"ODB"_s, 2),
                        dateTime(u"Datum"_s), time(u"Cas"_s, u"čas"_s), text(u"Poznamka"_s, 50)}
        + monthYear() + audit()
        + QList<FieldDef>{lookup(u"Sklad"_s, FieldType::Text, 15, MNaklTable, u"SK"_s, u"SK"_s, u"Nazev_Nakl"_s),
                          computed(text(u"Oblast"_s, 1)), person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20),
                          vehicle(u"SPZZ"_s, u"SPZZ"_s, FieldType::Text, 10),
                          vehicle(u"Typ_vozidla"_s, u"Typ_Vozidla"_s, FieldType::Text, 20),
                          vehicle(u"DS_SPZ"_s, u"DS"_s, FieldType::Text, 2),
                          lookup(u"Material"_s, FieldType::Text, 15, MaterialTable, u"Mat"_s, u"MAT"_s, u"Material"_s),
                          boolean(u"SUS"_s), boolean(u"IM"_s),
                          lookup(u"Odber"_s, FieldType::Text, 20, OOQuery, u"SUS;ODB"_s, u"SUS;CV"_s, u"Sidlo"_s,
                                 u"Odběratel"_s, false)}
        + [] {
              QList<FieldDef> split;
              // Unlike the work rows, each material here is a calculated Float, not a computed
              // decimal.
              for (const QString &name : {u"sul"_s, u"Solanka"_s, u"Struska"_s, u"Skvara"_s, u"Drt"_s, u"Pisek"_s,
                                          u"CaCl2"_s})
                  split << calculated(name, FieldType::Float);
              return split;
          }());
    // ID is assignedInteger here, and the key is named explicitly. The identity-keyed tables above
    // set no key fields.
    NakladkaTable->setKeyFields(u"ID"_s);

    // Stand-by duty has two time ranges, OdP/DoP and OdD/DoD, and two hour/minute pairs. T1 and T2
    // are Time fields labelled hod. The person lookups fetch the name, phone and the person's DS.
    PohotTable->setFieldDefs(
        linkAndKey()
        + QList<FieldDef>{text(u"DSP"_s, 2), text(u"OsCislo"_s, 4), time(u"OdP"_s, u"Od"_s), time(u"DoP"_s, u"Do"_s),
                          time(u"OdD"_s), time(u"DoD"_s), dateTime(u"Datum"_s), text(u"V1"_s, 1), text(u"V2"_s, 1)}
        + monthYear() + audit()
        + QList<FieldDef>{centreName(u"DS_Popis"_s, u"DSP"_s, u"Disp.stř"_s),
                          person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20, u"Jméno"_s),
                          person(u"Telefon"_s, u"Telefon"_s, FieldType::Text, 20, u"Telefón"_s),
                          person(u"OsCisloDS"_s, u"DS"_s, FieldType::Text, 2)}
        + hoursMinutes(u"PHod"_s, u"PMin"_s) + hoursMinutes(u"PHod2"_s, u"PMin2"_s)
        + QList<FieldDef>{calculated(u"T1"_s, FieldType::Time, 0, u"hod"_s),
                          calculated(u"T2"_s, FieldType::Time, 0, u"hod"_s)}
        + area
        + QList<FieldDef>{areaName(), boolean(u"IM"_s), calculated(u"DatumP"_s, FieldType::DateTime),
                          boolean(u"TRI"_s, u"I.třída"_s)});

    // Road condition reports: Popis is a memo. The receiving person is stored as free text in
    // Jmeno, not looked up from LidiTable.
    SjizdnostTable->setFieldDefs(linkAndKey()
                                 + QList<FieldDef>{dateTime(u"Datum"_s), time(u"Cas"_s, u"Čas"_s),
                                                   text(u"Jmeno"_s, 20, u"Převzal"_s),
                                                   memo(u"Popis"_s, u"Popis sjízdnosti"_s),
                                                   text(u"Poznamka"_s, 50, u"Popis - poznámka"_s)}
                                 + monthYear() + audit()
                                 + QList<FieldDef>{computed(text(u"Oblast"_s, 1)), areaName(), boolean(u"Im"_s)});

    // Workshop entries pass 20 and sUSER to audit() instead of its defaults. DSP sits after the
    // area fields rather than in the link block.
    DilnyTable->setFieldDefs(linkAndKey()
                             + QList<FieldDef>{text(u"OsCislo"_s, 4), dateTime(u"Datum"_s), time(u"Od"_s),
                                               time(u"Do"_s), text(u"Popis"_s, 60)}
                             + monthYear() + audit(20, u"sUSER"_s)
                             + QList<FieldDef>{person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20, u"Jméno"_s),
                                               calculated(u"T1"_s, FieldType::Time, 0, u"hod"_s)}
                             + hoursMinutes(u"Phod"_s, u"PMin"_s) + area
                             + QList<FieldDef>{areaName(), text(u"DSP"_s, 2), dateTime(u"Hod"_s), boolean(u"Im"_s)});

    // Notices stand alone: no link fields and no shift master. ID is the last of its own fields
    // before audit().
    PoznamkaTable->setFieldDefs(QList<FieldDef>{dateTime(u"Datum"_s), time(u"Cas"_s),
                                                memo(u"Text"_s, u"Text - upozornění"_s), identity(u"ID"_s)}
                                + audit() + QList<FieldDef>{boolean(u"Im"_s)});

    // Stand-by history has no Zaznam or IDZ. Mesic and Rok are written inline around the assigned
    // Id instead of via monthYear. RokP, MesicP and TydenP are calculated alongside the computed
    // Tyden.
    PohotHTable->setFieldDefs(
        QList<FieldDef>{text(u"DS"_s, 2), text(u"DSP"_s, 2), text(u"OsCislo"_s, 4), time(u"OdP"_s), time(u"DoP"_s),
                        dateTime(u"Datum"_s), text(u"V1"_s, 1), computed(integer(u"Mesic"_s)),
                        assignedInteger(u"Id"_s), computed(integer(u"Rok"_s))}
        + audit()
        + QList<FieldDef>{person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20),
                          centreName(u"DSP_Popis"_s, u"DSP"_s), text(u"Poznamka"_s, 50, u"Poznámka"_s),
                          boolean(u"Im"_s), person(u"Telefon"_s, u"Telefon"_s, FieldType::Text, 20),
                          person(u"DSP_OsCislo"_s, u"DS"_s, FieldType::Text, 2),
                          calculated(u"RokP"_s, FieldType::Text, 4), calculated(u"MesicP"_s, FieldType::Text, 2),
                          calculated(u"T1"_s, FieldType::Time)}
        + hoursMinutes(u"PHod"_s, u"PMin"_s)
        + QList<FieldDef>{calculated(u"TydenP"_s, FieldType::Integer), computed(integer(u"Tyden"_s)),
                          calculated(u"DenT"_s, FieldType::Text, 8)}
        + area + QList<FieldDef>{areaName(), boolean(u"TRI"_s)});
    // Key named explicitly because Id is assignedInteger, as in NakladkaTable.
    PohotHTable->setKeyFields(u"Id"_s);
    PohotHTable->setIndexFieldNames(u"ID"_s);

    // The entries of the current shift.
    for (dataset::Dataset *detail : {DispTable, ExDispTable, PrubehTable, VyjezdyTable, NakladkaTable, PohotTable,
                                     SjizdnostTable, DilnyTable})
        linkToShift(detail, u"DS;Zaznam;ID"_s, u"DS;Zaznam;IDZ"_s);
    // Kept out of the loop only because its link strings spell ZAZNAM in capitals. The pairing is
    // otherwise the same three fields to three.
    linkToShift(PocasiTable, u"DS;ZAZNAM;ID"_s, u"DS;ZAZNAM;IDZ"_s);
    // The work rows of the current trip.
    VykonyTable->setMasterSource(VyjezdyTable);
    // Position by position, these fields of the current trip meet the index fields below, so
    // Vyjezdy's ID faces Vykony's IDV. For example, a trip with DS 01, Zaznam 5, IDZ 12 and ID 340
    // shows the work rows with DS 01, Zaznam 5, IDZ 12 and IDV 340.
    VykonyTable->setMasterFields(u"DS;Zaznam;IDZ;ID"_s);
    // Must list as many fields as the master fields, in matching order; changing one list alone
    // breaks the pairing.
    VykonyTable->setIndexFieldNames(u"DS;Zaznam;IDZ;IDV"_s);

    // Second views without master link and without record rules.
    PVyjezdyTable->setFieldDefs(
        QList<FieldDef>{text(u"DS"_s, 2), integer(u"Zaznam"_s), integer(u"IDZ"_s), identity(u"ID"_s), text(u"DSP"_s, 2),
                        dateTime(u"Datum"_s), time(u"Od"_s), time(u"DO"_s), time(u"Oznameni"_s),
                        boolean(u"OznameniB"_s), time(u"Nakladka"_s), boolean(u"NakladkaB"_s), boolean(u"Navrat"_s),
                        text(u"OsCislo"_s, 4), text(u"SPZ"_s, 4), text(u"CV"_s, 2), boolean(u"SUS"_s),
                        text(u"Okruh"_s, 10), text(u"Porucha"_s, 50), text(u"Stazka"_s, 15), text(u"Poznamka"_s, 50),
                        text(u"Vlastnik"_s, 20), integer(u"PocetV"_s)}
        + monthYear() + QList<FieldDef>{computed(integer(u"Den"_s))} + audit()
        + QList<FieldDef>{vehicle(u"SPZZ"_s, u"SPZZ"_s, FieldType::Text, 10),
                          vehicle(u"Typ_Vozidla"_s, u"Typ_Vozidla"_s, FieldType::Text, 20),
                          person(u"Jmeno"_s, u"Jmeno"_s, FieldType::Text, 20)});
    // Every trip of the season: no rows until an overview asks for them.
    PVyjezdyTable->setFetchDeferred(true);
    // Then a thousand trips at a time, as far as navigation reaches.
    PVyjezdyTable->setPacketRecords(1000);
    // PPrubehTable: every column of Prubeh as the server reports it.
}

} // namespace datastore
