/*
 * Builds the column, pick-list and behaviour descriptions (GridDecl) for each grid of the diary
 * window; nothing is cached, and each call returns a fresh description. Each grid method lists its
 * visible columns first and appends hidden fields after them, then sets sort keys, the new-item
 * row text and, for some grids, turns off the deletion question. Lookup columns get their
 * drop-downs from codeList over datasets held by the data module in dm_, with helpers such as
 * staff, vehicles and centres adding a display field or free text. The trip grids share
 * tripColumn, which maps a field name to its column kind, and externalTripColumns, which builds
 * the other centres' trip columns. Some grids adjust a column by its index after the list is
 * built, so those indexes depend on the order of the list literals.
 */
#include "diarygrids.h"

#include "datastore/datamodule.h"

#include <QHash>

namespace diary {

using namespace Qt::Literals::StringLiterals;
using widgets::ColumnSpec;
using widgets::PickListSpec;
using widgets::SortKey;

namespace {

// Shorthand for a descending sort key on the given field; up() below is the ascending twin, and
// the grids combine them in their sort lists.
SortKey down(const QString &field)
{
    return {field, Qt::DescendingOrder};
}

SortKey up(const QString &field)
{
    return {field, Qt::AscendingOrder};
}

// Turns field names into hidden columns in the order given; an empty list yields no columns.
QList<ColumnSpec> hidden(const QStringList &fields)
{
    QList<ColumnSpec> out;
    for (const QString &field : fields)
        out << ColumnSpec::hiddenField(field);
    return out;
}

// Shown but not typed into: Enter and Tab pass it by.
ColumnSpec readOnly(ColumnSpec column)
{
    return column.makeReadOnly().notFocusable();
}

} // namespace

// ---------------------------------------------------------------- pick lists

PickListSpec DiaryGrids::codeList(dataset::Dataset *source, const QString &key, const QStringList &shown) const
{
    // Base of the pick lists built here: the source dataset, the key field the cell stores and the
    // fields the drop-down shows. displayField and freeText keep their defaults unless a caller
    // sets them.
    PickListSpec list;
    list.source = source;
    list.keyField = key;
    list.shownFields = shown;
    return list;
}

PickListSpec DiaryGrids::centres() const
{
    // Keyed and shown by DS, with Sidlo beside it; the DSP lookups of several grids use this list.
    return codeList(dm_.DSTable, u"DS"_s, {u"DS"_s, u"Sidlo"_s});
}

// Staff chosen by name, stored as the personal number (a lookup field's key).
PickListSpec DiaryGrids::staff(const QStringList &shown) const
{
    // The shown fields come from the caller, so loading() shows only Jmeno while the other grids
    // show Jmeno and DS.
    PickListSpec list = codeList(dm_.LidiTable, u"OsCislo"_s, shown);
    list.displayField = u"Jmeno"_s;
    return list;
}

// Names of staff stored as text; a name not in the list is kept as typed.
PickListSpec DiaryGrids::staffNames() const
{
    // Unlike staff(), the key here is Jmeno itself, so the cell holds the name and not OsCislo.
    PickListSpec list = codeList(dm_.LidiTable, u"Jmeno"_s, {u"Jmeno"_s, u"DS"_s});
    list.freeText = true;
    return list;
}

PickListSpec DiaryGrids::vehicles(const QString &display, const QStringList &shown) const
{
    // Always keyed on SPZ; only the displayed field varies. tripColumn passes SPZZ for the SPZZ
    // column and Typ_Vozidla for the type column, so both look up the same vehicle row but show
    // different fields of it.
    PickListSpec list = codeList(dm_.SPZTable, u"SPZ"_s, shown);
    list.displayField = display;
    return list;
}

PickListSpec DiaryGrids::circuits() const
{
    return codeList(dm_.OkruhyTable, u"Okruh"_s, {u"Okruh"_s});
}

PickListSpec DiaryGrids::courseTexts() const
{
    // Free text here means a description missing from CPrubehTable can still be typed; the grids
    // using this list also cap it at CourseTextLength through the column's maxLength.
    PickListSpec list = codeList(dm_.CPrubehTable, u"Popis"_s, {u"Popis"_s});
    list.freeText = true;
    return list;
}

// ---------------------------------------------------------------- header

GridDecl DiaryGrids::dispatchers() const
{
    // Staff are chosen by name, while DS, ZAZNAM, DatumP and OSCISLO stay as hidden columns. Rows
    // sort by DatumP and then Od, both descending, so the latest date comes first.
    GridDecl grid;
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"Jmeno"_s, u"Dispečer"_s, staff({u"Jmeno"_s, u"DS"_s})),
                       ColumnSpec::time(u"Od"_s, u"Od"_s),
                       ColumnSpec::time(u"Do"_s, u"Do"_s),
                   }
                   + hidden({u"DS"_s, u"ZAZNAM"_s, u"DatumP"_s, u"OSCISLO"_s});
    grid.newItemText = u"Nový záznam - dispečer"_s;
    grid.sort = {down(u"DatumP"_s), down(u"Od"_s)};
    return grid;
}

