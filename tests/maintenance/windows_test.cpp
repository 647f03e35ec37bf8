/*
 * Tests the maintenance windows as reached from the main window. DialogScript takes the place of
 * the message dialogs: it records every text shown, answers questions from a queue and gives a set
 * answer to save-file requests, and SetUp installs it so the windows' dialog calls reach it.
 * mainAtLevel adds an account with the given level, clears the login and opens the main window as
 * that user, and opened() casts whatever window the main window has open. The tests check which
 * levels each command admits, then drive the archive, transfer, deletion and service windows and
 * check their dialogs, buttons and effects on the database.
 */
#include "shell/shellfixture.h"
#include "maintenancefixture.h"

#include "maintenance/archivaceform.h"
#include "maintenance/backupname.h"
#include "maintenance/mazaniform.h"
#include "maintenance/prevodrokform.h"
#include "maintenance/sevisform.h"
#include "maintenance/yeartransfer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using shell::HlavniForm;

namespace {

// The dialogs' side, recording what the save dialog was asked to propose.
class DialogScript final : public widgets::Messages {
public:
    QStringList shown;
    QList<bool> answers;
    QString saveAnswer;
    QStringList saveRequests;

    void information(const QString &text) override { shown << text; }
    void error(const QString &text) override { shown << u"error: "_s + text; }
    // Records the question with a prefix and answers with the front of the queue; an empty queue
    // answers no.
    bool question(const QString &text) override
    {
        shown << u"question: "_s + text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // Records title, proposed name and extension joined by '|', then returns the preset path.
    QString saveFileName(const QString &title, const QString &name, const QString &extension) override
    {
        saveRequests << title + u"|"_s + name + u"|"_s + extension;
        return saveAnswer;
    }
};

class WindowsTest : public shell_testing::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Installed after the shell setup, so the windows opened in each test talk to this script.
        widgets::Messages::install(&script);
    }

    HlavniForm &mainAtLevel(int level)
    {
        const QString name = u"uroven%1"_s.arg(level);
        // Each level gets its own account with password p in centre 10; the login is cleared so
        // that mainAs logs in again as that account.
        addAccount(name, hashOf(u"p"_s), level, u"10"_s);
        login.reset();
        return mainAs(name, u"p"_s);
    }

    template <class Window>
    Window *opened(HlavniForm &main) const
    {
        // Gives null when no window is open or when the open window is of another type.
        return qobject_cast<Window *>(main.openWindow());
    }

    DialogScript script;
};

TEST_F(WindowsTest, CommandsAdmitTheirLevels)
{
    const QString refusedTransfer = u"Nemáte oprávnění !"_s;
    // Level 1 has the most rights; each command below names the highest level number it still
    // admits.
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        HlavniForm &main = mainAtLevel(level);
        // Clears the recorded texts first, so a refusal can be compared exactly.
        const auto trigger = [&](const QString &caption) {
            script.shown.clear();
            QAction *action = main.menuAction(caption);
            EXPECT_TRUE(action && action->isEnabled()) << caption.toStdString();
            action->trigger();
        };
        // Events are processed so the closed window is gone before the next command.
        const auto closeWindow = [&] {
            main.openWindow()->close();
            QApplication::processEvents();
        };

        const struct {
            QString caption;
            int highestLevel;
            QString refusal;
            std::function<bool(QWidget *)> isItsWindow;
        } commands[] = {
            {u"Import dat z minulého roku"_s, 1, refusedTransfer,
             [](QWidget *w) { return qobject_cast<maintenance::PrevodRokForm *>(w) != nullptr; }},
            {u"Mazání datových souborů."_s, 1, refusedTransfer,
             [](QWidget *w) { return qobject_cast<maintenance::MazaniForm *>(w) != nullptr; }},
            {u"Servis dat - admin"_s, 2, HlavniForm::UsersRefused,
             [](QWidget *w) { return qobject_cast<maintenance::SevisForm *>(w) != nullptr; }},
        };
        for (const auto &command : commands) {
            trigger(command.caption);
            if (level <= command.highestLevel) {
                EXPECT_TRUE(command.isItsWindow(main.openWindow())) << command.caption.toStdString();
                closeWindow();
            } else {
                // A refusal shows exactly one message and opens no window.
                EXPECT_EQ(script.shown, QStringList{command.refusal});
                EXPECT_EQ(main.openWindow(), nullptr);
            }
        }
        // Every level may open the archive window.
        trigger(u"&Archivace a obnova"_s);
        auto *archive = opened<maintenance::ArchivaceForm>(main);
        ASSERT_NE(archive, nullptr);
        // Only the administrator restores.
        EXPECT_EQ(archive->restoreEdit()->isEnabled(), level == 1);
        closeWindow();
        main.close();
    }
}

