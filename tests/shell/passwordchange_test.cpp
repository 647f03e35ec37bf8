// The change of one's own password refuses a new password that is blank.
#include "shellfixture.h"

#include "shell/hesloformzme.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace shell_testing {
namespace {

using shell::HesloZMEForm;

class PasswordChangeTest : public ShellTest {};

TEST_F(PasswordChangeTest, BlankNewPasswordIsRefusedAndNothingIsStored)
{
    // The account's password is stored as a hash of staré, and the login checks at the end of the
    // test verify against it.
    const qlonglong id = addAccount(u"Hana"_s, hashOf(u"staré"_s), 3, u"10"_s);
    shell::HlavniForm &main = mainAs(u"Hana"_s, u"staré"_s);
    // The stored value is read once before any attempt, so each refused attempt can be compared
    // with it exactly.
    const QString before = scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString();

    // An empty string, a single space, and a tab with spaces must all count as blank, so input
    // made only of whitespace is refused like empty input.
    for (const QString &blank : {QString(), u" "_s, u"\t  "_s}) {
        SCOPED_TRACE(blank.toStdString());
        main.run(shell::Command::PasswordChange);
        auto *form = qobject_cast<HesloZMEForm *>(main.openWindow());
        ASSERT_NE(form, nullptr);
        form->OldPassword->setText(u"staré"_s);
        form->NewPassword->setText(blank);
        form->Confirmation->setText(blank);
        // Clearing the list just before the click keeps only the messages this click produces, not
        // those from login or an earlier pass.
        messages.shown.clear();
        form->ChangeButton->click();
        // Processing events lets any queued reaction to the click run before the checks.
        QApplication::processEvents();

        EXPECT_EQ(messages.shown, QStringList{HesloZMEForm::EmptyNew});
        EXPECT_EQ(scalar(u"SELECT heslo FROM PASS WHERE ID = ?"_s, {id}).toString(), before);
        ASSERT_EQ(main.openWindow(), form) << "the window stays open for another try";
        // The window is closed and events are processed before the next pass, so the command opens
        // a fresh window each time.
        form->close();
        QApplication::processEvents();
    }

    // The old password still opens the account and Enter alone does not.
    login.reset();
    messages.shown.clear();
    // An empty password must not open the account, which shows that no blank was stored as the
    // password.
    EXPECT_FALSE(logIn(u"Hana"_s, QString()));
    // Resetting between the attempts gives the second attempt a newly built login window.
    login.reset();
    EXPECT_TRUE(logIn(u"Hana"_s, u"staré"_s)) << messages.shown.join(u" | "_s).toStdString();
}

TEST_F(PasswordChangeTest, EnterInTheConfirmationChangesThePassword)
{
    addAccount(u"Hana"_s, hashOf(u"staré"_s), 3, u"10"_s);
    shell::HlavniForm &main = mainAs(u"Hana"_s, u"staré"_s);
    main.run(shell::Command::PasswordChange);
    auto *form = qobject_cast<HesloZMEForm *>(main.openWindow());
    ASSERT_NE(form, nullptr);
    form->OldPassword->setText(u"staré"_s);
    form->NewPassword->setText(u"nové"_s);
    form->Confirmation->setText(u"nové"_s);
    form->Confirmation->setFocus();
    messages.shown.clear();
    // Return in the confirmation field performs the change just as the button does, and the window
    // closes after success.
    QTest::keyClick(form->Confirmation, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(messages.shown, QStringList{HesloZMEForm::Changed});
    EXPECT_EQ(main.openWindow(), nullptr);

    // Enter on a focused button presses it.
    main.run(shell::Command::PasswordChange);
    form = qobject_cast<HesloZMEForm *>(main.openWindow());
    ASSERT_NE(form, nullptr);
    form->EndButton->setFocus();
    // The second window is left by its End button with nothing typed. The final login shows that
    // the new password is still the stored one.
    QTest::keyClick(form->EndButton, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(main.openWindow(), nullptr);

    login.reset();
    EXPECT_TRUE(logIn(u"Hana"_s, u"nové"_s)) << messages.shown.join(u" | "_s).toStdString();
}

} // namespace
} // namespace shell_testing