// ---------------------------------------------------------------- tabs

GridDecl DiaryGrids::weather() const
{
    GridDecl grid;
    // Each code-table lookup names its key exactly as that table spells it, which is Kod in some
    // tables and KOD in others. IDZ comes after the other hidden fields and is additionally made
    // read-only and unfocusable.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"DSP"_s, u"DS"_s, centres()),
                       ColumnSpec::time(u"Cas"_s, u"Čas"_s),
                       ColumnSpec::text(u"TEPLOTA"_s, u"°C"_s),
                       ColumnSpec::lookup(u"Predal"_s, u"Předal"_s, staffNames()),
                       ColumnSpec::lookup(u"Kod_o"_s, u"Oblačnost"_s,
                                          codeList(dm_.OblacnoTable, u"Kod"_s, {u"Oblacnost"_s})),
                       ColumnSpec::lookup(u"Kod_VS"_s, u"Vítr_směr"_s,
                                          codeList(dm_.Vitr_smerTable, u"Kod"_s, {u"Smer"_s})),
                       ColumnSpec::lookup(u"Kod_VR"_s, u"Vítr_rychlost"_s,
                                          codeList(dm_.Vitr_RYTable, u"Kod"_s, {u"Rychlost"_s, u"Projev"_s})),
                       ColumnSpec::checkBox(u"NARAZY"_s, u"Nárazy"_s),
                       ColumnSpec::lookup(u"Kod_D"_s, u"Srážky_druh"_s,
                                          codeList(dm_.SrazkyDRTable, u"KOD"_s, {u"DRUH"_s})),
                       ColumnSpec::lookup(u"Kod_C"_s, u"Srážky_charakter"_s,
                                          codeList(dm_.SrazkyCHTable, u"KOD"_s, {u"Charakter"_s})),
                       ColumnSpec::lookup(u"Kod_I"_s, u"Srážky_intenzita"_s,
                                          codeList(dm_.SrazkyINTable, u"Kod"_s, {u"Intenzita"_s})),
                       ColumnSpec::text(u"POZNAMKA"_s, u"Poznámka"_s),
                   }
                   + hidden({u"Datum"_s, u"DS"_s, u"Zaznam"_s, u"ID"_s})
                   + QList<ColumnSpec>{readOnly(ColumnSpec::hiddenField(u"IDZ"_s))};
    grid.newItemText = u"Nový záznam - stav počasí"_s;
    grid.sort = {down(u"Datum"_s), down(u"Cas"_s)};
    return grid;
}

GridDecl DiaryGrids::externalDispatchers() const
{
    GridDecl grid;
    // Unlike the header grid, this one sorts only by Jmeno in ascending order; Telefon is shown
    // but cannot be edited or reached with Enter or Tab.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"Jmeno"_s, u"Stř.dispečer"_s, staff({u"Jmeno"_s, u"DS"_s})),
                       ColumnSpec::lookup(u"DSP"_s, u"DSP"_s, centres()),
                       ColumnSpec::time(u"Od"_s, u"Od"_s),
                       ColumnSpec::time(u"Do"_s, u"Do"_s),
                       readOnly(ColumnSpec::text(u"Telefon"_s, u"Telefón"_s)),
                   }
                   + hidden({u"DS"_s, u"ZAZNAM"_s, u"OSCISLO"_s, u"Datum"_s});
    grid.newItemText = u"Nový záznam - externí dispečer"_s;
    grid.sort = {up(u"Jmeno"_s)};
    return grid;
}

