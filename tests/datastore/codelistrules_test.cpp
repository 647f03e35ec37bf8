// Record rules of the code lists.
#include "rules_fixture.h"

#include "dataset/error.h"

using dataset::Dataset;
using dataset::DatasetState;
using dataset::DateTime;
using testing_support::RulesTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// One stored row per code list, as another workstation left them.
struct StoredRow {
    // The table to insert into, the member name of the dataset in the data module, the column
    // names and values for insert, and the field that the editing tests change.
    const char *table;
    const char *dataset;
    QStringList columns;
    QVariantList values;
    const char *editField; // a text field an edit may change
};

// Twenty code lists, built once on first use. Material has no columns or values and relies on its
// seeded codes.
const QList<StoredRow> &storedRows()
{
    static const QList<StoredRow> rows{
        {"OS", "OSTable", {u"OS"_s, u"Sidlo"_s}, {u"01"_s, u"Praha"_s}, "Sidlo"},
        {"DS", "DSTable", {u"DS"_s, u"Sidlo"_s}, {u"10"_s, u"Sever"_s}, "Sidlo"},
        {"CV", "CDTable", {u"CD"_s, u"Vlastnik"_s}, {u"00"_s, u"Stavby"_s}, "Vlastnik"},
        {"Okruhy", "OkruhyTable", {u"DS"_s, u"Okruh"_s, u"Sirka"_s}, {u"10"_s, u"A1"_s, 7}, "Mistopis"},
        {"MzdyKmen", "LidiTable", {u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s}, {u"10"_s, u"0001"_s, u"Adam"_s}, "Jmeno"},
        {"Ciselnik", "SPZTable", {u"SPZ"_s, u"DS"_s}, {u"V1"_s, u"10"_s}, "SPZZ"},
        {"CSilnic", "CSilnicTable", {u"CSilnice"_s, u"Silnice"_s}, {35, u"I/35"_s}, "Silnice"},
        {"MNAKL", "MNaklTable", {u"SK"_s, u"Nazev_Nakl"_s}, {u"00"_s, u"Sklad"_s}, "Nazev_Nakl"},
        {"CPrubeh", "CPrubehTable", {u"PR"_s, u"Popis"_s}, {u"0"_s, u"Výjezd"_s}, "Popis"},
        {"Odber", "OdberTable", {u"ODB"_s, u"Odberatel"_s}, {u"0"_s, u"Obec"_s}, "Odberatel"},
        {"Oblast", "OblastTable", {u"Oblast"_s, u"Oblast_Popis"_s}, {u"1"_s, u"Sever"_s}, "Oblast_Popis"},
        {"Internet", "InternetTable", {u"Poradi"_s, u"Popis"_s}, {1, u"Radar"_s}, "Popis"},
        {"Material", "MaterialTable", {}, {}, "Material"}, // seeded with codes 1-7
        {"Oblacno", "OblacnoTable", {u"Kod"_s, u"Oblacnost"_s}, {u"1"_s, u"jasno"_s}, "Oblacnost"},
        {"Srazky_D", "SrazkyDRTable", {u"KOD"_s, u"DRUH"_s}, {u"1"_s, u"sníh"_s}, "DRUH"},
        {"Srazky_C", "SrazkyCHTable", {u"KOD"_s, u"Charakter"_s}, {u"1"_s, u"trvalé"_s}, "Charakter"},
        {"Srazky_I", "SrazkyINTable", {u"Kod"_s, u"Intenzita"_s}, {u"1"_s, u"slabé"_s}, "Intenzita"},
        {"Vitr_Smer", "Vitr_smerTable", {u"Kod"_s, u"Smer"_s}, {u"1"_s, u"sever"_s}, "Smer"},
        {"Vitr_Ryc", "Vitr_RYTable", {u"Kod"_s, u"Rychlost"_s}, {u"1"_s, u"slabý"_s}, "Rychlost"},
        {"CPohot", "CPohotTable", {u"VV"_s, u"Popis"_s}, {u"0"_s, u"noc"_s}, "Popis"},
    };
    return rows;
}