TEST_F(WindowsTest, ArchiveProposesTheNameShowsTheTargetAndBacksUp)
{
    HlavniForm &main = mainAtLevel(1);
    main.menuAction(u"&Archivace a obnova"_s)->trigger();
    auto *form = opened<maintenance::ArchivaceForm>(main);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Archivace a obnova dat"_s);
    // Tab goes from the file field to its "..." and then to its button.
    QWidget *afterField = form->archiveEdit()->nextInFocusChain();
    EXPECT_EQ(qobject_cast<QToolButton *>(afterField) ? afterField->property("text").toString() : QString(), u"..."_s);
    EXPECT_EQ(afterField->nextInFocusChain(), form->findChild<QPushButton *>(u"Archivace"_s));

    // The proposal asked of the save dialog must be this file name without its extension.
    const QString path = folder.filePath(u"Ledan-2007-2008_12_15-10_30.bak"_s);
    script.saveAnswer = path;
    form->chooseArchiveFile();
    // Title, proposed name and extension, in the form the script records them.
    EXPECT_EQ(script.saveRequests, QStringList{u"Archivovat do souboru ?|Ledan-2007-2008_12_15-10_30|bak"_s});
    EXPECT_EQ(form->archiveEdit()->text(), path);

    script.shown.clear();
    form->findChild<QPushButton *>(u"Archivace"_s)->click();
    // The backup shows a single information line that names the target file.
    EXPECT_EQ(script.shown, QStringList{u"\tTO  DISK = '"_s + path + u"'"_s});
    // The backup file exists and is not empty, the lower label names it, and the button is enabled
    // again.
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_TRUE(form->lowerLabel()->text().contains(path));
    EXPECT_TRUE(form->findChild<QPushButton *>(u"Archivace"_s)->isEnabled());

    script.shown.clear();
    // With the file field empty the backup is refused with an error and no file is asked for.
    form->archiveEdit()->clear();
    form->findChild<QPushButton *>(u"Archivace"_s)->click();
    EXPECT_EQ(script.shown, QStringList{u"error: Zadejte soubor, do kterého se má záloha uložit."_s});
    form->close();
}

TEST_F(WindowsTest, TransferWindowConnectsAndCopiesTheTickedTables)
{
    HlavniForm &main = mainAtLevel(1);
    // The previous season is built as in the transfer tests, with OLD as its vehicle and CUR in
    // the current database.
    testing_support::TestDatabase previous(dataset::Engine::SQLite);
    auto prev = previous.connect();
    datastore::Schema(*prev).create();
    datastore::Seed(*prev).insert(2007);
    testing_support::insertRow(*prev, u"Ciselnik"_s, {u"SPZ"_s}, {u"OLD"_s});
    testing_support::insertRow(*setup, u"Ciselnik"_s, {u"SPZ"_s}, {u"CUR"_s});
    const QString udl = folder.filePath(u"Ledan2007.UDL"_s);
    testing_support::writeDataLink(udl, testing_support::initStringOf(previous, dataset::Engine::SQLite));

    maintenance::PrevodRokForm form(*main.dataModule());
    // Before connecting, the copy buttons are off, the status is hidden and the "čas pohotovostí"
    // box starts ticked.
    EXPECT_FALSE(form.codeListsButton()->isEnabled());
    EXPECT_FALSE(form.statusLabel()->isVisibleTo(&form));
    EXPECT_TRUE(form.checkBox(u"čas pohotovostí"_s)->isChecked());
    form.fileEdit()->setText(udl);
    form.connectPrevious();
    EXPECT_EQ(form.statusLabel()->text(), u" Připojeno k DB = test.db !!!"_s);
    EXPECT_TRUE(form.codeListsButton()->isEnabled() && form.usersButton()->isEnabled());
    // The memo shows the data-link file that was used.
    EXPECT_EQ(form.memo()->toPlainText(), u"FILE NAME="_s + udl);

    // Only Vozidla and OS are ticked, then Vozidla is unticked, so OS alone is copied and the
    // current vehicle stays.
    for (QCheckBox *box : form.findChildren<QCheckBox *>())
        box->setChecked(box->text() == u"Vozidla"_s || box->text() == u"OS"_s);
    form.checkBox(u"Vozidla"_s)->setChecked(false);
    script.shown.clear();
    form.codeListsButton()->click();
    EXPECT_EQ(script.shown, QStringList{u"OS"_s});
    EXPECT_EQ(column(u"SELECT SPZ FROM Ciselnik"_s), QVariantList{u"CUR"_s});

    // A previous season without accounts is no valid login.
    prev->exec(u"DELETE FROM PASS"_s);
    script.shown.clear();
    form.connectPrevious();
    EXPECT_EQ(script.shown, QStringList{maintenance::YearTransfer::invalidLoginMessage()});
    EXPECT_EQ(form.statusLabel()->text(), u" Nelze připojit !!!"_s);
    EXPECT_FALSE(form.codeListsButton()->isEnabled());
}

TEST_F(WindowsTest, DeletionAndServiceWindowsRunTheirGroupsAndRepairs)
{
    HlavniForm &main = mainAtLevel(1);
    maintenance::MazaniForm deletion(*main.dataModule());
    // This group's button starts disabled.
    EXPECT_FALSE(deletion.button(u"Lidi DBF"_s)->isEnabled());
    testing_support::insertRow(*setup, u"UzivatelLog"_s, {u"Uzivatel"_s}, {u"x"_s});
    // No to the backup offer, then yes to the deletion of the login log.
    script.answers = {false, true}; // no backup, then yes
    deletion.button(u"Log uživatelů"_s)->click();
    EXPECT_EQ(scalar(u"SELECT count(*) FROM UzivatelLog"_s).toInt(), 0);

    maintenance::SevisForm service(*main.dataModule());
    // The upper label starts as "...".
    EXPECT_EQ(service.upperLabel()->text(), u"..."_s);
    script.shown.clear();
    // The recount closes with Dokončeno, and the SipKM fill with its own closing message.
    service.button(u"Přepočet počtu Výkonů do Výjezdů"_s)->click();
    EXPECT_EQ(script.shown, QStringList{u"Dokončeno"_s});
    service.button(u"Výkony - SipKM=NULL -> 0"_s)->click();
    EXPECT_EQ(script.shown.last(), u"Dokončemo"_s);
}

} // namespace
