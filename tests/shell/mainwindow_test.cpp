// The main window: first activation, the command map per level, the guard of
// the users window, the closing stamp, plan, help and information boxes.
#include "shellfixture.h"

#include "shell/heslaform.h"
#include "shell/shellutil.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>

namespace shell_testing {
namespace {

using shell::Command;
using shell::HlavniForm;

// The two names share the "O'Hara" prefix, so the own-row filter must double the apostrophe and
// match one row exactly.
TEST_F(ShellTest, FirstActivationFillsTheDisplaysAndFiltersTheOwnRow)
{
    addAccount(u"O'Hara"_s, hashOf(u"x"_s), 2, u"21"_s);
    addAccount(u"O'Harová"_s, hashOf(u"x"_s), 3, u"22"_s);
    HlavniForm &main = mainAs(u"O'Hara"_s, u"x"_s);
    ASSERT_NE(main.dataModule(), nullptr);
    EXPECT_NE(main.reportRunner(), nullptr) << "the report runner is created with the data module";
    dataset::Dataset &own = *main.dataModule()->PASS2Table;
    EXPECT_EQ(own.filter(), u"Userr='O''Hara'"_s);
    ASSERT_EQ(own.recordCount(), 1);
    EXPECT_EQ(own.fieldByName(u"userr"_s).asString(), u"O'Hara"_s);

    const QString idLog = main.session().LoginIDLog;
    EXPECT_EQ(main.labelText(u"user"_s), u"Uživatel:O'Hara"_s);
    EXPECT_EQ(main.labelText(u"centre"_s), u"DS:21"_s);
    // The level label joins the level and the session's log ID in one text.
    EXPECT_EQ(main.labelText(u"level"_s), u"Kód:2 - IDLOG: "_s + idLog);
    EXPECT_EQ(main.labelText(u"address"_s), u"IP: 10.0.0.7 - DISPECINK"_s);
    EXPECT_EQ(main.labelText(u"pcUser"_s), u"Uživatel: pcuser"_s);
    EXPECT_EQ(main.titleLine(), u"Správa a údržba silnic - DS-21"_s);
    EXPECT_EQ(main.statusPanelText(7), env.executablePath);
    EXPECT_TRUE(main.windowTitle().startsWith(HlavniForm::CaptionStart));

    // A second activation repeats nothing.
    datastore::SQLDM1 *module = main.dataModule();
    // This title line is a sentinel: if a second FormActivate refilled the displays, it would
    // revert to the "Správa a údržba silnic - DS-21" text.
    main.setTitleLine(u"beze změny"_s);
    reports::TiskFastForm *runner = main.reportRunner();
    main.FormActivate();
    EXPECT_EQ(main.dataModule(), module);
    EXPECT_EQ(main.reportRunner(), runner);
    EXPECT_EQ(main.titleLine(), u"beze změny"_s);
}

// Levels 1 and 2 may open the users window; levels 3 and 4 must be refused.
TEST_F(ShellTest, CommandMapStateAndUsersGuardPerLevel)
{
    const struct {
        const char *name;
        int level;
        bool usersAllowed;
    } cases[] = {{"jedna", 1, true}, {"dva", 2, true}, {"tri", 3, false}, {"ctyri", 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addAccount(QString::fromUtf8(c.name), hashOf(u"p"_s), c.level, u"10"_s);
        login.reset();
        HlavniForm &main = mainAs(QString::fromUtf8(c.name), u"p"_s);

        // Every command of the map is present; those whose windows exist
        // are enabled, the others disabled, hidden ones hidden.
        int built = 0, waiting = 0;
        for (QAction *action : main.commandActions()) {
            const Command command = main.commandOf(action);
            // A hidden action is expected to be disabled as well, even when its window is built.
            const bool expected = action->isVisible() && HlavniForm::isBuilt(command);
            EXPECT_EQ(action->isEnabled(), expected) << action->text().toStdString();
            if (action->isVisible())
                ++(expected ? built : waiting);
        }
        EXPECT_GT(built, 0);
        EXPECT_GT(waiting, 0);
        ASSERT_NE(main.menuAction(u"P1 - Výjezdy vozidel"_s), nullptr);
        EXPECT_FALSE(main.menuAction(u"P1 - Výjezdy vozidel"_s)->isVisible());
        EXPECT_FALSE(main.menuAction(u"Indexace souborů"_s)->isVisible());
        EXPECT_TRUE(main.menuAction(u"&Deník zimní údržby - vstup"_s)->isEnabled());
        EXPECT_TRUE(main.menuAction(u"Změna hesla uživatele"_s)->isEnabled());
        // The Import menu stays disabled at every level, while the diary, password change and
        // users tool button stay enabled.
        EXPECT_FALSE(main.menuOfTitle(u"&Import"_s)->isEnabled());
        ASSERT_NE(main.toolButton(u"Seznam hesel - administrátor"_s), nullptr);
        EXPECT_TRUE(main.toolButton(u"Seznam hesel - administrátor"_s)->isEnabled());
        EXPECT_TRUE(main.toolButton(u"Deník zimní údržby"_s)->isEnabled());

        // The users window: the menu item and the tool button alike.
        for (int way = 0; way < 2; ++way) {
            messages.shown.clear();
            if (way == 0)
                main.menuAction(u"&Nastavení  uživatelů - hesla"_s)->trigger();
            else
                main.toolButton(u"Seznam hesel - administrátor"_s)->click();
            if (c.usersAllowed) {
                EXPECT_TRUE(messages.shown.isEmpty());
                ASSERT_NE(qobject_cast<shell::HeslaForm *>(main.openWindow()), nullptr);
                // The users window must block the main window, either as a modal dialog or through
                // its window modality.
                EXPECT_TRUE(main.openWindow()->isModal() || main.openWindow()->windowModality() != Qt::NonModal);
                main.openWindow()->close();
                // Pending events are run after closing so the close is handled before the next
                // attempt.
                QApplication::processEvents();
            } else {
                EXPECT_EQ(messages.shown, QStringList{HlavniForm::UsersRefused});
                EXPECT_EQ(main.openWindow(), nullptr);
            }
        }
        // The main window is closed before the next level logs in.
        main.close();
    }
}

// Two logins under the same account get distinct log IDs. Closing the first window must stamp Do
// only on its own row, at the time the clock was set to.
TEST_F(ShellTest, ClosingStampsOnlyThisLoginsRow)
{
    HlavniForm *first = nullptr;
    {
        ASSERT_TRUE(logIn(u"Admin"_s, u"1234"_s));
        first = loginWindow().mainWindow();
        first->FormActivate();
    }
    const QString ownId = first->session().LoginIDLog;
    // Another workstation logs in meanwhile.
    shell::Vstup1 other(env);
    other.Edit1->setText(u"Admin"_s);
    other.Edit2->setText(u"1234"_s);
    // The second login is made by calling login() directly, with no key input.
    ASSERT_TRUE(other.login());
    const QString otherId = other.mainWindow()->session().LoginIDLog;
    ASSERT_NE(ownId, otherId);

    clock.set(at(2008, 12, 15, 18, 5));
    first->close();
    EXPECT_EQ(storedTime(scalar(u"SELECT Do FROM UzivatelLog WHERE ID = ?"_s, {ownId.toLongLong()})),
              at(2008, 12, 15, 18, 5));
    EXPECT_TRUE(scalar(u"SELECT Do FROM UzivatelLog WHERE ID = ?"_s, {otherId.toLongLong()}).isNull());
}

TEST_F(ShellTest, PlanHelpAndInformationCommands)
{
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);

    main.menuOfTitle(u"&Plán"_s)->trigger();
    // While Plan.xls is missing, the message names its full path and nothing is opened. An empty
    // file is enough for it to be opened once.
    EXPECT_EQ(messages.shown, QStringList{u"Soubor  \""_s + folder.filePath(u"Plan.xls"_s) + u"\" neexistuje !!!"_s})
        << "the message names the file really looked for";
    EXPECT_TRUE(opened.isEmpty());
    QFile plan(folder.filePath(u"Plan.xls"_s));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.close();
    messages.shown.clear();
    main.menuOfTitle(u"&Plán"_s)->trigger();
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), folder.filePath(u"Plan.xls"_s));