class CodeListRulesTest : public RulesTest {
protected:
    // Lists without columns are skipped, which leaves Material with its seeded rows.
    void storeRows()
    {
        for (const StoredRow &row : storedRows())
            if (!row.columns.isEmpty())
                insert(QString::fromUtf8(row.table), row.columns, row.values);
    }

    // Fetches the dataset by name from the data module, going through module() first.
    Dataset &dataset(const char *name) { return *module().dataset(QString::fromUtf8(name)); }
    int count(const QString &table) const { return scalar(u"SELECT COUNT(*) FROM "_s + table).toInt(); }

    // Every history row of the audited code lists.
    int historyRows() const
    {
        // The twelve audited lists. MNakl_Shadow is spelled differently from the MNAKL table in
        // storedRows.
        int total = 0;
        for (const char *table : {"OS", "DS", "CV", "Okruhy", "MzdyKmen", "Ciselnik", "CSilnic", "MNakl", "CPrubeh",
                                  "Odber", "Oblast", "Internet"})
            total += count(QString::fromUtf8(table) + u"_Shadow"_s);
        return total;
    }
};

// At level 4, insert, edit and remove each throw Abort without a message, the dataset stays in
// Browse, and no row, history copy or change notice appears.
TEST_P(CodeListRulesTest, LevelFourChangesNothingAnywhereAndSeesNoMessage)
{
    storeRows();
    login(u"Host"_s, u"4"_s, u"10"_s);
    module();
    for (const StoredRow &row : storedRows()) {
        SCOPED_TRACE(row.dataset);
        Dataset &ds = dataset(row.dataset);
        const QString table = QString::fromUtf8(row.table);
        const int before = count(table);
        // Each list must have a row to act on, Material included through its seed.
        ASSERT_GT(before, 0);
        ds.first();
        EXPECT_THROW(ds.insert(), dataset::Abort);
        EXPECT_THROW(ds.edit(), dataset::Abort);
        EXPECT_THROW(ds.remove(), dataset::Abort);
        EXPECT_EQ(ds.state(), DatasetState::Browse);
        EXPECT_EQ(count(table), before);
    }
    EXPECT_EQ(historyRows(), 0);
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_FALSE(session.CiselnikZmena);
}

