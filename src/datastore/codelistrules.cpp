// Record rules of the code lists.
#include "codelistrules.h"

#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;
using namespace Qt::Literals::StringLiterals;

namespace {

// A key counts as missing when the field is null or holds only whitespace, so a code of spaces is
// refused like an empty one.
bool isMissing(const dataset::Field &field)
{
    return field.isNull() || field.asString().trimmed().isEmpty();
}

} // namespace

// The saved bookmark is taken before the post, so a row that has just been inserted and posted may
// not be the one returned to.
void CodeListRefresh(Dataset &ds)
{
    const dataset::Bookmark current = ds.bookmark();
    try {
        if (ds.isEditing())
            ds.post();
        // The re-query runs only after any pending edit has been posted, so the change is written
        // before the rows are read again.
        ds.requery();
        // Without a current row the bookmark is invalid and the cursor stays where the re-query
        // leaves it.
        if (current.isValid())
            ds.gotoBookmark(current);
    } catch (...) {
        // The refresh ends silently whatever happened on the way.
    }
    // Reached on success and on failure alike, so the dataset's own refresh never runs after this
    // handler.
    throw dataset::Abort{};
}

// Only the failure kind picks the wording. Other, and any kind not listed, falls through to the
// general refusal text.
QString postErrorDetail(const dataset::PostError &error)
{
    switch (error.failure) {
    case dataset::WriteFailure::DuplicateKey: return u"kód už v číselníku je"_s;
    case dataset::WriteFailure::ChangedByOtherUser: return u"záznam mezitím změnil nebo smazal jiný uživatel"_s;
    case dataset::WriteFailure::MissingValue: return u"chybí povinný údaj"_s;
    case dataset::WriteFailure::Other: break;
    }
    return u"databáze zápis odmítla"_s;
}

