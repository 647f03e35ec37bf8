/*
 * Drives a memo column end to end: the text window is opened by F2, by double click or by typing,
 * then edited or cancelled, and the dataset, the cell and the database are checked afterwards.
 * Dialogs are answered through OnModal, which must be created before the key or click that opens
 * the window. This is needed because the window runs modally and the test only continues once it
 * closes. The fixture holds one entry and a grid of a text, a memo and a hidden ID column.
 * Read-only grids and columns are checked to open no window.
 */
#include "gridfixture.h"
#include "gridtyping.h"
#include "modaldialogs.h"

#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"
#include "widgets/memodialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace widgets;
using namespace widgets_testing;

namespace {

// Returns the first push button whose text matches exactly, or null, so that the caller's
// ASSERT_NE reports a missing button.
QPushButton *button(QDialog &dialog, const QString &text)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

class MemoTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        addEntries({{QStringLiteral("Sjízdné, místy náledí"), QStringLiteral("10"), 1, false, QVariant()}});
        entries->open();
        grid = std::make_unique<DataGrid>(
            *entries, QList<ColumnSpec>{ColumnSpec::text(QStringLiteral("DSP"), QStringLiteral("DS")),
                                        ColumnSpec::memo(QStringLiteral("Popis"), QStringLiteral("Popis sjízdnosti")),
                                        ColumnSpec::hiddenField(QStringLiteral("ID"))});
        grid->resize(600, 300);
        grid->show();
        grid->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->view().setFocus();
    }

    // Row 0, column 1 is the memo column in the grid's own column order.
    QModelIndex memoCell() const { return grid->gridModel().indexOfPosition(0, 1); }

    std::unique_ptr<DataGrid> grid;
};

enum class Opening { F2, DoubleClick, Typing };

struct MemoCase {
    const char *name;
    Opening opening;
    QString typedIntoCell;  // typing: the key that opens the window
    QString shownText;      // what the window offers
    QString replacement;    // typed over the window's whole text; empty: kept
    bool confirm;           // "OK", else "Storno"
    QString stored;         // the field afterwards
    // The dataset state after the window closes: Edit when a changed text was written, Browse when
    // nothing was.
    dataset::DatasetState state;
};