GridDecl DiaryGrids::standby() const
{
    GridDecl grid;
    // V1 picks from CPohotTable keyed on VV and shows VV, Od and DO. DS_Popis, T1 and Telefon are
    // display-only.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"Jmeno"_s, u"Jméno"_s, staff({u"Jmeno"_s, u"DS"_s})),
                       ColumnSpec::lookup(u"DSP"_s, u"DS"_s, centres()),
                       readOnly(ColumnSpec::text(u"DS_Popis"_s, u"Disp.stř"_s)),
                       ColumnSpec::lookup(u"V1"_s, u"V1"_s,
                                          codeList(dm_.CPohotTable, u"VV"_s, {u"VV"_s, u"Od"_s, u"DO"_s})),
                       ColumnSpec::time(u"OdP"_s, u"Od "_s),
                       ColumnSpec::time(u"DoP"_s, u"Do "_s),
                       readOnly(ColumnSpec::time(u"T1"_s, u"hod"_s)),
                       ColumnSpec::checkBox(u"TRI"_s, u"I.třída"_s),
                       readOnly(ColumnSpec::text(u"Telefon"_s, u"Telefón"_s)),
                   }
                   + hidden({u"Datum"_s, u"DS"_s, u"Zaznam"_s, u"ID"_s});
    grid.newItemText = u"Nový záznam - pohotovost"_s;
    grid.sort = {up(u"Jmeno"_s)};
    // Standby rows are deleted without asking first.
    grid.askBeforeDelete = false;
    return grid;
}

// A column of the local trip levels by its field; the vehicle lists show
// the columns given.
ColumnSpec DiaryGrids::tripColumn(const QString &field, const QStringList &plates, const QStringList &types) const
{
    // The checks run in order on the exact field name, so the type column's field is Typ_vozidla
    // while its pick list displays Typ_Vozidla. Example: "Od" passes every if and is found in
    // times, giving a time column captioned "Výjezd". "Datum" is in neither table and becomes a
    // text column captioned "Datum".
    if (field == u"SPZZ"_s)
        return ColumnSpec::lookup(field, u"SPZZ"_s, vehicles(u"SPZZ"_s, plates));
    if (field == u"Typ_vozidla"_s)
        return ColumnSpec::lookup(field, u"Typ vozidla"_s, vehicles(u"Typ_Vozidla"_s, types));
    if (field == u"Jmeno"_s)
        return ColumnSpec::lookup(field, u"Ř i d i č"_s, staff({u"Jmeno"_s, u"DS"_s}));
    if (field == u"OKRUH"_s)
        return ColumnSpec::lookup(field, u"Okruh"_s, circuits());
    // All three flag fields share the caption "-" and become check boxes.
    if (field == u"OznameniB"_s || field == u"NakladkaB"_s || field == u"Navrat"_s)
        return ColumnSpec::checkBox(field, u"-"_s);
    // PocetV is shown only as a read-only, unfocusable number captioned "PV".
    if (field == u"PocetV"_s)
        return readOnly(ColumnSpec::number(field, u"PV"_s));
    // Function-local statics, built once on the first call and shared by every later call.
    static const QHash<QString, QString> times{
        {u"Oznameni"_s, u"Oznámení"_s}, {u"Nakladka"_s, u"Nakládka"_s}, {u"Od"_s, u"Výjezd"_s}, {u"DO"_s, u"Návrat"_s}};
    if (times.contains(field))
        return ColumnSpec::time(field, times.value(field));
    static const QHash<QString, QString> texts{
        {u"SPZ"_s, u"SPZ"_s}, {u"DSP"_s, u"DS"_s}, {u"Poznamka"_s, u"Poznámka"_s}, {u"STAZKA"_s, u"Stazka"_s}};
    // An unknown field falls back to a text column whose caption is the field name itself.
    return ColumnSpec::text(field, texts.value(field, field));
}