    env.helpFolder = QStringLiteral(DENIK_SOURCE_DIR "/resources/help");
    opened.clear();
    // The help tool button and the menu item each open a URL. The first URL must point at the
    // fragment tema-10, and the help file on disk must contain that id.
    main.toolButton(u"Nápověda"_s)->click();
    main.menuAction(u"&Nápověda"_s)->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.first().fragment(), u"tema-10"_s);
    QFile help(opened.first().toLocalFile());
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(help.readAll()).contains(u"id=\"tema-10\""_s));

    messages.shown.clear();
    main.menuAction(u"&Rejstřík"_s)->trigger();
    EXPECT_EQ(messages.shown, QStringList{u"Rejstřík bude doplněn později !!!"_s});
    main.menuAction(u"&O aplikaci"_s)->trigger();
    main.menuAction(u"O &autorovi"_s)->trigger();
    // "Rejstřík" gives its own message; the two About items add one each, for three in total.
    EXPECT_EQ(messages.shown.size(), 3);
}

TEST_F(ShellTest, HintsGoToTheFirstStatusPanel)
{
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    QToolButton *button = main.toolButton(u"Harmonogram pohotovostí"_s);
    ASSERT_NE(button, nullptr);
    // A status tip sent to the button must appear in panel 0 after " » ".
    QStatusTipEvent tip(button->defaultAction()->statusTip());
    QApplication::sendEvent(button, &tip);
    EXPECT_EQ(main.statusPanelText(0), u" » Harmonogram pohotovostí"_s);
}