TEST_F(MemoTest, AMemoCellIsEditedInItsWindowAndWrittenOnlyOnOk)
{
    const QString original = QStringLiteral("Sjízdné, místy náledí");
    const QString twoLines = QStringLiteral("Úsek Brno – Tišnov: ujetý sníh\nD1 km 182: náledí, posypáno");
    // All cases share one row. Storno, or OK without a change, leaves the field as it was; OK with
    // a change writes into an open edit that the next case cancels.
    const QList<MemoCase> cases{
        {"F2 and OK", Opening::F2, {}, original, twoLines, true, twoLines, dataset::DatasetState::Edit},
        {"double click and OK", Opening::DoubleClick, {}, original, twoLines, true, twoLines,
         dataset::DatasetState::Edit},
        {"typing continues the text", Opening::Typing, QStringLiteral("ř"), original + QStringLiteral("ř"), {}, true,
         original + QStringLiteral("ř"), dataset::DatasetState::Edit},
        {"F2 and Storno", Opening::F2, {}, original, twoLines, false, original, dataset::DatasetState::Browse},
        {"typing and Storno", Opening::Typing, QStringLiteral("x"), original + QStringLiteral("x"), {}, false,
         original, dataset::DatasetState::Browse},
        {"OK without a change", Opening::DoubleClick, {}, original, {}, true, original,
         dataset::DatasetState::Browse},
    };
    for (const MemoCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cancelling an edit left by an earlier OK case gives each case the original text again.
        if (entries->isEditing())
            entries->cancel();
        grid->view().setCurrentIndex(memoCell());
        QString offered;
        QString title;
        // Created before the opening action, so its polling timer is already queued when the modal
        // window starts its own event loop.
        OnModal<MemoDialog> onDialog([&](MemoDialog &dialog) {
            offered = dialog.text();
            title = dialog.windowTitle();
            // Select all, then type, so the replacement overwrites the offered text. Each newline
            // is sent as Return between lines because typeText sends characters only.
            if (!c.replacement.isEmpty()) {
                dialog.editor().selectAll();
                typeText(&dialog.editor(), c.replacement.section(QLatin1Char('\n'), 0, 0));
                for (const QString &line : c.replacement.split(QLatin1Char('\n')).mid(1)) {
                    QTest::keyClick(&dialog.editor(), Qt::Key_Return);
                    typeText(&dialog.editor(), line);
                }
            }
            QPushButton *choice = button(dialog, c.confirm ? QStringLiteral("OK") : QStringLiteral("Storno"));
            ASSERT_NE(choice, nullptr);
            QTest::mouseClick(choice, Qt::LeftButton);
        });
        switch (c.opening) {
        case Opening::F2:
            QTest::keyClick(&grid->view(), Qt::Key_F2);
            break;
        case Opening::DoubleClick:
            // Through the window, as the platform delivers a real double click.
            QTest::mouseDClick(grid->windowHandle(), Qt::LeftButton, {},
                               grid->view().viewport()->mapTo(grid.get(),
                                                              grid->view().visualRect(memoCell()).center()));
            break;
        case Opening::Typing:
            // The typed key goes to the view, and the window opens with the original text plus
            // that key, for example the original followed by ř.
            typeText(&grid->view(), c.typedIntoCell);
            break;
        }
        ASSERT_TRUE(onDialog.handled()) << "the window opened";
        EXPECT_EQ(title, QStringLiteral("Popis sjízdnosti"));
        EXPECT_EQ(offered, c.shownText);
        // For typing followed by Storno the field keeps the original, because the typed key
        // existed only in the window.
        EXPECT_EQ(entries->fieldByName(QStringLiteral("Popis")).asString(), c.stored);
        EXPECT_EQ(entries->state(), c.state);
        EXPECT_EQ(memoCell().data().toString(), c.stored) << "the cell shows the dataset's value";
        EXPECT_EQ(grid->view().indexWidget(memoCell()), nullptr) << "no editor left in the cell";
    }
    // Only here is anything written, and what is left to post is the original text.
    entries->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Popis FROM Prubeh")).toString(), original);
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(QLatin1Char('\n')).toStdString();
}

// Unlike the table above, the dialog is accepted directly rather than through its OK button. The
// row is then posted to show that the text reaches the database.
TEST_F(MemoTest, ConfirmedTextIsPostedWithTheRow)
{
    const QString text = QStringLiteral("Řidič hlásí: „zledovatělý most“");
    grid->view().setCurrentIndex(memoCell());
    OnModal<MemoDialog> onDialog([&](MemoDialog &dialog) {
        dialog.editor().selectAll();
        typeText(&dialog.editor(), text);
        dialog.accept();
    });
    QTest::keyClick(&grid->view(), Qt::Key_F2);
    ASSERT_TRUE(onDialog.handled());
    entries->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Popis FROM Prubeh")).toString(), text);
}

TEST_F(MemoTest, AReadOnlyGridOrColumnOpensNoWindow)
{
    const QList<std::pair<const char *, bool>> cases{{"read-only grid", true}, {"read-only column", false}};
    // One case makes the whole grid read-only, the other only the memo column; in both, neither F2
    // nor a typed key may open the window or start an edit.
    for (const auto &[name, wholeGrid] : cases) {
        SCOPED_TRACE(name);
        ColumnSpec memo = ColumnSpec::memo(QStringLiteral("Popis"));
        if (!wholeGrid)
            memo.makeReadOnly();
        // A separate grid on the same dataset with the memo as its only column, so position 0, 0
        // is the memo cell.
        DataGrid other(*entries, {memo});
        other.setReadOnly(wholeGrid);
        other.show();
        other.view().setCurrentIndex(other.gridModel().indexOfPosition(0, 0));
        // Rejects any window that does open, so a failing case cannot hang.
        OnModal<MemoDialog> onDialog([](MemoDialog &dialog) { dialog.reject(); });
        QTest::keyClick(&other.view(), Qt::Key_F2);
        typeText(&other.view(), QStringLiteral("z"));
        // Gives the OnModal timer a few chances to fire before checking that no window appeared.
        QTest::qWait(50);
        EXPECT_FALSE(onDialog.handled());
        EXPECT_EQ(entries->state(), dataset::DatasetState::Browse);
    }
}

} // namespace