// The other centres' trips, their fields in the order given: read-only
// where the local level picks from lists; captions as the tab names them.
QList<ColumnSpec> DiaryGrids::externalTripColumns(const QStringList &fields, const QHash<QString, QString> &captions,
                                                  const QStringList &hiddenFields) const
{
    // The caption comes from the tab's own captions first, then from common, then from the field
    // name. Example for externalTrips(): Poznamka takes the tab's "Poznámka", Jmeno takes common's
    // "Jméno - řidič", and DS stays "DS". The four time fields become time columns, Datum a date
    // column and ZAZNAM a number column; every other field becomes text.
    static const QStringList times{u"Oznameni"_s, u"Nakladka"_s, u"Od"_s, u"DO"_s};
    static const QStringList locked{u"SPZ"_s,      u"SPZZ"_s,     u"Typ_Vozidla"_s, u"DSP"_s, u"Jmeno"_s,
                                    u"Oznameni"_s, u"Nakladka"_s, u"Od"_s,          u"OKRUH"_s};
    static const QHash<QString, QString> common{
        {u"Jmeno"_s, u"Jméno - řidič"_s}, {u"Oznameni"_s, u"Oznamení"_s}, {u"Nakladka"_s, u"Nakládka"_s},
        {u"OKRUH"_s, u"Okruh"_s}};
    QList<ColumnSpec> columns;
    for (const QString &field : fields) {
        const QString caption = captions.value(field, common.value(field, field));
        ColumnSpec column = times.contains(field)  ? ColumnSpec::time(field, caption)
                            : field == u"Datum"_s  ? ColumnSpec::date(field, caption)
                            : field == u"ZAZNAM"_s ? ColumnSpec::number(field, caption)
                                                   : ColumnSpec::text(field, caption);
        // This sets only the readOnly flag, so unlike the readOnly() helper, locked columns can
        // still take focus. Fields missing from locked, such as DO, Poznamka and Datum, are not
        // made read-only here.
        column.readOnly = locked.contains(field);
        columns << column;
    }
    // The hidden fields always follow every shown column.
    return columns + hidden(hiddenFields);
}

GridDecl DiaryGrids::trips() const
{
    GridDecl grid;
    // The order of this list is the column order. The plate list shows SPZZ, Typ_Vozidla, DS and
    // SPZ, and the type list shows SPZ, Typ_Vozidla and DS.
    for (const QString &field : {u"SPZ"_s, u"SPZZ"_s, u"Typ_vozidla"_s, u"DSP"_s, u"Jmeno"_s, u"OznameniB"_s,
                                 u"Oznameni"_s, u"NakladkaB"_s, u"Nakladka"_s, u"Od"_s, u"Navrat"_s, u"DO"_s,
                                 u"OKRUH"_s, u"Poznamka"_s})
        grid.columns << tripColumn(field, {u"SPZZ"_s, u"Typ_Vozidla"_s, u"DS"_s, u"SPZ"_s},
                                   {u"SPZ"_s, u"Typ_Vozidla"_s, u"DS"_s});
    grid.columns += hidden({u"DS"_s, u"ZAZNAM"_s, u"Datum"_s});
    // PocetV is a hidden column here but keeps a caption; workTrips() instead shows it through
    // tripColumn as a read-only number.
    ColumnSpec count = ColumnSpec::hiddenField(u"PocetV"_s);
    count.caption = u"Počet Výj."_s;
    grid.columns << count;
    grid.newItemText = u"Nový záznam - výjezd vozidla"_s;
    grid.sort = {down(u"Datum"_s), down(u"Od"_s)};
    return grid;
}

GridDecl DiaryGrids::externalTrips() const
{
    GridDecl grid;
    grid.columns = externalTripColumns({u"DS"_s, u"ZAZNAM"_s, u"SPZ"_s, u"SPZZ"_s, u"Typ_Vozidla"_s, u"DSP"_s,
                                        u"Datum"_s, u"Jmeno"_s, u"Oznameni"_s, u"Nakladka"_s, u"Od"_s, u"DO"_s,
                                        u"OKRUH"_s, u"Poznamka"_s},
                                       {{u"ZAZNAM"_s, u"Zaznam"_s}, {u"Poznamka"_s, u"Poznámka"_s}},
                                       {u"ID"_s, u"OSCISLO"_s, u"PORUCHA"_s, u"Navrat"_s});
    // This grid sorts by date ascending but by Od descending within a day, unlike the local trips.
    grid.sort = {up(u"Datum"_s), down(u"Od"_s)};
    return grid;
}