// The edit starts at level 1 so that it is allowed. The level then drops to 4 before the post. For
// OS and CD the post is refused silently; the other three lists check their required key first, so
// their message shows. In every case the row stays in Edit.
TEST_P(CodeListRulesTest, APostOfARowTheProgramPutIntoEditIsRefusedAtLevelFour)
{
    storeRows();
    module();
    // The level test of the post matters only for rows the program itself
    // has put into edit; a required field tested first still speaks.
    const struct {
        const char *dataset;
        const char *keyField;
        const char *message; // empty: refused silently
    } cases[] = {
        {"OSTable", "OS", ""},
        {"CDTable", "CD", ""},
        {"LidiTable", "OSCISLO", "Zadejte Os.číslo !!!"},
        {"CSilnicTable", "CSilnice", "Zadejte číslo silnice !!!"},
        {"MNaklTable", "SK", "Zadejte Sklad !!!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dataset);
        Dataset &ds = dataset(c.dataset);
        ds.first();
        // Writing session.LoginKod switches the level without a new login.
        session.LoginKod = u"1"_s;
        ds.edit();
        ds.fieldByName(QString::fromUtf8(c.keyField)).clear();
        session.LoginKod = u"4"_s;
        op.clear();
        EXPECT_THROW(ds.post(), dataset::Abort);
        EXPECT_EQ(ds.state(), DatasetState::Edit);
        EXPECT_EQ(op.messages, QString::fromUtf8(c.message).isEmpty() ? QStringList{}
                                                                       : QStringList{QString::fromUtf8(c.message)});
        ds.cancel();
    }
    EXPECT_EQ(historyRows(), 0);
}

// Logged in at level 3 for centre 10. Staff and circuits of centre 10 can be edited, while those
// of centre 20 are refused both at edit and at remove. The CV row of centre 20 stays editable.
// Each allowed post stamps sKod "3".
TEST_P(CodeListRulesTest, LevelThreeEditsStaffAndCircuitsOfTheOwnCentreOnly)
{
    insert(u"MzdyKmen"_s, {u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s}, {u"10"_s, u"0001"_s, u"Adam"_s});
    insert(u"MzdyKmen"_s, {u"DS"_s, u"OSCISLO"_s, u"Jmeno"_s}, {u"20"_s, u"0002"_s, u"Bedřich"_s});
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"10"_s, u"A1"_s});
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"20"_s, u"B1"_s});
    insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"20"_s, u"Jiná firma"_s});
    login(u"Dispečer"_s, u"3"_s, u"10"_s);
    module();
    const struct {
        const char *dataset;
        const char *table;
        const char *keyField;
        const char *key;
        const char *field;
        bool allowed;
    } cases[] = {
        {"LidiTable", "MzdyKmen", "OSCISLO", "0001", "Poznamka", true},
        {"LidiTable", "MzdyKmen", "OSCISLO", "0002", "Poznamka", false},
        {"OkruhyTable", "Okruhy", "Okruh", "A1", "Mistopis", true},
        {"OkruhyTable", "Okruhy", "Okruh", "B1", "Mistopis", false},
        // The own-centre rule is about staff and circuits only.
        {"CDTable", "CV", "CD", "20", "Vlastnik", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dataset) + " " + c.key);
        Dataset &ds = dataset(c.dataset);
        const QString key = QString::fromUtf8(c.key);
        const QString keyField = QString::fromUtf8(c.keyField);
        const QString where = u" FROM "_s + QString::fromUtf8(c.table) + u" WHERE "_s + keyField + u" = ?"_s;
        ASSERT_TRUE(ds.locate(keyField, key));
        if (!c.allowed) {
            EXPECT_THROW(ds.edit(), dataset::Abort);
            EXPECT_EQ(ds.state(), DatasetState::Browse);
            // Deleting stamps first, which starts an edit: refused the same way.
            EXPECT_THROW(ds.remove(), dataset::Abort);
            EXPECT_EQ(scalar(u"SELECT COUNT(*)"_s + where, {key}).toInt(), 1);
            continue;
        }
        ds.edit();
        ds.fieldByName(QString::fromUtf8(c.field)).setValue(u"upraveno"_s);
        ds.post();
        EXPECT_EQ(scalar(u"SELECT "_s + QString::fromUtf8(c.field) + where, {key}).toString(), u"upraveno"_s);
        EXPECT_EQ(scalar(u"SELECT sKod"_s + where, {key}).toString(), u"3"_s);
    }
    // Only the two allowed posts made copies, and no refused remove left a "-" copy behind.
    EXPECT_EQ(count(u"MzdyKmen_Shadow"_s) + count(u"Okruhy_Shadow"_s), 2) << "only the two allowed posts";
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM MzdyKmen_Shadow WHERE sUPD = '-'"_s).toInt(), 0);
    EXPECT_TRUE(op.messages.isEmpty());
}