// Each entry reads positionally as ds, audited, requiredField, requiredMessage, requiredFirst,
// levelAndReread, ownCentreOnly, defaults, postErrorPrefix. For example, the staff entry is
// audited, tests OsCislo before the level, re-reads, and limits level "3" to the own centre.
CodeListRules::CodeListRules(SQLDM1 &dm) : dm_(dm)
{
    Session &session = dm_.session();
    const auto set = [](Dataset &ds, const QString &field, const QVariant &value) {
        ds.fieldByName(field).setValue(value);
    };

    tables_ = {
        {dm_.OSTable, true, u"OS"_s, u"Zadejte OS !"_s, false, true, false, {}, u"Duplicitní číslo OS - "_s},
        {dm_.DSTable, true, u"DS"_s, u"Zadejte DS !!!"_s, false, true, false,
         [set](Dataset &ds) { set(ds, u"DS"_s, u"00"_s); }, u"Duplicitní číslo DS - "_s},
        {dm_.CDTable, true, u"CD"_s, u"Zadejte CD !!!"_s, false, true, false,
         [set](Dataset &ds) { set(ds, u"CD"_s, u"00"_s); }, u"Duplicitní číslo CD - "_s},
        {dm_.OkruhyTable, true, u"Okruh"_s, u"Zadejte Okruh !!!"_s, false, true, true,
         [set, &session](Dataset &ds) {
             set(ds, u"DS"_s, session.LoginDS);
             set(ds, u"Sirka"_s, 4);
         },
         u"Duplicitní číslo Okruh - "_s},
        {dm_.LidiTable, true, u"OsCislo"_s, u"Zadejte Os.číslo !!!"_s, true, true, true,
         [set, &session](Dataset &ds) {
             set(ds, u"SUS"_s, true);
             set(ds, u"Disp"_s, false);
             set(ds, u"DS"_s, session.LoginDS);
         },
         u"Duplicitní číslo OSCISLO - "_s},
        // Level "3" changes the own centre's vehicles only, as with staff.
        {dm_.SPZTable, true, u"SPZ"_s, u"Zadejte SPZ !!!"_s, true, false, true,
         [set, &session](Dataset &ds) {
             set(ds, u"SUS"_s, true);
             set(ds, u"Osobni"_s, false);
             set(ds, u"DS"_s, session.LoginDS);
         },
         u"Duplicitní číslo SPZ - "_s},
        {dm_.CSilnicTable, true, u"Csilnice"_s, u"Zadejte číslo silnice !!!"_s, true, true, false,
         [set](Dataset &ds) { set(ds, u"CSilnice"_s, u"0"_s); }, u"Duplicitní číslo CSilnice - "_s},
        {dm_.MNaklTable, true, u"Sk"_s, u"Zadejte Sklad !!!"_s, true, true, false,
         [set](Dataset &ds) { set(ds, u"SK"_s, u"00"_s); }, u"Duplicitní číslo SK - "_s},
        {dm_.CPrubehTable, true, {}, {}, false, true, false, [set](Dataset &ds) { set(ds, u"PR"_s, u"0"_s); },
         u"Duplicitní číslo PR - "_s},
        {dm_.OdberTable, true, {}, {}, false, true, false, [set](Dataset &ds) { set(ds, u"ODB"_s, u"0"_s); },
         u"Duplicitní číslo ODB - "_s},
        {dm_.OblastTable, true, {}, {}, false, true, false, [set](Dataset &ds) { set(ds, u"Oblast"_s, u"0"_s); },
         {}},
        {dm_.InternetTable, true, {}, {}, false, true, false, [set](Dataset &ds) { set(ds, u"Poradi"_s, u"0"_s); },
         {}},
        {dm_.MaterialTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo MAT - "_s},
        {dm_.OblacnoTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo KOD - "_s},
        {dm_.SrazkyDRTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo KOD - "_s},
        {dm_.SrazkyCHTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo KOD - "_s},
        {dm_.SrazkyINTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo KOD - "_s},
        {dm_.Vitr_smerTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo KOD - "_s},
        {dm_.Vitr_RYTable, false, {}, {}, false, true, false, {}, u"Duplicitní číslo KOD - "_s},
        {dm_.CPohotTable, false, {}, {}, false, true, false, [set](Dataset &ds) { set(ds, u"VV"_s, u"0"_s); },
         u"Duplicitní číslo VV - "_s},
    };
    // Every entry gets the same set of handlers. Each handler captures its own copy of the Table,
    // so it does not depend on tables_ later.
    for (const Table &table : tables_)
        install(table);
}

void CodeListRules::install(const Table &table)
{
    Dataset &ds = *table.ds;
    // The insert level check is shared with the other rule sets and applies to every code list,
    // whatever its flags.
    ds.events.beforeInsert.add([this](Dataset &d) { dm_.LevelCheckBeforeInsert(d); });
    // An empty defaults function adds no new-record handler, so the new row keeps the dataset's
    // own initial values.
    if (table.defaults)
        ds.events.newRecord.add(table.defaults);
    ds.events.beforeEdit.add([this, table](Dataset &d) { BeforeEdit(table, d); });
    ds.events.beforePost.add([this, table](Dataset &d) { BeforePost(table, d); });
    ds.events.afterPost.add([this, table](Dataset &d) { AfterPost(table, d); });
    ds.events.beforeDelete.add([this, table](Dataset &d) { BeforeDelete(table, d); });
    // Every code list refreshes by re-query and then ends with the silent abort.
    ds.events.beforeRefresh.add([](Dataset &d) { CodeListRefresh(d); });
    if (table.audited)
        dm_.KeepHistory(ds);
    // With an empty prefix, no postError handler is added. The operator message and the forced
    // Abort happen only where a prefix is set.
    if (!table.postErrorPrefix.isEmpty()) {
        ds.events.postError.add([this, prefix = table.postErrorPrefix](Dataset &, const dataset::PostError &error,
                                                                      dataset::ErrorAction &action) {
            dm_.op().message(prefix + postErrorDetail(error));
            action = dataset::ErrorAction::Abort;
        });
    }
}

// Level "3" meets the centre test only on tables flagged ownCentreOnly. Level "4" is refused on
// every code list, whatever the table's flags.
void CodeListRules::BeforeEdit(const Table &table, Dataset &ds)
{
    // A level-3 user edits only the staff, vehicles and circuits of the own centre.
    if (table.ownCentreOnly && dm_.levelIs("3")
        && ds.fieldByName(u"DS"_s).asString() != dm_.session().LoginDS)
        throw dataset::Abort{};
    // This test comes after the centre test, but both end in the same silent abort.
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    // The edit starts from what is stored now.
    ds.resyncAll();
}

// The only difference between the two orders is which refusal wins for a level "4" user with an
// empty key. With requiredFirst, that user sees the required message; otherwise the edit ends
// silently with no message.
void CodeListRules::BeforePost(const Table &table, Dataset &ds)
{
    const auto requireKey = [&] {
        if (table.requiredField.isEmpty() || !isMissing(ds.fieldByName(table.requiredField)))
            return;
        dm_.op().message(table.requiredMessage);
        throw dataset::Abort{};
    };
    if (table.requiredFirst)
        requireKey();
    if (table.levelAndReread && dm_.levelIs("4"))
        throw dataset::Abort{};
    if (!table.requiredFirst)
        requireKey();
    // The other rows are re-read right after the write (AfterPost): the row
    // being posted keeps what this workstation read as its original values,
    // so a change another user stored meanwhile refuses the write instead
    // of being overwritten unseen.
    if (table.audited)
        dm_.StampRecord(u"O"_s, ds);
}

// The re-read here pairs with the flag that also controls the level test in BeforePost, so a table
// either gets both or neither.
void CodeListRules::AfterPost(const Table &table, Dataset &ds)
{
    if (table.levelAndReread)
        ds.resyncAll();
    if (table.audited)
        dm_.ChangeNotice();
}

// On audited tables the level "4" refusal lives inside StampedDelete. The explicit test here
// covers only the unaudited lists.
void CodeListRules::BeforeDelete(const Table &table, Dataset &ds)
{
    if (table.audited)
        dm_.StampedDelete(ds);
    else if (dm_.levelIs("4"))
        throw dataset::Abort{};
}

} // namespace datastore
