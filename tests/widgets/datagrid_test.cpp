/*
 * Tests the data grid over the fixture's dataset through real key presses and through calls on its
 * view and models. makeGrid shows and activates the grid so that typed keys reach it. cell
 * translates a dataset position into a grid index, since the new-item row and sorting shift grid
 * rows away from dataset positions. Checks cover the dataset's events and state, the pick-list,
 * check-box and length-limited editors, read-only refusal, delete confirmation, and how the grid's
 * current row and the dataset's current record follow each other.
 */
#include "gridfixture.h"
#include "gridtyping.h"

#include "widgets/datagrid.h"
#include "widgets/datasetmodel.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/picklistcombo.h"

#include <QLineEdit>

using namespace widgets;
using namespace widgets_testing;

namespace {

class DataGridTest : public GridTest {
protected:
    // With the hidden ID left out, the visible columns are 0 Popis, 1 DSP, 2 DUL, 3 Cas and 4 Km,
    // which are the column numbers the tests pass to cell. The 110 on Popis is the limit that
    // AMaxLengthColumnRefusesThe111thCharacter counts on.
    QList<ColumnSpec> columns() const
    {
        // DSP stores the centre's DS key but shows its Sidlo, so a DSP of "10" shows as "Brno" in
        // the pick-list test.
        PickListSpec list;
        list.source = centres.get();
        list.keyField = QStringLiteral("DS");
        list.displayField = QStringLiteral("Sidlo");
        list.shownFields = {QStringLiteral("DS"), QStringLiteral("Sidlo")};
        PickListSpec texts;
        texts.source = centres.get();
        texts.keyField = QStringLiteral("Sidlo");
        texts.freeText = true;
        return {ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis průběhu služby"), 110),
                ColumnSpec::lookup(QStringLiteral("DSP"), QStringLiteral("DS"), list),
                ColumnSpec::checkBox(QStringLiteral("DUL"), QStringLiteral("Důl")),
                ColumnSpec::time(QStringLiteral("Cas"), QStringLiteral("Čas")),
                ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Km"), QStringLiteral("###0.##")),
                ColumnSpec::hiddenField(QStringLiteral("ID"))};
    }

    DataGrid &makeGrid()
    {
        // Each call replaces any earlier grid, and the unique_ptr owns the new one for the rest of
        // the test.
        grid = std::make_unique<DataGrid>(*entries, columns());
        grid->setNewItemRow(QStringLiteral("Nový záznam - průběh"));
        grid->resize(800, 400);
        grid->show();
        grid->activateWindow();
        // EXPECT rather than ASSERT, because gtest's ASSERT can only be used in a function that
        // returns void, and this one returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->view().setFocus();
        return *grid;
    }

    // The widget open on the current cell, which is null when no editor is open.
    QWidget *editor() const { return grid->view().indexWidget(grid->view().currentIndex()); }

    // Grid rows differ from dataset positions: in the sorted test, position 0 sits at row 3, below
    // the new-item row and the two larger Km values.
    QModelIndex cell(int position, int column) const { return grid->gridModel().indexOfPosition(position, column); }

