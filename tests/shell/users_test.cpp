// The users window, the password change and the login overview.
#include "shellfixture.h"

#include "shell/heslaform.h"
#include "shell/hesloformzme.h"
#include "shell/passworddelegate.h"
#include "shell/uzivatelform.h"
#include "widgets/datagrid.h"
#include "widgets/gridmodel.h"
#include "widgets/gridview.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell_testing {
namespace {

using shell::HeslaForm;
using shell::HesloZMEForm;
using shell::HlavniForm;

class UsersTest : public ShellTest {
protected:
    // The users window the command opened; null when none opened.
    HeslaForm *openUsers(HlavniForm &main)
    {
        main.run(shell::Command::Users);
        return qobject_cast<HeslaForm *>(main.openWindow());
    }
};

TEST_F(UsersTest, PasswordColumnSetsAHashAndNeverShowsOne)
{
    // A level-3 account with a known hash gives a row to edit, whose stored value can then be
    // compared.
    const qlonglong id = addAccount(u"Pepa"_s, hashOf(u"staré"_s), 3, u"10"_s);
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    HeslaForm *opened = openUsers(main);
    ASSERT_NE(opened, nullptr);
    HeslaForm &form = *opened;
    dataset::Dataset &pass = *main.dataModule()->PASSTable;
    // Locate makes this account's row the current one, so the grid's current index points at it.
    ASSERT_TRUE(pass.locate(u"ID"_s, id));

    widgets::GridView &view = form.grid()->view();
    // Column 2 of the grid has the password delegate.
    auto *delegate = qobject_cast<shell::PasswordDelegate *>(view.itemDelegateForColumn(2));
    ASSERT_NE(delegate, nullptr);
    const QModelIndex cell = view.currentIndex().siblingAtColumn(2);
    ASSERT_TRUE(cell.isValid());
    const QString shownBefore = delegate->displayText(cell.data(Qt::DisplayRole), QLocale());
    // The cell displays the fixed mask, not the stored hash.
    EXPECT_EQ(shownBefore, shell::PasswordDelegate::Mask);

    // The editor starts empty (no hash to see), the typed password is stored hashed.
    QWidget *editor = delegate->createEditor(view.viewport(), QStyleOptionViewItem(), cell);
    delegate->setEditorData(editor, cell);
    auto *line = qobject_cast<QLineEdit *>(editor);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    // The password mixes an apostrophe with non-ASCII letters, and the stored hash must verify
    // against exactly this text.
    line->setText(u"Nové'heslo ž"_s);
    delegate->setModelData(editor, view.model(), cell);
    delete editor;
    // Posting the dataset lets the query below read the new value from the database.
    pass.post();

    const QString stored = scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString();
    EXPECT_TRUE(datastore::PasswordHash::isHash(stored));
    EXPECT_TRUE(datastore::PasswordHash::verify(stored, u"Nové'heslo ž"_s));
    EXPECT_EQ(delegate->displayText(view.currentIndex().siblingAtColumn(2).data(), QLocale()),
              shell::PasswordDelegate::Mask);

    // An empty entry keeps the password.
    editor = delegate->createEditor(view.viewport(), QStyleOptionViewItem(), cell);
    delegate->setModelData(editor, view.model(), cell);
    delete editor;
    // checkBrowseMode ends any edit that the empty write may have started, so the query then reads
    // what is stored.
    pass.checkBrowseMode();
    EXPECT_EQ(scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString(), stored);
    form.close();
}

TEST_F(UsersTest, NewAccountGetsItsDefaultsAndLogsInWithTheDefaultPassword)
{
    // The creator has level 2 and centre 21. The new row is expected to take centre 21, while its
    // level is 3.
    addAccount(u"Správce"_s, hashOf(u"s"_s), 2, u"21"_s);
    HlavniForm &main = mainAs(u"Správce"_s, u"s"_s);
    HeslaForm *opened = openUsers(main);
    ASSERT_NE(opened, nullptr);
    HeslaForm &form = *opened;
    dataset::Dataset &pass = *main.dataModule()->PASSTable;
    // Only the name is set. Every other value checked below comes from defaults the dataset fills
    // in when the row is appended or posted.
    pass.append();
    pass.fieldByName(u"userr"_s).setValue(u"Nováček"_s);
    pass.post();
    form.close();

    const qlonglong id = scalar(u"SELECT ID FROM PASS WHERE userr = ?"_s, {u"Nováček"_s}).toLongLong();
    EXPECT_EQ(scalar(u"SELECT kod FROM PASS WHERE ID = ?"_s, {id}).toInt(), 3);
    EXPECT_EQ(scalar(u"SELECT DS FROM PASS WHERE ID = ?"_s, {id}).toString(), u"21"_s);
    EXPECT_TRUE(scalar(u"SELECT JenDS FROM PASS WHERE ID = ?"_s, {id}).toBool());
    EXPECT_TRUE(scalar(u"SELECT DSXB FROM PASS WHERE ID = ?"_s, {id}).toBool());
    EXPECT_FALSE(scalar(u"SELECT OBB FROM PASS WHERE ID = ?"_s, {id}).toBool());
    // Od is the fixed clock's day at midnight, without its 10:30 time.
    EXPECT_EQ(storedTime(scalar(u"SELECT Od FROM PASS WHERE ID = ?"_s, {id})), at(2008, 12, 15));
    const QString stored = scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString();
    EXPECT_TRUE(datastore::PasswordHash::isHash(stored));

    // A second login window on the same environment shows that the seed's default password opens
    // the new account.
    shell::Vstup1 second(env);
    second.Edit1->setText(u"Nováček"_s);
    second.Edit2->setText(QLatin1String(datastore::Seed::DefaultPassword));
    ASSERT_TRUE(second.login());
    // The session keeps the level and the centre as strings.
    EXPECT_EQ(second.mainWindow()->session().LoginKod, u"3"_s);
    EXPECT_EQ(second.mainWindow()->session().LoginDS, u"21"_s);
    EXPECT_TRUE(second.mainWindow()->session().LoginJenDS);
}

// NOVÁKOVÁ is added first and, ignoring case, begins with Novák. On closing, the session therefore
// takes that row's centre 22 and level 2 instead of Novák's own 10 and 1.
TEST_F(UsersTest, ClosingTakesTheOwnRowByPrefixIgnoringCase)
{
    addAccount(u"NOVÁKOVÁ"_s, hashOf(u"x"_s), 2, u"22"_s);
    addAccount(u"Novák"_s, hashOf(u"n"_s), 1, u"10"_s);
    HlavniForm &main = mainAs(u"Novák"_s, u"n"_s);
    ASSERT_EQ(main.session().LoginKod, u"1"_s);
    HeslaForm *opened = openUsers(main);
    ASSERT_NE(opened, nullptr);
    HeslaForm &form = *opened;
    messages.shown.clear();
    form.close();
    // The first row in the table's order whose name begins with LoginUser.
    EXPECT_EQ(messages.shown, QStringList{u"Změna přihlášeného uživatele Novák - "_s});
    EXPECT_EQ(main.session().LoginDS, u"22"_s);
    EXPECT_EQ(main.session().LoginKod, u"2"_s);
}

TEST_F(UsersTest, PendingEditIsPostedOnClosingWithTheRestartNote)
{
    const qlonglong id = addAccount(u"Zdeněk"_s, hashOf(u"x"_s), 3, u"10"_s);
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    HeslaForm *opened = openUsers(main);
    ASSERT_NE(opened, nullptr);
    HeslaForm &form = *opened;
    dataset::Dataset &pass = *main.dataModule()->PASSTable;
    ASSERT_TRUE(pass.locate(u"ID"_s, id));
    // The level change stays pending in the dataset until the window is closed.
    pass.edit();
    pass.fieldByName(u"kod"_s).setValue(4);
    messages.shown.clear();
    form.close();
    ASSERT_FALSE(messages.shown.isEmpty());
    // The restart note is the first box, and the pending edit is in the table after closing.
    EXPECT_EQ(messages.shown.first(), HeslaForm::RestartNote);
    EXPECT_EQ(scalar(u"SELECT kod FROM PASS WHERE ID = ?"_s, {id}).toInt(), 4);
    // Another user's change does not touch the running login.
    EXPECT_EQ(main.session().LoginKod, u"1"_s);
}

TEST_F(UsersTest, PasswordChangeChecksTheOldPasswordAndTheConfirmation)
{
    const qlonglong id = addAccount(u"Hana"_s, hashOf(u"staré"_s), 3, u"10"_s);
    HlavniForm &main = mainAs(u"Hana"_s, u"staré"_s);
    const QString before = scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString();

    // A wrong old password and an empty one give the same message. The confirmation is compared
    // with case, so nové and Nové do not match.
    const struct {
        const char *oldPassword, *newPassword, *confirmation, *message;
        bool changed;
    } cases[] = {
        {"špatné", "nové", "nové", "Zadali jste nesprávné původní heslo !", false},
        {"", "nové", "nové", "Zadali jste nesprávné původní heslo !", false},
        {"staré", "nové", "Nové", "Nové heslo není shodné s potvrzením !", false},
        {"staré", "nové'ž", "nové'ž", "Heslo bylo změno !", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        main.run(shell::Command::PasswordChange);
        auto *form = qobject_cast<HesloZMEForm *>(main.openWindow());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->UserLabel->text(), u"Uživatel: Hana"_s);
        form->OldPassword->setText(QString::fromUtf8(c.oldPassword));
        form->NewPassword->setText(QString::fromUtf8(c.newPassword));
        form->Confirmation->setText(QString::fromUtf8(c.confirmation));
        messages.shown.clear();
        form->ChangeButton->click();
        QApplication::processEvents();
        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.message)});
        const QString stored = scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString();
        if (c.changed) {
            EXPECT_TRUE(datastore::PasswordHash::verify(stored, QString::fromUtf8(c.newPassword)));
            EXPECT_TRUE(datastore::PasswordHash::isHash(stored));
            // A successful change closes the window. After a failure the window stays open and is
            // closed by hand before the next case.
            EXPECT_EQ(main.openWindow(), nullptr);
        } else {
            EXPECT_EQ(stored, before);
            ASSERT_NE(main.openWindow(), nullptr);
            main.openWindow()->close();
            QApplication::processEvents();
        }
    }
}

TEST_F(UsersTest, LoginOverviewShowsTheLogReadOnlyAndClosesItsTable)
{
    HlavniForm &main = mainAs(u"Admin"_s, u"1234"_s);
    main.run(shell::Command::LoginOverview);
    auto *form = qobject_cast<shell::UzivatelForm *>(main.openWindow());
    ASSERT_NE(form, nullptr);
    dataset::Dataset &log = *main.dataModule()->LOGTable;
    EXPECT_TRUE(log.isActive());
    // The single log row comes from the Admin login at the start of this test.
    EXPECT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.fieldByName(u"Uzivatel"_s).asString(), u"Admin"_s);
    EXPECT_TRUE(form->grid()->isReadOnly());
    form->close();
    // Closing the overview deactivates the log table.
    EXPECT_FALSE(log.isActive());
}

} // namespace
} // namespace shell_testing
