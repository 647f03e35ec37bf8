// The login window: the check against PASS, its stamps, the marks, the
// offered name, the missing data-link file.
#include "shellfixture.h"

#include "datastore/login.h"
#include "datastore/session.h"

#include <QLabel>
#include <QStatusBar>

namespace shell_testing {
namespace {

using shell::Vstup1;

// The five inputs cover a wrong password, an empty password, the wrong letter case, quoted
// SQL-like text and an unknown name. Every one must fail the same way, and after all of them no
// log row and no PASS stamp may exist.
TEST_F(ShellTest, WrongLoginShowsMessageAndMarksAndWritesNothing)
{
    const struct {
        const char *name;
        const char *password;
    } cases[] = {
        {"Admin", "12345"},
        {"Admin", ""},
        {"admin", "1234"},        // names compare exactly
        {"Admin' OR '1'='1", "x' OR '1'='1"},
        {"Nikdo", "1234"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is cleared for each case so that exactly one WrongLogin text is expected
        // per attempt.
        messages.shown.clear();
        EXPECT_FALSE(logIn(QString::fromUtf8(c.name), QString::fromUtf8(c.password)));
        EXPECT_EQ(messages.shown, QStringList{datastore::Login::WrongLogin});
        EXPECT_TRUE(loginWindow().markShown(Vstup1::Mark::WrongName));
        EXPECT_TRUE(loginWindow().markShown(Vstup1::Mark::WrongPassword));
        EXPECT_EQ(loginWindow().markText(Vstup1::Mark::WrongName), u"Neplatné vstupní údaje"_s);
        EXPECT_EQ(loginWindow().markText(Vstup1::Mark::WrongPassword), u"Neplatné heslo nebo jméno uživatele"_s);
        // The old password stays in the field, focused and fully selected, so that typing the new
        // one replaces it.
        EXPECT_EQ(loginWindow().Edit2->text(), QString::fromUtf8(c.password)); // the password stays
        EXPECT_EQ(loginWindow().focusWidget(), loginWindow().Edit2) << "the password is typed again";
        EXPECT_EQ(loginWindow().Edit2->selectedText(), QString::fromUtf8(c.password)) << "over the old one";
        // No main window may be created for a failed login.
        EXPECT_EQ(loginWindow().mainWindow(), nullptr);
    }
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM UzivatelLog"_s).toInt(), 0);
    EXPECT_TRUE(scalar(u"SELECT PCName FROM PASS WHERE userr = 'Admin'"_s).isNull());
    EXPECT_TRUE(scalar(u"SELECT PCCAS FROM PASS WHERE userr = 'Admin'"_s).isNull());
}

// The accounts test apostrophes, diacritics, level 12 and a password that reads like SQL.
// login.reset() gives each case a fresh login window. Each success must stamp the PASS row with
// the PC user and the clock time, and must add an open UzivatelLog row with Do left null.
TEST_F(ShellTest, RightLoginStampsTheAccountAndAppendsTheLogRow)
{
    const struct {
        const char *name;
        const char *password;
        int level;
        const char *centre;
        const char *loginKod;
    } cases[] = {
        {"O'Brien", "it's", 2, "21", "2"},
        {"Řehoř Žák", "příliš žluťoučký", 3, "11", "3"},
        {"Dvanáctka", "1234", 12, "10", "1"},
        {"Jen'prohlížení", "'; DROP TABLE PASS; --", 4, "12", "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // addAccount stores the hash of the password, and the login is then made with the plain
        // text.
        const qlonglong id = addAccount(name, hashOf(QString::fromUtf8(c.password)), c.level, QString::fromUtf8(c.centre));
        login.reset();
        messages.shown.clear();
        ASSERT_TRUE(logIn(name, QString::fromUtf8(c.password))) << messages.shown.join(u" | "_s).toStdString();
        EXPECT_TRUE(messages.shown.isEmpty());

        EXPECT_EQ(scalar(u"SELECT PCName FROM PASS WHERE ID = ?"_s, {id}).toString(), u"pcuser"_s);
        EXPECT_EQ(storedTime(scalar(u"SELECT PCCAS FROM PASS WHERE ID = ?"_s, {id})), clock.now());
        // The highest log ID is taken to be the row of this login.
        const qlonglong logId = scalar(u"SELECT MAX(ID) FROM UzivatelLog"_s).toLongLong();
        EXPECT_EQ(scalar(u"SELECT Uzivatel FROM UzivatelLog WHERE ID = ?"_s, {logId}).toString(), name);
        EXPECT_EQ(storedTime(scalar(u"SELECT Od FROM UzivatelLog WHERE ID = ?"_s, {logId})), clock.now());
        EXPECT_TRUE(scalar(u"SELECT Do FROM UzivatelLog WHERE ID = ?"_s, {logId}).isNull());
        // Kod follows the level for 2, 3 and 4, but level 12 must give "1".
        EXPECT_EQ(scalar(u"SELECT Kod FROM UzivatelLog WHERE ID = ?"_s, {logId}).toString(),
                  QString::fromUtf8(c.loginKod));

        const datastore::Session &s = loginWindow().mainWindow()->session();
        EXPECT_EQ(s.LoginUser, name);
        EXPECT_EQ(s.LoginDS, QString::fromUtf8(c.centre));
        EXPECT_EQ(s.LoginKod, QString::fromUtf8(c.loginKod));
        // LoginIDLog holds the log row's ID as text.
        EXPECT_EQ(s.LoginIDLog, QString::number(logId));
        EXPECT_FALSE(s.LoginJenDS);
    }
    // Five rows are the fixture's one account plus the four added here, so any row dropped or
    // deleted by an input would change the count.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PASS"_s).toInt(), 5); // nothing dropped by any input
}

// With two identical name and hash rows, the first one added (centre 11) wins and the second row
// is never stamped.
TEST_F(ShellTest, TwoAccountsWithTheSameNameAndPasswordUseTheFirst)
{
    addAccount(u"Dvojče"_s, hashOf(u"heslo"_s), 3, u"11"_s);
    const qlonglong second = addAccount(u"Dvojče"_s, hashOf(u"heslo"_s), 2, u"22"_s);
    ASSERT_TRUE(logIn(u"Dvojče"_s, u"heslo"_s));
    EXPECT_EQ(loginWindow().mainWindow()->session().LoginDS, u"11"_s);
    EXPECT_TRUE(scalar(u"SELECT PCName FROM PASS WHERE ID = ?"_s, {second}).isNull());
}

// The password is stored unhashed. A wrong one must leave it untouched, and the right one must log
// in and replace it with a hash that verifies.
TEST_F(ShellTest, LegacyPlainPasswordIsAcceptedOnceAndReplacedByItsHash)
{
    const qlonglong id = addAccount(u"Starý"_s, u"tajne"_s, 3, u"10"_s);
    EXPECT_FALSE(logIn(u"Starý"_s, u"tajne2"_s));
    EXPECT_EQ(scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString(), u"tajne"_s);

    ASSERT_TRUE(logIn(u"Starý"_s, u"tajne"_s));
    const QString stored = scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString();
    EXPECT_TRUE(datastore::PasswordHash::isHash(stored));
    EXPECT_TRUE(datastore::PasswordHash::verify(stored, u"tajne"_s));

    // A second login against the hash must succeed and leave the stored value as it is, so the
    // password is not hashed again.
    login.reset();
    EXPECT_TRUE(logIn(u"Starý"_s, u"tajne"_s));
    EXPECT_EQ(scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString(), stored);
}

TEST_F(ShellTest, OffersTheNameOfTheLastLoginUnderTheSamePcUser)
{
    // pcuser has logins at 6:00 and 22:00 on the same day, so "Noční" is its latest. The later
    // logins belong to other PC users and must not be offered.
    addAccount(u"Ranní"_s, hashOf(u"a"_s), 3, u"10"_s, u"pcuser"_s, at(2008, 12, 14, 6));
    addAccount(u"Noční"_s, hashOf(u"a"_s), 3, u"10"_s, u"pcuser"_s, at(2008, 12, 14, 22));
    addAccount(u"Jiný PC"_s, hashOf(u"a"_s), 3, u"10"_s, u"jiny"_s, at(2008, 12, 15, 8));
    addAccount(u"O'Neill"_s, hashOf(u"a"_s), 3, u"10"_s, u"o'neill"_s, at(2008, 12, 15, 9));
    setup->exec(u"UPDATE Nastav SET Rok = '2011'"_s);

    Vstup1 &w = loginWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.Edit1->text(), u"Noční"_s);
    // The season in the title is the one the database keeps.
    QStringList titles;
    for (const QLabel *label : w.findChildren<QLabel *>())
        if (label->text().startsWith(u"Ledan - "_s))
            titles << label->text();
    EXPECT_EQ(titles, QStringList{u"Ledan - 2011/2012"_s});
    // With a name already offered, focus starts in the password field.
    EXPECT_EQ(QApplication::focusWidget(), w.Edit2);
    EXPECT_EQ(w.infoText(0), u"IP: 10.0.0.7"_s);
    EXPECT_EQ(w.infoText(1), u"PC: DISPECINK"_s);
    EXPECT_EQ(w.infoText(2), u"Uzivatel: pcuser"_s);
    QStringList shown;
    for (const QLabel *label : w.findChildren<QLabel *>())
        if (label->text().contains(u"IP"_s) || label->text().contains(u"PC"_s))
            shown << label->text();
    // Exactly one label may contain "IP:" and one "PC:", so no caption is shown twice.
    EXPECT_EQ(shown.filter(u"IP:"_s).size(), 1) << "one caption per line: " << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(shown.filter(u"PC:"_s).size(), 1) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(w.stateText(), u"Spojeno"_s);
    // Status panel 3 shows the executable path with one leading space.
    EXPECT_EQ(w.statusPanelText(3), u" "_s + env.executablePath);
    // The status bar's panels start at its left edge, the hint panel first.
    auto *bar = w.findChild<QStatusBar *>();
    ASSERT_NE(bar, nullptr);
    QList<int> lefts;
    for (const QString &text : {u"Nápověda"_s, w.statusPanelText(3)})
        for (const QLabel *label : bar->findChildren<QLabel *>())
            if (label->text() == text)
                lefts << label->geometry().left();
    ASSERT_EQ(lefts.size(), 2);
    // The hint panel must start within 20 pixels of the bar's left edge and lie left of the path
    // panel.
    EXPECT_LT(lefts[0], 20) << "hint panel at the left, bar width " << bar->width();
    EXPECT_LT(lefts[0], lefts[1]);

    // A PC user name with an apostrophe is a literal of the filter too.
    login.reset();
    // Set after login.reset() and before loginWindow(), so the rebuilt window looks up the last
    // login of "o'neill".
    facts.userName = u"o'neill"_s;
    Vstup1 &again = loginWindow();
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    EXPECT_EQ(again.Edit1->text(), u"O'Neill"_s);
}

// Return in the name field only moves focus on. Return in the password field logs in, hides the
// login window and shows the main window. Closing the main window must not bring the login window
// back.
TEST_F(ShellTest, EnterMovesOnAndInThePasswordFieldLogsIn)
{
    Vstup1 &w = loginWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Edit1->setFocus();
    QTest::keyClicks(w.Edit1, u"Admin"_s);
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Edit2);
    QTest::keyClicks(w.Edit2, u"1234"_s);
    QTest::keyClick(w.Edit2, Qt::Key_Return);
    ASSERT_NE(w.mainWindow(), nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.mainWindow()->isVisible());
    w.mainWindow()->close();
    EXPECT_FALSE(w.isVisible());
}

// The NameMissing mark appears only once focus leaves an empty name field, and it is withdrawn
// when focus returns.
TEST_F(ShellTest, NameMissingMarkFollowsTheFocusOfTheNameField)
{
    Vstup1 &w = loginWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Edit1->clear();
    w.Edit1->setFocus();
    EXPECT_FALSE(w.markShown(Vstup1::Mark::NameMissing));
    w.Edit2->setFocus();
    EXPECT_TRUE(w.markShown(Vstup1::Mark::NameMissing));
    EXPECT_EQ(w.markText(Vstup1::Mark::NameMissing), u"Zadejte jméno uživatele"_s);
    w.Edit1->setFocus();
    EXPECT_FALSE(w.markShown(Vstup1::Mark::NameMissing));
}

// Each case injects the lock states and then clicks a key in the name field, after which panels 1
// and 2 must read "Caps" and "Num" or stay empty. Unknown states (nullopt) must leave both panels
// empty.
TEST_F(ShellTest, LockIndicatorsFollowTheKeysAndStayEmptyWhenUnknown)
{
    Vstup1 &w = loginWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const struct {
        std::optional<bool> caps, num;
        const char *capsText, *numText;
    } cases[] = {
        {true, false, "Caps", ""},
        {false, true, "", "Num"},
        {true, true, "Caps", "Num"},
        {std::nullopt, std::nullopt, "", ""},
    };
    for (const auto &c : cases) {
        locks = {c.caps, c.num};
        QTest::keyClick(w.Edit1, Qt::Key_A);
        EXPECT_EQ(w.statusPanelText(1), QString::fromUtf8(c.capsText));
        EXPECT_EQ(w.statusPanelText(2), QString::fromUtf8(c.numText));
    }
}

// The data-link file is removed before the window is built, so the message naming its full path
// comes at construction. Once shown, the window must hide itself; QTRY_VERIFY keeps polling until
// it does.
TEST_F(ShellTest, MissingDataLinkFileEndsTheProgram)
{
    ASSERT_TRUE(QFile::remove(folder.filePath(u"Ledan2008.UDL"_s)));
    Vstup1 &w = loginWindow();
    EXPECT_EQ(messages.shown,
              QStringList{u"Nelze najít soubor -"_s + folder.filePath(u"Ledan2008.UDL"_s) + u" !!! - Konec programu."_s});
    w.show();
    QTest::qWait(50);
    QTRY_VERIFY(!w.isVisible());
}

// The rewritten data link points at a folder that does not exist. The state text carries a
// trailing space, and the first message must hold the "Popis:" part and the "Zdroj:" part
// separated by "\n---\n".
TEST_F(ShellTest, UnreachableDatabaseSaysNotConnected)
{
    QFile file(folder.filePath(u"Ledan2008.UDL"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[oledb]\r\nProvider=SQLite;Data Source=/nonexistent/folder/db.sqlite\r\n");
    file.close();
    Vstup1 &w = loginWindow();
    EXPECT_EQ(w.stateText(), u"Nepripojeno "_s);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.first().startsWith(u"Popis:"_s));
    EXPECT_TRUE(messages.shown.first().contains(u"\n---\nZdroj:"_s));
}

} // namespace
} // namespace shell_testing