TEST_P(CodeListRulesTest, NewRowsStartWithTheirDefaults)
{
    // The login is for centre 30, so the defaults that come from the login's centre show "30".
    login(u"Novák"_s, u"1"_s, u"30"_s);
    module();
    const struct {
        const char *dataset;
        QList<std::pair<const char *, QVariant>> values;
    } cases[] = {
        {"DSTable", {{"DS", u"00"_s}}},
        {"CDTable", {{"CD", u"00"_s}}},
        {"OkruhyTable", {{"DS", u"30"_s}, {"Sirka", 4.0}}},
        {"LidiTable", {{"SUS", true}, {"Disp", false}, {"DS", u"30"_s}}},
        {"SPZTable", {{"SUS", true}, {"Osobni", false}, {"DS", u"30"_s}}},
        {"CSilnicTable", {{"CSilnice", 0}}},
        {"MNaklTable", {{"SK", u"00"_s}}},
        {"CPrubehTable", {{"PR", u"0"_s}}},
        {"OdberTable", {{"ODB", u"0"_s}}},
        {"OblastTable", {{"Oblast", u"0"_s}}},
        {"InternetTable", {{"Poradi", 0}}},
        {"CPohotTable", {{"VV", u"0"_s}}},
        {"OSTable", {{"OS", QVariant()}}},
        {"MaterialTable", {{"MAT", QVariant()}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dataset);
        Dataset &ds = dataset(c.dataset);
        ds.append();
        EXPECT_EQ(ds.state(), DatasetState::Insert);
        for (const auto &[field, expected] : c.values) {
            const QVariant value = ds.fieldByName(QString::fromUtf8(field)).value();
            EXPECT_EQ(value, expected) << field;
            // The type is checked apart from the value: a default of 0 must be the integer 0, not
            // the text "0".
            if (expected.typeId() == QMetaType::Int) {
                EXPECT_EQ(value.typeId(), QMetaType::Int) << field << " holds the number 0, not the text";
            }
        }
        ds.cancel();
    }
}

TEST_P(CodeListRulesTest, AMissingKeyShowsTheTablesMessageAndKeepsTheRowInInsert)
{
    // Every row is appended with its key cleared. The post must abort with the table's own
    // message, leave the row in Insert and store nothing.
    module();
    const struct {
        const char *dataset;
        const char *table;
        const char *field;
        const char *message;
    } cases[] = {
        {"OSTable", "OS", "OS", "Zadejte OS !"},
        {"DSTable", "DS", "DS", "Zadejte DS !!!"},
        {"CDTable", "CV", "CD", "Zadejte CD !!!"},
        {"OkruhyTable", "Okruhy", "Okruh", "Zadejte Okruh !!!"},
        {"LidiTable", "MzdyKmen", "OsCislo", "Zadejte Os.číslo !!!"},
        {"SPZTable", "Ciselnik", "SPZ", "Zadejte SPZ !!!"},
        {"CSilnicTable", "CSilnic", "CSilnice", "Zadejte číslo silnice !!!"},
        {"MNaklTable", "MNAKL", "SK", "Zadejte Sklad !!!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dataset);
        Dataset &ds = dataset(c.dataset);
        ds.append();
        ds.fieldByName(QString::fromUtf8(c.field)).clear();
        op.clear();
        EXPECT_THROW(ds.post(), dataset::Abort);
        EXPECT_EQ(op.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(ds.state(), DatasetState::Insert);
        EXPECT_EQ(count(QString::fromUtf8(c.table)), 0);
        ds.cancel();
    }
    EXPECT_EQ(historyRows(), 0);
    EXPECT_FALSE(session.CiselnikZmena);
}

// Each append reuses a code stored by storeRows. The message must start with the table's prefix
// and carry more text after it, the other typed field must keep its value, and cancel must return
// the record count to what it was.
TEST_P(CodeListRulesTest, ARefusedWriteShowsTheTablesPrefixAndKeepsWhatWasTyped)
{
    storeRows();
    module();
    // Each new row takes a code that is already stored.
    const struct {
        const char *dataset;
        const char *keyField;
        QVariant key;
        const char *otherField;
        // The prefix spells the key as the expected text shows, for example KOD for Oblacno and
        // Srazky_I, whose dataset field is Kod.
        const char *prefix;
    } cases[] = {
        {"OSTable", "OS", u"01"_s, "Sidlo", "Duplicitní číslo OS - "},
        {"DSTable", "DS", u"10"_s, "Sidlo", "Duplicitní číslo DS - "},
        {"CDTable", "CD", u"00"_s, "Vlastnik", "Duplicitní číslo CD - "},
        {"OkruhyTable", "Okruh", u"A1"_s, "Mistopis", "Duplicitní číslo Okruh - "},
        {"LidiTable", "OSCISLO", u"0001"_s, "Jmeno", "Duplicitní číslo OSCISLO - "},
        {"SPZTable", "SPZ", u"V1"_s, "SPZZ", "Duplicitní číslo SPZ - "},
        {"CSilnicTable", "CSilnice", 35, "Silnice", "Duplicitní číslo CSilnice - "},
        {"MNaklTable", "SK", u"00"_s, "Nazev_Nakl", "Duplicitní číslo SK - "},
        {"CPrubehTable", "PR", u"0"_s, "Popis", "Duplicitní číslo PR - "},
        {"OdberTable", "ODB", u"0"_s, "Odberatel", "Duplicitní číslo ODB - "},
        {"MaterialTable", "MAT", 1, "Material", "Duplicitní číslo MAT - "},
        {"OblacnoTable", "Kod", u"1"_s, "Oblacnost", "Duplicitní číslo KOD - "},
        {"SrazkyDRTable", "KOD", u"1"_s, "DRUH", "Duplicitní číslo KOD - "},
        {"SrazkyCHTable", "KOD", u"1"_s, "Charakter", "Duplicitní číslo KOD - "},
        {"SrazkyINTable", "Kod", u"1"_s, "Intenzita", "Duplicitní číslo KOD - "},
        {"Vitr_smerTable", "Kod", u"1"_s, "Smer", "Duplicitní číslo KOD - "},
        {"Vitr_RYTable", "Kod", u"1"_s, "Rychlost", "Duplicitní číslo KOD - "},
        {"CPohotTable", "VV", u"0"_s, "Popis", "Duplicitní číslo VV - "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dataset);
        Dataset &ds = dataset(c.dataset);
        const int rows = ds.recordCount();
        ds.append();
        ds.fieldByName(QString::fromUtf8(c.keyField)).setValue(c.key);
        ds.fieldByName(QString::fromUtf8(c.otherField)).setValue(u"nový"_s);
        op.clear();
        EXPECT_THROW(ds.post(), dataset::Abort);
        ASSERT_EQ(op.messages.size(), 1);
        EXPECT_TRUE(op.messages[0].startsWith(QString::fromUtf8(c.prefix))) << op.messages[0].toStdString();
        EXPECT_GT(op.messages[0].size(), QString::fromUtf8(c.prefix).size());
        EXPECT_EQ(ds.state(), DatasetState::Insert);
        EXPECT_EQ(ds.fieldByName(QString::fromUtf8(c.otherField)).asString(), u"nový"_s);
        ds.cancel();
        EXPECT_EQ(ds.recordCount(), rows);
    }
    EXPECT_EQ(historyRows(), 0);
}

// The row is changed in the database while it is being edited. The post aborts with the
// duplicate-code prefix, stays in Edit and leaves the other user's value stored.
TEST_P(CodeListRulesTest, AChangeStoredMeanwhileByAnotherUserIsNeverOverwritten)
{
    insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"05"_s, u"Původní"_s});
    Dataset &owners = *module().CDTable;
    ASSERT_TRUE(owners.locate(u"CD"_s, u"05"_s));
    owners.edit();
    owners[u"Vlastnik"_s].setValue(u"Můj"_s);
    setup->exec(u"UPDATE CV SET Vlastnik = 'Cizí' WHERE CD = '05'"_s);
    EXPECT_THROW(owners.post(), dataset::Abort);
    ASSERT_EQ(op.messages.size(), 1);
    EXPECT_TRUE(op.messages[0].startsWith(u"Duplicitní číslo CD - "_s));
    EXPECT_EQ(owners.state(), DatasetState::Edit);
    EXPECT_EQ(scalar(u"SELECT Vlastnik FROM CV WHERE CD = '05'"_s).toString(), u"Cizí"_s);
}

// Both rows are changed in the database after the module has loaded them. The edit must pick up
// the stored Mistopis, and the post of an unrelated field must keep the stored Sirka of 6.5.
TEST_P(CodeListRulesTest, AnEditStartsFromTheStoredValues)
{
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s, u"Mistopis"_s}, {u"10"_s, u"A1"_s, u"staré"_s});
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s, u"Mistopis"_s}, {u"10"_s, u"A2"_s, u"staré"_s});
    Dataset &circuits = *module().OkruhyTable;
    setup->exec(u"UPDATE Okruhy SET Mistopis = 'nové', Sirka = 6.5"_s);
    ASSERT_TRUE(circuits.locate(u"Okruh"_s, u"A1"_s));
    circuits.edit();
    EXPECT_EQ(circuits[u"Mistopis"_s].asString(), u"nové"_s);
    circuits[u"Poznamka"_s].setValue(u"x"_s);
    circuits.post();
    EXPECT_DOUBLE_EQ(scalar(u"SELECT Sirka FROM Okruhy WHERE Okruh = 'A1'"_s).toDouble(), 6.5);
    // The other loaded rows are current too.
    ASSERT_TRUE(circuits.locate(u"Okruh"_s, u"A2"_s));
    EXPECT_EQ(circuits[u"Mistopis"_s].asString(), u"nové"_s);
}