GridDecl DiaryGrids::tripCourse() const
{
    GridDecl grid;
    // The hidden DSP, DS_Popis and Datum fields ride along with each course row.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::time(u"CAS"_s, u"čas"_s),
                       ColumnSpec::lookup(u"POPIS"_s, u"Popis průběhu služby"_s, courseTexts()),
                       ColumnSpec::checkBox(u"DUL"_s, u"důležitá"_s),
                       ColumnSpec::text(u"Predal"_s, u"Předal"_s),
                       ColumnSpec::text(u"Prevzal"_s, u"Převzal"_s),
                   }
                   + hidden({u"DSP"_s, u"DS_Popis"_s, u"Datum"_s});
    // Index 1 is the POPIS lookup; reordering the list above means changing this index too.
    grid.columns[1].maxLength = CourseTextLength;
    grid.newItemText = u"Nový záznam - průběh"_s;
    grid.sort = {down(u"Datum"_s), down(u"CAS"_s)};
    return grid;
}

GridDecl DiaryGrids::workTrips() const
{
    GridDecl grid;
    // Compared with trips(), this grid adds STAZKA and a visible PocetV, and its OznameniB and
    // NakladkaB flags move to the hidden fields.
    for (const QString &field : {u"SPZ"_s, u"SPZZ"_s, u"Typ_vozidla"_s, u"DSP"_s, u"Jmeno"_s, u"Oznameni"_s,
                                 u"Nakladka"_s, u"Od"_s, u"Navrat"_s, u"DO"_s, u"OKRUH"_s, u"Poznamka"_s,
                                 u"STAZKA"_s, u"PocetV"_s})
        grid.columns << tripColumn(field, {u"SPZZ"_s, u"Typ_Vozidla"_s, u"SPZ"_s},
                                   {u"SPZ"_s, u"Typ_Vozidla"_s, u"SPZZ"_s});
    grid.columns += hidden({u"DS"_s, u"ZAZNAM"_s, u"OznameniB"_s, u"NakladkaB"_s});
    // PORUCHA is hidden but captioned "Stav".
    ColumnSpec state = ColumnSpec::hiddenField(u"PORUCHA"_s);
    state.caption = u"Stav"_s;
    grid.columns << state;
    grid.columns += hidden({u"Datum"_s, u"OSOBNI"_s});
    grid.newItemText = u"Nový záznam - výjezd vozidla"_s;
    grid.sort = {down(u"Datum"_s), down(u"Od"_s)};
    return grid;
}

GridDecl DiaryGrids::externalWorkTrips() const
{
    GridDecl grid;
    // Oznameni and Nakladka are passed as hidden fields rather than shown fields, so they become
    // plain hidden columns here instead of time columns.
    grid.columns = externalTripColumns({u"DS"_s, u"ZAZNAM"_s, u"SPZ"_s, u"SPZZ"_s, u"Typ_Vozidla"_s, u"DSP"_s,
                                        u"Jmeno"_s, u"Datum"_s, u"Od"_s, u"DO"_s, u"OKRUH"_s, u"Poznamka"_s},
                                       {{u"ZAZNAM"_s, u"Záznam"_s}},
                                       {u"ID"_s, u"Oznameni"_s, u"Nakladka"_s, u"OSCISLO"_s, u"PORUCHA"_s,
                                        u"Navrat"_s});
    grid.sort = {up(u"Datum"_s), down(u"Od"_s)};
    return grid;
}

