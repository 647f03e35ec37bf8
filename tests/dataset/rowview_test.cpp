/*
 * Tests RowView, the list of row positions that orders and filters a RowSource. An in-memory Rows
 * source holds six places with a count and a note. Each test sets order fields, a parsed filter
 * and the filtered switch, then calls rebuild() and reads view[position] back as source row
 * indices. The tests expect texts in Czech collation, numbers by value with nulls first, and ties
 * in read order. Dropped rows and failing rows are left out. insert, removeAt and rearrange change
 * the positions without a full rebuild, and rearrange must agree with a fresh rebuild.
 */
#include "dataset/error.h"
#include "dataset/rowview.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

using dataset::Condition;
using dataset::RowSource;
using dataset::RowView;
using namespace Qt::Literals::StringLiterals;

namespace {

// Rows in memory: a place name (text), a count (number) and a note (text).
class Rows final : public RowSource {
public:
    QList<QVariantList> rows;
    // dropped runs parallel to rows; add keeps both lists the same length.
    QList<bool> dropped;

    void add(const QVariant &place, const QVariant &count, const QVariant &note = {})
    {
        rows << QVariantList{place, count, note};
        dropped << false;
    }
    int rowCount() const override { return int(rows.size()); }
    bool isDropped(int row) const override { return dropped[row]; }
    QVariant shownValue(int row, int field) const override { return rows[row][field]; }
    // An unknown name gives -1, as for Silnice.
    int fieldIndexOf(const QString &name) const override
    {
        return QStringList{u"Misto"_s, u"Pocet"_s, u"Pozn"_s}.indexOf(name);
    }
    // Only Pocet, field 1, compares as a number; the place and the note compare as text.
    bool isTextField(int field) const override { return field != 1; }
};

// view[position] is a source row index, which this maps to that row's place name.
QStringList places(const RowView &view, const Rows &rows)
{
    QStringList out;
    for (int position = 0; position < view.size(); ++position)
        out << rows.rows[view[position]][0].toString();
    return out;
}

class RowViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows.add(u"Hradec"_s, 10);
        rows.add(u"Chrudim"_s, 2);
        // Only Čáslav has a note. Chrudim, Čáslav and Caslav (rows 1, 2 and 5) share the count 2,
        // and cheb (row 3) has a null count.
        rows.add(u"Čáslav"_s, 2, u"sůl"_s);
        rows.add(u"cheb"_s, QVariant());
        rows.add(u"Brno"_s, 100);
        rows.add(u"Caslav"_s, 2);
    }
    Rows rows;
    // view binds to rows, so rows must be declared first to exist when view is built.
    RowView view{rows};
};

TEST_F(RowViewTest, UnorderedViewKeepsTheOrderRowsWereRead)
{
    view.rebuild();
    EXPECT_EQ(places(view, rows), (QStringList{"Hradec", "Chrudim", "Čáslav", "cheb", "Brno", "Caslav"}));
}

TEST_F(RowViewTest, TextsSortByCzechCollation)
{
    // "ch" after "h", "č" after "c", case does not matter.
    view.setOrder({0});
    view.rebuild();
    EXPECT_EQ(places(view, rows), (QStringList{"Brno", "Caslav", "Čáslav", "Hradec", "cheb", "Chrudim"}));
}

TEST_F(RowViewTest, NumbersSortByValueNullsFirstTiesInReadOrder)
{
    view.setOrder({1});
    view.rebuild();
    // The null count of cheb comes first. The three 2s keep read order (rows 1, 2, 5), then come
    // 10 and 100.
    EXPECT_EQ(places(view, rows), (QStringList{"cheb", "Chrudim", "Čáslav", "Caslav", "Hradec", "Brno"}));
    // A second field breaks the ties.
    view.setOrder({1, 0});
    view.rebuild();
    // Among the 2s, the names decide: Caslav, Čáslav, Chrudim.
    EXPECT_EQ(places(view, rows), (QStringList{"cheb", "Caslav", "Čáslav", "Chrudim", "Hradec", "Brno"}));
}

