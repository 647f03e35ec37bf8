// The main window's tool buttons and menu items of the staff and vehicle
// lists open their windows in the right mode.
#include "shell/shellfixture.h"

#include "codelists/codelistform.h"

#include <QAction>
#include <QCheckBox>
#include <QToolButton>

namespace shell_testing {
namespace {

using codelists::CodeListForm;

class CodeListMenuTest : public ShellTest {};

TEST_F(CodeListMenuTest, StaffDispatcherAndVehicleCommandsOpenTheirLists)
{
    // A level-1 account of centre 10, which is why every centre box below reads DS-10.
    addAccount(u"Hana"_s, hashOf(u"heslo"_s), 1, u"10"_s);
    shell::HlavniForm &main = mainAs(u"Hana"_s, u"heslo"_s);
    const struct {
        // An empty tool hint makes the case go through the menu item instead of a tool button.
        const char *toolHint; // empty: the menu item
        const char *menuItem;
        const char *window;
        const char *caption;
        bool boxEnabled;
    } cases[] = {
        {"Číselník techniky - SPZ", "", "TSPZForm", "Číselník techniky zimní údržby", true},
        {"", "  Číselník techniky     &SPZ", "TSPZForm", "Číselník techniky zimní údržby", true},
        {"Číselník lidí ZÚ", "", "TLidiForm", "Pracovníci zimní údržby", true},
        {"", "  Číselník &pracovníků zimní údržby - OsCislo", "TLidiForm", "Pracovníci zimní údržby", true},
        {"", "  Číselník dispečerů &zimní údržby", "TLidiForm", "Pracovníci zimní údržby", false},
    };
    for (const auto &c : cases) {
        const QString hint = QString::fromUtf8(c.toolHint);
        // Failures are labelled with the tool hint, or with the menu item when the hint is empty.
        SCOPED_TRACE(hint.isEmpty() ? c.menuItem : c.toolHint);
        if (hint.isEmpty()) {
            QAction *item = main.menuAction(QString::fromUtf8(c.menuItem));
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        } else {
            QToolButton *button = main.toolButton(hint);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isEnabled());
            button->click();
        }
        // Lets the triggered command open its window before openWindow is queried.
        QApplication::processEvents();
        auto *form = qobject_cast<CodeListForm *>(main.openWindow());
        // On failure, the messages the shell showed are printed to explain why no list opened.
        ASSERT_NE(form, nullptr) << messages.shown.join(u" | "_s).toStdString();
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.window));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
        ASSERT_NE(form->centreBox(), nullptr);
        EXPECT_EQ(form->centreBox()->text(), u"DS-10"_s);
        // Only the dispatcher list disables its box, so that list cannot be widened to other
        // centres.
        EXPECT_EQ(form->centreBox()->isEnabled(), c.boxEnabled);
        // After closing, no window may remain open, so each case starts from the bare main window.
        form->close();
        QApplication::processEvents();
        EXPECT_EQ(main.openWindow(), nullptr);
    }
}

} // namespace
} // namespace shell_testing