GridDecl DiaryGrids::work() const
{
    // Distance columns are number columns marked zeroWhenEmpty; TUNY, SipKM and TRAKTOR are plain
    // number columns without it.
    const auto distance = [](const QString &field, const QString &caption) {
        return ColumnSpec::number(field, caption).zeroWhenEmpty();
    };
    PickListSpec roads = codeList(dm_.CSilnicTable, u"CSilnice"_s, {u"CSilnice"_s, u"Silnice"_s});
    GridDecl grid;
    // The two Material lookups get an empty PickListSpec, so no source, key or shown fields are
    // set for them here. Gramaz and UjetoP are read-only numbers formatted with the given
    // patterns.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"CSilnice"_s, u"Sil"_s, roads),
                       readOnly(ColumnSpec::text(u"SilniceP"_s, u"Tř/Silnice"_s)),
                       ColumnSpec::lookup(u"Material"_s, u"Materiál-1"_s, {}),
                       ColumnSpec::number(u"TUNY"_s, u"t/l"_s),
                       ColumnSpec::lookup(u"Material2"_s, u"Materiál-2"_s, {}),
                       ColumnSpec::number(u"TUNY2"_s, u"t/l"_s),
                       distance(u"KM"_s, u"Posyp"_s),
                       distance(u"POPL"_s, u"Pos+Pluž"_s),
                       readOnly(ColumnSpec::number(u"Gramaz"_s, u"g/m2"_s, u"###0.##"_s)),
                       distance(u"PLUZENIKM"_s, u"Plužení"_s),
                       distance(u"Prejezd"_s, u"Přejezd"_s),
                       distance(u"JINEKM"_s, u"Kontrola"_s),
                       ColumnSpec::number(u"SipKM"_s, u"Šíp km"_s),
                       readOnly(ColumnSpec::number(u"UjetoP"_s, u"Ujeto"_s, u"###0.#"_s)),
                       ColumnSpec::number(u"TRAKTOR"_s, u"Trakt km"_s),
                       ColumnSpec::time(u"SIP"_s, u"Trakt hod"_s),
                       ColumnSpec::time(u"Freza"_s, u"Fréza hod"_s),
                       ColumnSpec::time(u"NAKLADAC"_s, u"Nakladač"_s),
                   }
                   + hidden({u"DS"_s, u"ZAZNAM"_s, u"ID"_s, u"Trida"_s, u"MAT"_s, u"MAT2"_s, u"OKRUH"_s});
    // Index 0 is the CSilnice lookup.
    grid.columns[0].width = 64; // the road's number and the list's arrow
    grid.newItemText = u"Nový výkon dle třídy a silnice"_s;
    // Work rows are deleted without asking first.
    grid.askBeforeDelete = false;
    return grid;
}

GridDecl DiaryGrids::course() const
{
    GridDecl grid;
    // Predal and Prevzal use staffNames(), so a name missing from the staff list is stored as
    // typed.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"DSP"_s, u"DSP"_s, centres()),
                       readOnly(ColumnSpec::text(u"DS_Popis"_s, u"DS_Popis"_s)),
                       ColumnSpec::time(u"Cas"_s, u"Čas"_s),
                       ColumnSpec::lookup(u"Predal"_s, u"Předal"_s, staffNames()),
                       ColumnSpec::lookup(u"Prevzal"_s, u"Převzal"_s, staffNames()),
                       ColumnSpec::lookup(u"Popis"_s, u"Popis průběhu služby"_s, courseTexts()),
                       ColumnSpec::checkBox(u"DUL"_s, u"Důl"_s),
                   }
                   + hidden({u"Datum"_s, u"DS"_s, u"Zaznam"_s});
    // Index 5 is the Popis lookup; it must move together with any reordering above.
    grid.columns[5].maxLength = CourseTextLength;
    grid.newItemText = u"Nový záznam - průběh služby"_s;
    grid.sort = {down(u"Datum"_s), down(u"Cas"_s)};
    return grid;
}

GridDecl DiaryGrids::externalCourse() const
{
    GridDecl grid;
    // The whole grid is read-only. Its check box field is spelled Dul, while the local course grid
    // uses DUL.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::text(u"DS"_s, u"DS"_s),
                       ColumnSpec::number(u"ZAZNAM"_s, u"ZAZNAM"_s),
                       ColumnSpec::date(u"Datum"_s, u"Datum"_s),
                       ColumnSpec::text(u"DSP"_s, u"DSP"_s),
                       ColumnSpec::time(u"CAS"_s, u"Čas"_s),
                       ColumnSpec::text(u"Predal"_s, u"Předal"_s),
                       ColumnSpec::text(u"Prevzal"_s, u"Převzal"_s),
                       ColumnSpec::text(u"Popis"_s, u"Popis průběhu služby"_s),
                       ColumnSpec::checkBox(u"Dul"_s, u"Dul"_s),
                   }
                   + hidden({u"POZNAMKA"_s, u"SPZ"_s, u"IMP"_s});
    grid.sort = {up(u"Datum"_s), down(u"CAS"_s)};
    grid.readOnly = true;
    return grid;
}

GridDecl DiaryGrids::passability() const
{
    // A single staffNames() list is built once and used for the Jmeno column; this grid sets no
    // sort keys.
    PickListSpec names = staffNames();
    GridDecl grid;
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::time(u"Cas"_s, u"Čas"_s),
                       ColumnSpec::lookup(u"Jmeno"_s, u"Převzal"_s, names),
                       ColumnSpec::memo(u"Popis"_s, u"Popis sjízdnosti"_s),
                       ColumnSpec::text(u"Poznamka"_s, u"Popis - poznámka"_s),
                   }
                   + hidden({u"Datum"_s, u"DS"_s, u"Zaznam"_s});
    grid.newItemText = u"Nový záznam - sjízdnost úseku"_s;
    return grid;
}