TEST_F(RowViewTest, FilterShowsOnlyMatchingRowsWhileSwitchedOn)
{
    struct Case {
        QString condition;
        QStringList expected;
    };
    const QList<Case> cases{
        {u"Pocet >= 10"_s, {"Hradec", "Brno"}},
        {u"Pocet <= 2"_s, {"Chrudim", "Čáslav", "Caslav"}},
        {u"Pocet = 2 and Pozn = 'sůl'"_s, {"Čáslav"}},
        {u"Misto = 'O''Brien'"_s, {}},
    };
    for (const Case &c : cases) {
        view.setFilter(Condition::parse(c.condition));
        view.setFiltered(true);
        view.rebuild();
        EXPECT_EQ(places(view, rows), c.expected) << c.condition.toStdString();
        // A row with a null count never passes a comparison.
        EXPECT_FALSE(view.passes(3)) << c.condition.toStdString();
    }
    // The filter stays set but unused, so all six rows return.
    view.setFiltered(false);
    view.rebuild();
    EXPECT_EQ(view.size(), 6);
    EXPECT_TRUE(view.passes(3));
}

TEST_F(RowViewTest, AFilterOnAnUnknownFieldIsACzechError)
{
    view.setFilter(Condition::parse(u"Silnice = 'I/35'"_s));
    view.setFiltered(true);
    // Parsing and setting the filter happen outside the try, so the test expects the error from
    // rebuild() itself.
    try {
        view.rebuild();
        FAIL() << "no error";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(u"Silnice"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(u"Neznámé pole"_s)) << e.message().toStdString();
    }
}

TEST_F(RowViewTest, PositionsFollowInsertsRemovalsAndDroppedRows)
{
    view.setOrder({0});
    view.rebuild();
    // A new row goes where it was placed, not where the order would put it.
    rows.add(u"Aš"_s, 1);
    // Row 6 goes in at position 2. find returns the first position whose row matches, or -1.
    view.insert(2, 6);
    EXPECT_EQ(places(view, rows), (QStringList{"Brno", "Caslav", "Aš", "Čáslav", "Hradec", "cheb", "Chrudim"}));
    EXPECT_EQ(view.find([](int row) { return row == 6; }), 2);
    view.removeAt(0);
    // Removing position 0 (Brno, row 4) moves Aš up to position 1, and row 4 is no longer found.
    EXPECT_EQ(view.find([](int row) { return row == 6; }), 1);
    EXPECT_EQ(view.find([](int row) { return row == 4; }), -1);
    // Rebuilding sorts the new row in and leaves dropped rows out.
    rows.dropped[4] = true;
    view.rebuild();
    EXPECT_EQ(places(view, rows), (QStringList{"Aš", "Caslav", "Čáslav", "Hradec", "cheb", "Chrudim"}));
}

} // namespace

// rearrange gets only the changed row indices and must reach the same order as a full rebuild.
TEST_F(RowViewTest, RearrangingChangedRowsGivesWhatARebuildGives)
{
    // Each case changes some rows, then places only those again; a second
    // view rebuilt from scratch is the reference.
    struct Case {
        const char *what;
        std::function<void(Rows &)> change;
        QSet<int> changed;
    };
    const QList<Case> cases{
        {"a name moves a row forward", [](Rows &r) { r.rows[0][0] = u"Aš"_s; }, {0}},
        {"a name moves a row back", [](Rows &r) { r.rows[4][0] = u"Znojmo"_s; }, {4}},
        {"a tie keeps the order of reading", [](Rows &r) { r.rows[5][0] = u"Hradec"_s; }, {5}},
        {"a dropped row leaves", [](Rows &r) { r.dropped[2] = true; }, {2}},
        {"a new row comes in", [](Rows &r) { r.add(u"Cheb"_s, 3); }, {6}},
        {"a row leaves the filter and another enters it",
         [](Rows &r) {
             r.rows[0][1] = 1;
             r.rows[1][1] = 50;
         },
         {0, 1}},
    };
    // Every case runs once unfiltered and once under Pocet >= 2.
    for (const bool filtered : {false, true}) {
        for (const Case &c : cases) {
            // A copy per case keeps each change away from the fixture's rows and from the other
            // cases.
            Rows changedRows = rows;
            RowView arranged(changedRows);
            RowView rebuilt(changedRows);
            for (RowView *v : {&arranged, &rebuilt}) {
                v->setOrder({0});
                v->setFilter(Condition::parse(u"Pocet >= 2"_s));
                v->setFiltered(filtered);
            }
            // arranged is built before the change, so rearrange starts from the old positions;
            // rebuilt sees only the changed rows.
            arranged.rebuild();
            c.change(changedRows);
            arranged.rearrange(c.changed);
            rebuilt.rebuild();
            EXPECT_EQ(places(arranged, changedRows), places(rebuilt, changedRows))
                << c.what << (filtered ? " (filtered)" : "");
        }
    }
}