    std::unique_ptr<DataGrid> grid;
};

TEST_F(DataGridTest, TypingIntoTheNewItemRowInsertsAndPostsThroughTheDatasetEvents)
{
    entries->open();
    QStringList fired;
    const auto record = [&fired](const char *name) {
        return [&fired, name](dataset::Dataset &) { fired << QString::fromLatin1(name); };
    };
    entries->events.beforeInsert.add(record("beforeInsert"));
    entries->events.newRecord.add(record("newRecord"));
    entries->events.afterInsert.add(record("afterInsert"));
    entries->events.beforePost.add(record("beforePost"));
    entries->events.afterPost.add(record("afterPost"));
    DataGrid &g = makeGrid();

    // Starting on the new-item row, so the first typed character is the one that begins the
    // insert.
    g.view().setCurrentIndex(g.gridModel().newItemIndex());
    const QString text = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy – řeč");
    // Only the first character goes to the view: it opens the insert and an editor in column 0,
    // and the rest is typed into that editor.
    typeText(&g.view(), text.left(1));
    ASSERT_EQ(entries->state(), dataset::DatasetState::Insert);
    ASSERT_EQ(g.view().currentIndex().column(), 0) << "a new row starts in its first cell";
    ASSERT_NE(editor(), nullptr);
    typeText(editor(), text.mid(1));
    pressKey(editor(), Qt::Key_Return);
    EXPECT_EQ(g.view().currentIndex().column(), 1) << "Enter moves to the next cell";
    // Up to five Returns walk through the remaining cells; the loop stops as soon as the record is
    // posted and the dataset is back in Browse.
    for (int i = 0; i < 5 && entries->state() != dataset::DatasetState::Browse; ++i)
        pressKey(&g.view(), Qt::Key_Return);

    EXPECT_EQ(fired, (QStringList{QStringLiteral("beforeInsert"), QStringLiteral("newRecord"),
                                  QStringLiteral("afterInsert"), QStringLiteral("beforePost"),
                                  QStringLiteral("afterPost")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Popis FROM Prubeh")).toString(), text);
    // After posting, the current cell is the new-item row again.
    EXPECT_TRUE(g.gridModel().kind(g.view().currentIndex()) == GridModel::NodeKind::NewItem)
        << "the next record can be typed at once";
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DataGridTest, PickListStoresTheKeyAndShowsTheText)
{
    // A DSP of "10" is the key that the pick list shows as "Brno".
    addEntries({{QStringLiteral("a"), QStringLiteral("10"), 1, false, QVariant()}});
    entries->open();
    DataGrid &g = makeGrid();
    const QModelIndex index = cell(0, 1);
    EXPECT_EQ(index.data().toString(), QStringLiteral("Brno"));

    g.view().setCurrentIndex(index);
    g.view().edit(index);
    auto *combo = qobject_cast<PickListCombo *>(editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Brno"));
    combo->setCurrentIndex(2);
    // Qt emits activated only on user interaction and not on setCurrentIndex, so the signal is
    // sent here by hand to commit the choice.
    Q_EMIT combo->activated(2);

    // Item 2 of the list has the key "30", shown as "Čáslav".
    EXPECT_EQ(entries->fieldByName(QStringLiteral("DSP")).asString(), QStringLiteral("30"))
        << "the choice reaches the dataset at once";
    EXPECT_EQ(cell(0, 1).data().toString(), QStringLiteral("Čáslav"));
    entries->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DSP FROM Prubeh")).toString(), QStringLiteral("30"));
}

TEST_F(DataGridTest, ACheckBoxTickReachesTheDatasetAtOnce)
{
    addEntries({{QStringLiteral("a"), QStringLiteral("10"), 1, QVariant(), QVariant()}});
    entries->open();
    int changes = 0;
    entries->onFieldChange(QStringLiteral("DUL"), [&changes](dataset::Field) { ++changes; });
    DataGrid &g = makeGrid();
    // A null DUL must show as unchecked and not as partly checked.
    EXPECT_EQ(cell(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << "empty shows unchecked";

    g.view().setCurrentIndex(cell(0, 2));
    // Space on a check-box cell toggles it without opening an editor, putting the dataset into
    // Edit.
    pressKey(&g.view(), Qt::Key_Space);

    EXPECT_EQ(entries->state(), dataset::DatasetState::Edit);
    EXPECT_TRUE(entries->fieldByName(QStringLiteral("DUL")).asBoolean());
    EXPECT_EQ(changes, 1) << "the field's change rule ran";
    EXPECT_EQ(cell(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

TEST_F(DataGridTest, AMaxLengthColumnRefusesThe111thCharacter)
{
    addEntries({{QString(), QStringLiteral("10"), 1, false, QVariant()}});
    entries->open();
    DataGrid &g = makeGrid();
    // 110 Latin letters and then a Czech letter, so the refused 111th character is one outside
    // Latin-1.
    const QString typed = QString(110, QLatin1Char('x')) + QStringLiteral("č");

    g.view().setCurrentIndex(cell(0, 0));
    g.view().edit(cell(0, 0));
    auto *line = qobject_cast<QLineEdit *>(editor());
    ASSERT_NE(line, nullptr);
    typeText(line, typed);
    EXPECT_EQ(line->text().size(), 110);
    pressKey(line, Qt::Key_Return);
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(), typed.left(110));
}

TEST_F(DataGridTest, AFreeTextPickListKeepsTheTypedValueUpToItsLength)
{
    addEntries({{QString(), QStringLiteral("10"), 1, false, QVariant()}});
    entries->open();
    PickListSpec texts;
    texts.source = centres.get();
    texts.keyField = QStringLiteral("Sidlo");
    texts.freeText = true;
    // Popis as a free-text pick list keyed by Sidlo, so a value that is not in the list is kept as
    // typed.
    ColumnSpec column = ColumnSpec::lookup(QStringLiteral("Popis"), QStringLiteral("Popis"), texts);
    column.maxLength = 110;
    grid = std::make_unique<DataGrid>(*entries, QList<ColumnSpec>{column});
    grid->show();

    grid->view().setCurrentIndex(cell(0, 0));
    grid->view().edit(cell(0, 0));
    auto *combo = qobject_cast<PickListCombo *>(editor());
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->setFocus();
    // "Není v seznamu " is 15 characters, plus 100 more gives 115; only the first 110 may be kept.
    typeText(combo->lineEdit(), QStringLiteral("Není v seznamu ") + QString(100, QLatin1Char('y')));
    EXPECT_EQ(combo->lineEdit()->text().size(), 110);
    pressKey(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(),
              (QStringLiteral("Není v seznamu ") + QString(100, QLatin1Char('y'))).left(110));
}

TEST_F(DataGridTest, AReadOnlyGridRefusesEditInsertAndDelete)
{
    addEntries({{QStringLiteral("původní"), QStringLiteral("10"), 1, false, QVariant()},
                {QStringLiteral("druhý"), QStringLiteral("20"), 2, false, QVariant()}});
    entries->open();
    DataGrid &g = makeGrid();
    g.setReadOnly(true);
    // Switched off so that a delete that got through would not stop at the question; only the
    // read-only setting may refuse it.
    g.setDeleteConfirmation(false);

    EXPECT_FALSE(g.gridModel().newItemIndex().isValid());
    g.view().setCurrentIndex(cell(0, 0));
    // None of these keys (a letter, F2, Space, Insert, Ctrl+Delete) may open an editor, toggle a
    // box, add a row or delete one.
    typeText(&g.view(), QStringLiteral("z"));
    pressKey(&g.view(), Qt::Key_F2);
    pressKey(&g.view(), Qt::Key_Space);
    g.view().setCurrentIndex(cell(0, 2));
    pressKey(&g.view(), Qt::Key_Space);
    pressKey(&g.view(), Qt::Key_Insert);
    pressKey(&g.view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(g.datasetModel().setData(g.datasetModel().index(0, 0), QStringLiteral("x")));
    EXPECT_FALSE(g.startNewRow());
    EXPECT_FALSE(g.deleteCurrentRow());

    EXPECT_EQ(editor(), nullptr) << "no editor opened";
    EXPECT_EQ(entries->state(), dataset::DatasetState::Browse);
    EXPECT_EQ(entries->recordCount(), 2);
    // The stored row still has its text and a DUL of 0, so nothing reached the database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Prubeh WHERE Popis = 'původní' AND DUL = 0")).toInt(), 1);
}

TEST_F(DataGridTest, DeletingAsksTheStandardQuestionOnlyWhenSetTo)
{
    addEntries({{QStringLiteral("a"), QStringLiteral("10"), 1, false, QVariant()},
                {QStringLiteral("b"), QStringLiteral("10"), 1, false, QVariant()},
                {QStringLiteral("c"), QStringLiteral("10"), 1, false, QVariant()}});
    entries->open();
    DataGrid &g = makeGrid();
    g.view().setCurrentIndex(cell(0, 0));

    messages.answer = false;
    // Ctrl+Delete asks first; answering "Ne" keeps all three rows.
    pressKey(&g.view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(entries->recordCount(), 3) << "\"Ne\" keeps the row";
    messages.answer = true;
    pressKey(&g.view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(entries->recordCount(), 2);
    // Both questions used the grid's standard delete question.
    EXPECT_EQ(messages.questions, QStringList(2, DataGrid::DeleteQuestion));

    g.setDeleteConfirmation(false);
    // The current cell is set again after the delete, so the third delete also acts on the first
    // row.
    g.view().setCurrentIndex(cell(0, 0));
    pressKey(&g.view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(entries->recordCount(), 1);
    EXPECT_EQ(messages.questions.size(), 2);
    // The database count proves the deletes were posted and not only made in the dataset.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Prubeh")).toInt(), 1);
}

TEST_F(DataGridTest, CurrentRowsFollowEachOtherAndCellsShowTheDatasetsValues)
{
    addEntries({{QStringLiteral("a"), QStringLiteral("10"), 1, false, QVariant()},
                {QStringLiteral("b"), QStringLiteral("20"), 2, false, QVariant()},
                {QStringLiteral("c"), QStringLiteral("30"), 3, false, QVariant()}});
    entries->open();
    DataGrid &g = makeGrid();
    // Km descending gives grid rows: 0 the new-item row, then km 3, 2 and 1, so position 0 lands
    // on row 3.
    g.setSort({{QStringLiteral("Km"), Qt::DescendingOrder}});

    entries->moveTo(0);
    EXPECT_EQ(g.gridModel().positionOf(g.view().currentIndex()), 0);
    EXPECT_EQ(g.view().currentIndex().row(), 3) << "position 0 (km 1) is last when sorted descending";
    // Moving the grid's current cell moves the dataset to the same position.
    g.view().setCurrentIndex(cell(2, 0));
    EXPECT_EQ(entries->recNo(), 2);

    entries->edit();
    entries->fieldByName(QStringLiteral("Popis")).setValue(QStringLiteral("změna"));
    // The cell reads the dataset's live field, so an unposted edit shows at once.
    EXPECT_EQ(cell(2, 0).data().toString(), QStringLiteral("změna")) << "no stale copy of the row";

    entries->cancel();
    // While controls are disabled, the grid ignores the dataset's moves and its cells return no
    // data.
    entries->disableControls();
    entries->last();
    entries->prior();
    EXPECT_FALSE(cell(1, 0).data().isValid()) << "suspended while the controls are disabled";
    EXPECT_EQ(entries->recNo(), 1);
    entries->enableControls();
    // Enabling the controls again makes the grid catch up with record 1, where last and prior left
    // the dataset.
    EXPECT_EQ(g.gridModel().positionOf(g.view().currentIndex()), 1) << "resumes on the dataset's row";
    EXPECT_EQ(cell(1, 0).data().toString(), QStringLiteral("b"));
}

} // namespace