GridDecl DiaryGrids::loading() const
{
    GridDecl grid;
    // The Odber lookup uses OOQuery with the key string "SUS;CV" as written. The staff lookup here
    // shows only Jmeno.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::time(u"Cas"_s, u"čas"_s),
                       ColumnSpec::lookup(u"Sklad"_s, u"Sklad"_s,
                                          codeList(dm_.MNaklTable, u"SK"_s, {u"Nazev_Nakl"_s})),
                       ColumnSpec::lookup(u"Material"_s, u"Materiál"_s,
                                          codeList(dm_.MaterialTable, u"MAT"_s, {u"Material"_s})),
                       ColumnSpec::number(u"MNOZSTVI"_s, u"t/l"_s),
                       ColumnSpec::text(u"SPZ"_s, u"SPZ"_s),
                       ColumnSpec::lookup(u"Typ_vozidla"_s, u"Typ_vozidla"_s,
                                          vehicles(u"Typ_Vozidla"_s, {u"Typ_Vozidla"_s, u"DS"_s, u"SPZ"_s})),
                       ColumnSpec::lookup(u"Odber"_s, u"Odběratel"_s,
                                          codeList(dm_.OOQuery, u"SUS;CV"_s, {u"Sidlo"_s, u"CV"_s})),
                       readOnly(ColumnSpec::checkBox(u"SUS"_s, u"SUS"_s)),
                       ColumnSpec::lookup(u"Jmeno"_s, u"Jmeno"_s, staff({u"Jmeno"_s})),
                       ColumnSpec::text(u"POZNAMKA"_s, u"Poznámka"_s),
                       readOnly(ColumnSpec::number(u"sul"_s, u"sul"_s, u"###0.#"_s)),
                   }
                   + hidden({u"SK"_s, u"MAT"_s, u"OSCISLO"_s, u"ODB"_s, u"Zaznam"_s, u"DS"_s, u"Datum"_s});
    // Index 6 is the Odber lookup (Cas 0, Sklad 1, Material 2, MNOZSTVI 3, SPZ 4, Typ_vozidla 5).
    // Its store fields and display field are set after the list is built, so inserting a column
    // before it would retarget these two lines.
    grid.columns[6].pickList.storeFields = u"SUS;ODB"_s;
    grid.columns[6].pickList.displayField = u"Sidlo"_s;
    grid.newItemText = u"Nový záznam - nakládka"_s;
    grid.askBeforeDelete = false;
    return grid;
}

GridDecl DiaryGrids::workshops() const
{
    GridDecl grid;
    // T1 is read-only; no sort keys are set, and rows are deleted without asking first.
    grid.columns = QList<ColumnSpec>{
                       ColumnSpec::lookup(u"Jmeno"_s, u"Jméno"_s, staff({u"Jmeno"_s, u"DS"_s})),
                       ColumnSpec::time(u"Od"_s, u"Od"_s),
                       ColumnSpec::time(u"Do"_s, u"Do"_s),
                       readOnly(ColumnSpec::time(u"T1"_s, u"hod"_s)),
                       ColumnSpec::text(u"POPIS"_s, u"Popis"_s),
                   }
                   + hidden({u"OSCISLO"_s, u"Datum"_s, u"DS"_s, u"Zaznam"_s});
    grid.newItemText = u"Nový záznam - výkon dílen"_s;
    grid.askBeforeDelete = false;
    return grid;
}

GridDecl DiaryGrids::notices() const
{
    GridDecl grid;
    // This is the only grid here without hidden columns. It sorts by date descending and then by
    // time ascending within a day.
    grid.columns = {
        ColumnSpec::date(u"Datum"_s, u"Datum"_s),
        ColumnSpec::time(u"Cas"_s, u"Cas"_s),
        ColumnSpec::memo(u"Text"_s, u"Text - upozornění"_s),
    };
    grid.newItemText = u"Nový záznam - upozornění"_s;
    grid.sort = {down(u"Datum"_s), up(u"Cas"_s)};
    grid.askBeforeDelete = false;
    return grid;
}

} // namespace diary