// Refresh during an edit posts the edit and re-reads the rows: A1, A2 and A9, without the deleted
// A3. The dataset stays on A2 and ends with a silent Abort. The dataset's afterRefresh handlers do
// not run, and the change notice is raised.
TEST_P(CodeListRulesTest, RefreshPostsRequeriesStaysOnTheRowAndEndsSilently)
{
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"10"_s, u"A1"_s});
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"10"_s, u"A2"_s});
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"10"_s, u"A3"_s});
    Dataset &circuits = *module().OkruhyTable;
    int afterRefresh = 0;
    circuits.events.afterRefresh.add([&](Dataset &) { ++afterRefresh; });

    // Another workstation adds one circuit and deletes another.
    insert(u"Okruhy"_s, {u"DS"_s, u"Okruh"_s}, {u"10"_s, u"A9"_s});
    setup->exec(u"DELETE FROM Okruhy WHERE Okruh = 'A3'"_s);

    ASSERT_TRUE(circuits.locate(u"Okruh"_s, u"A2"_s));
    circuits.edit();
    circuits[u"Mistopis"_s].setValue(u"most"_s);
    EXPECT_THROW(circuits.refresh(), dataset::Abort);

    EXPECT_EQ(circuits.state(), DatasetState::Browse);
    EXPECT_EQ(scalar(u"SELECT Mistopis FROM Okruhy WHERE Okruh = 'A2'"_s).toString(), u"most"_s);
    EXPECT_EQ(circuits[u"Okruh"_s].asString(), u"A2"_s);
    EXPECT_EQ(circuits.recordCount(), 3);
    EXPECT_TRUE(circuits.lookup(u"Okruh"_s, {u"A9"_s}, u"Okruh"_s).isValid());
    EXPECT_TRUE(circuits.lookup(u"Okruh"_s, {u"A3"_s}, u"Okruh"_s).isNull());
    EXPECT_EQ(afterRefresh, 0) << "the dataset's own re-read does not run";
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_TRUE(session.CiselnikZmena);
}

