/*
 * Checks the grid's grouping box by sending it drag-enter and drop events the way a header drag
 * does, then reading back three things: the grid's grouping list, the box's visible buttons and
 * the top rows of the grid model. The fixture holds three entries whose centre takes two values,
 * so grouping by it yields two groups. The single test runs a fixed sequence of drops whose
 * expectations carry over from step to step. It then clicks the box's buttons to remove the levels
 * one by one, so the order of steps matters.
 */
#include "gridfixture.h"

#include "widgets/datagrid.h"
#include "widgets/gridheader.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/groupingbox.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using namespace widgets;
using namespace widgets_testing;

namespace {

class GroupingBoxTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // Centre values 10, 10 and 20 with flags true, false and true give the counts the test
        // expects. By centre these are 2 and 1; by Důl they are Ano 2 and Ne 1.
        addEntries({{QStringLiteral("a"), QStringLiteral("10"), 1, true, QVariant()},
                    {QStringLiteral("b"), QStringLiteral("10"), 2, false, QVariant()},
                    {QStringLiteral("c"), QStringLiteral("20"), 3, true, QVariant()}});
        entries->open();
        grid = std::make_unique<DataGrid>(*entries, columns());
        // The grouping box is turned on before the grid is shown, so it is laid out and can
        // receive the drops below.
        grid->setGroupingBoxVisible(true);
        grid->resize(700, 300);
        grid->show();
    }

    static QList<ColumnSpec> columns()
    {
        return {ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis")),
                ColumnSpec::text(QStringLiteral("DSP"), QStringLiteral("Středisko")),
                ColumnSpec::checkBox(QStringLiteral("DUL"), QStringLiteral("Důl"))};
    }

    // The view's header is used as a GridHeader, whose columnData builds the drag payload for a
    // given column.
    GridHeader &header() const { return static_cast<GridHeader &>(*grid->view().header()); }

    // Drags data over the box and drops it there, as the drag of a header
    // does; true when the box took it.
    bool dropOnBox(const QMimeData &data) const
    {
        GroupingBox &box = grid->groupingBox();
        const QPoint point = box.rect().center();
        // The enter event has to be accepted first, as in a real drag. If the box refuses it, no
        // drop is sent and the helper returns false.
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        if (!enter.isAccepted())
            return false;
        // The drop uses the same point and the move action; its accepted flag is what the test
        // compares with Drop::taken.
        QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &drop);
        return drop.isAccepted();
    }

    // Only buttons visible within the box are listed, so the list holds just the grouping levels
    // the box currently shows.
    QStringList boxButtons() const
    {
        QStringList texts;
        for (QToolButton *button : grid->groupingBox().findChildren<QToolButton *>())
            if (button->isVisibleTo(&grid->groupingBox()))
                texts << button->text();
        return texts;
    }

    // Reads column 0 of each top-level row of the grid model: group captions while grouped, plain
    // row values otherwise.
    QStringList topRows() const
    {
        const GridModel &model = grid->gridModel();
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data().toString();
        return rows;
    }

    std::unique_ptr<DataGrid> grid;
};

TEST_F(GroupingBoxTest, AHeaderDroppedIntoTheBoxGroupsAndItsButtonUngroups)
{
    // A second grid on the same dataset supplies a header payload from outside this grid, which
    // the box must refuse.
    DataGrid otherGrid(*entries, columns());
    struct Drop {
        const char *name;
        std::function<QMimeData *()> data;
        bool taken;
        QStringList grouping;
        QStringList buttons;
    };
    const QString byCentre = QStringLiteral("Středisko  ×");
    const QString byDul = QStringLiteral("Důl  ×");
    // The steps run in order and each expectation holds whatever the earlier steps left. Dropping
    // DSP twice still gives one level, and the drop for column 7 leaves both levels in place.
    const QList<Drop> drops{
        {"another grid's header", [&] { return static_cast<GridHeader *>(otherGrid.view().header())->columnData(1); },
         false, {}, {}},
        {"plain text", [] { auto *m = new QMimeData; m->setText(QStringLiteral("1")); return m; }, false, {}, {}},
        {"the centre's header", [this] { return header().columnData(1); }, true, {QStringLiteral("DSP")}, {byCentre}},
        {"the same header again", [this] { return header().columnData(1); }, true, {QStringLiteral("DSP")},
         {byCentre}},
        {"a second level", [this] { return header().columnData(2); }, true,
         {QStringLiteral("DSP"), QStringLiteral("DUL")}, {byCentre, byDul}},
        {"a column the grid does not have", [this] { return header().columnData(7); }, false,
         {QStringLiteral("DSP"), QStringLiteral("DUL")}, {byCentre, byDul}},
    };
    for (const Drop &drop : drops) {
        SCOPED_TRACE(drop.name);
        // Each step builds a fresh payload, owned by the unique_ptr and deleted when the step
        // ends.
        const std::unique_ptr<QMimeData> data(drop.data());
        EXPECT_EQ(dropOnBox(*data), drop.taken);
        EXPECT_EQ(grid->grouping(), drop.grouping);
        EXPECT_EQ(boxButtons(), drop.buttons);
    }
    // After the steps the grid is grouped by DSP and then DUL, so the top rows are the two centre
    // groups: 10 with 2 rows and 20 with 1.
    EXPECT_EQ(topRows(), (QStringList{QStringLiteral("Středisko : 10    Počet: 2"),
                                      QStringLiteral("Středisko : 20    Počet: 1")}));
    const QModelIndex brno = grid->gridModel().index(0, 0);
    // The first child of the first group is itself a group, which is the DUL level nested inside
    // the centre.
    EXPECT_EQ(grid->gridModel().kind(grid->gridModel().index(0, 0, brno)), GridModel::NodeKind::Group)
        << "the second level groups inside the first";

    // Ending grouping by the centre keeps the second level.
    for (QToolButton *button : grid->groupingBox().findChildren<QToolButton *>())
        if (button->text() == byCentre && button->isVisibleTo(&grid->groupingBox()))
            QTest::mouseClick(button, Qt::LeftButton);
    // Removing the first level leaves DUL alone on top: Ne with 1 row (b) and Ano with 2 rows (a
    // and c).
    EXPECT_EQ(grid->grouping(), QStringList(QStringLiteral("DUL")));
    EXPECT_EQ(boxButtons(), QStringList(byDul));
    EXPECT_EQ(topRows(), (QStringList{QStringLiteral("Důl : Ne    Počet: 1"), QStringLiteral("Důl : Ano    Počet: 2")}));

    // Clicking every visible button removes the remaining level.
    for (QToolButton *button : grid->groupingBox().findChildren<QToolButton *>())
        if (button->isVisibleTo(&grid->groupingBox()))
            QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(grid->grouping().isEmpty());
    EXPECT_TRUE(boxButtons().isEmpty());
    // Without grouping, the model lists the three entries as plain rows again.
    ASSERT_EQ(grid->gridModel().rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid->gridModel().kind(grid->gridModel().index(row, 0)), GridModel::NodeKind::Row);
}

} // namespace