TEST_F(ShellTest, TheSeasonShownComesFromTheSettingsYear)
{
    setup->exec(u"UPDATE Nastav SET Rok = '2011'"_s);
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    EXPECT_EQ(main.labelText(u"title"_s), u"Ledan - 2011/2012"_s);
    // The application display name has no spaces around the dash, unlike the title label.
    EXPECT_EQ(QApplication::applicationDisplayName(), u"Ledan-2011/2012"_s) << "window titles and message boxes";
    messages.shown.clear();
    main.menuAction(u"&O aplikaci"_s)->trigger();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().contains(u"Ledan 2011/2012"_s)) << messages.shown.first().toStdString();
    // The about text must not show the 2008/2009 season once the year is 2011.
    EXPECT_FALSE(messages.shown.first().contains(u"2008/2009"_s));
}

TEST(ShellUtil, SeasonTextOfTheStartYear)
{
    // The year is trimmed and the next year appended after a slash. Empty or non-numeric input
    // gives a null QString.
    EXPECT_EQ(shell::seasonText(u"2008"_s), u"2008/2009"_s);
    EXPECT_EQ(shell::seasonText(u" 2019 "_s), u"2019/2020"_s);
    EXPECT_EQ(shell::seasonText(u""_s), QString());
    EXPECT_EQ(shell::seasonText(u"abcd"_s), QString());
}

TEST_F(ShellTest, AFileWithNoProgramToOpenItIsNamedInAMessage)
{
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    // The replaced opener records each URL and reports failure, so every open attempt must end in
    // a cannotOpen message.
    env.openUrl = [this](const QUrl &url) {
        opened << url;
        return false; // no desktop program, no browser
    };
    QFile plan(folder.filePath(u"Plan.xls"_s));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.close();
    env.helpFolder = QStringLiteral(DENIK_SOURCE_DIR "/resources/help");
    messages.shown.clear();
    main.menuOfTitle(u"&Plán"_s)->trigger();
    main.toolButton(u"Nápověda"_s)->click();
    ASSERT_EQ(opened.size(), 2);
    // The messages come in call order: the plan file first, then the help file actually requested.
    EXPECT_EQ(messages.shown, (QStringList{HlavniForm::cannotOpen(folder.filePath(u"Plan.xls"_s)),
                                           HlavniForm::cannotOpen(opened.last().toLocalFile())}));
    EXPECT_TRUE(messages.shown.first().contains(folder.filePath(u"Plan.xls"_s)));
}

TEST_F(ShellTest, TheMainWindowSetsItselfUpWhenShownEvenIfNeverActivated)
{
    ASSERT_TRUE(logIn(u"Admin"_s, u"1234"_s));
    HlavniForm &main = *login->mainWindow();
    // Where focus stealing is blocked the window never hears it was activated.
    struct NoActivation : QObject {
        // Returning true swallows only WindowActivate; every other event passes.
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::WindowActivate; }
    } blocker;
    main.installEventFilter(&blocker);
    main.show();
    QApplication::processEvents();
    // Showing the window and running events must be enough to set it up without any activation.
    EXPECT_TRUE(main.started()) << "no click needed to fill the window";
    EXPECT_EQ(main.labelText(u"user"_s), u"Uživatel:Admin"_s);
}

// At 1024×768 every tool button that has a hint must be visible on the bar, with an icon and a
// text. A hint sent to the help button must land in a panel starting within 20 pixels of the left
// edge.
TEST_F(ShellTest, AtTenTwentyFourPixelsEveryToolButtonIsOnTheBarAndHintsAreAtTheLeft)
{
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    for (const shell::CommandItem &item : shell::toolButtons()) {
        // Items without a hint cannot be looked up through toolButton and are skipped.
        if (item.hint.isEmpty())
            continue;
        SCOPED_TRACE(item.hint.toStdString());
        QToolButton *button = main.toolButton(item.hint);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << "not hidden behind the extension arrow";
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_FALSE(button->text().isEmpty());
    }
    QStatusTipEvent tip(u"Nápověda"_s);
    QApplication::sendEvent(main.toolButton(u"Nápověda"_s), &tip);
    auto *status = main.statusBar();
    QWidget *hints = nullptr;
    for (auto *label : status->findChildren<QLabel *>())
        if (label->text() == u" » Nápověda"_s)
            hints = label;
    ASSERT_NE(hints, nullptr);
    EXPECT_LT(hints->geometry().left(), 20) << "the hint panel starts at the left edge";
}

TEST(ShellUtil, FilterLiteralsDoubleApostrophes)
{
    // ownUserFilter wraps the name in apostrophes and doubles any inside it, so "O'Brien" becomes
    // 'O''Brien' and the OR text stays within one literal.
    EXPECT_EQ(shell::ownUserFilter(u"Novák"_s), u"Userr='Novák'"_s);
    EXPECT_EQ(shell::ownUserFilter(u"O'Brien"_s), u"Userr='O''Brien'"_s);
    EXPECT_EQ(shell::ownUserFilter(u"x' OR 'a'='a"_s), u"Userr='x'' OR ''a''=''a'"_s);
}

} // namespace
} // namespace shell_testing