TEST_P(CodeListRulesTest, OnlyAuditedCodeListsRaiseTheChangeNoticeAndKeepHistory)
{
    storeRows();
    module();
    for (const StoredRow &row : storedRows()) {
        SCOPED_TRACE(row.dataset);
        const QString table = QString::fromUtf8(row.table);
        // The eight lists without history; the remaining twelve are the ones counted by
        // historyRows.
        const bool audited = !QStringList{u"Material"_s, u"Oblacno"_s, u"Srazky_D"_s, u"Srazky_C"_s, u"Srazky_I"_s,
                                          u"Vitr_Smer"_s, u"Vitr_Ryc"_s, u"CPohot"_s}
                                  .contains(table);
        // The notice is cleared for each row, so it reflects only this row's post.
        session.CiselnikZmena = false;
        const int history = historyRows();
        Dataset &ds = dataset(row.dataset);
        ds.first();
        ds.edit();
        ds.fieldByName(QString::fromUtf8(row.editField)).setValue(u"změna"_s);
        ds.post();
        EXPECT_EQ(session.CiselnikZmena, audited);
        EXPECT_EQ(historyRows(), history + (audited ? 1 : 0));
    }
}

// Runs every CodeListRulesTest on both engines.
DENIK_ON_BOTH_ENGINES(CodeListRulesTest);

} // namespace
