/*
 * Builds the dialog in which the logged-in user changes their own password: three masked fields,
 * where Enter moves to the next field and, in the last one, presses the change button.
 * changePassword rereads the user's own row from PASS2Table and checks the old password against
 * the stored hash. It refuses an empty or unconfirmed new password, and otherwise stores the new
 * hash. The dialog closes only when that succeeded.
 */
#include "hesloformzme.h"

#include "editguard.h"
#include "shellutil.h"

#include "datastore/datamodule.h"
#include "datastore/password.h"
#include "widgets/guard.h"
#include "widgets/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace Qt::Literals::StringLiterals;

HesloZMEForm::HesloZMEForm(HlavniForm &main) : ShellWindow(main)
{
    setObjectName(u"HesloZMEForm"_s);
    setWindowTitle(Caption);
    setHint(this, u"Změna přihlášeného hesla uživatele"_s);

    // The name is read once, from the row PASS2Table holds at this moment; the label is not
    // updated afterwards.
    UserLabel = new QLabel(u"Uživatel: "_s + dm().PASS2Table->fieldByName(u"userr"_s).asString(), this);
    const auto passwordField = [this](const QString &hint) {
        auto *edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        setHint(edit, hint);
        return edit;
    };
    OldPassword = passwordField(u"Původní heslo"_s);
    NewPassword = passwordField(u"Nové heslo"_s);
    Confirmation = passwordField(u"Potvrzení nového hesla"_s);
    auto *enter = new EnterMovesFocus(this);
    for (QLineEdit *edit : {OldPassword, NewPassword, Confirmation})
        enter->watch(edit);

    auto *form = new QFormLayout;
    auto *oldLabel = new QLabel(u"&Původní heslo:"_s, this);
    oldLabel->setBuddy(OldPassword);
    form->addRow(oldLabel, OldPassword);
    form->addRow(u"Nové heslo:"_s, NewPassword);
    form->addRow(u"Potvrzení  hesla:"_s, Confirmation);

    ChangeButton = new QPushButton(u"&Změnit heslo"_s, this);
    EndButton = new QPushButton(u"&Konec"_s, this);
    // A focused button is pressed by Enter; Enter in the confirmation presses
    // "Změnit heslo".
    ChangeButton->setDefault(true);
    enter->finishWith(Confirmation, ChangeButton);
    connect(ChangeButton, &QPushButton::clicked, this, [this] {
        if (changePassword())
            close();
    });
    connect(EndButton, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ChangeButton);
    buttons->addWidget(EndButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(UserLabel);
    layout->addLayout(form);
    layout->addLayout(buttons);
    OldPassword->setFocus();
}

bool HesloZMEForm::changePassword()
{
    bool changed = false;
    widgets::runGuarded([&] {
        dataset::Dataset &own = *dm().PASS2Table;
        // The row is refreshed before the check, so the comparison uses the password as stored
        // now, not as loaded at login.
        own.refresh();
        // An empty table means there is no row for this user, and that is answered like a wrong
        // old password.
        if (own.isEmpty() || !datastore::PasswordHash::verify(own.fieldByName(u"heslo"_s).asString(),
                                                              OldPassword->text())) {
            widgets::Messages::current().information(WrongOld);
            OldPassword->setFocus();
            return;
        }
        // An empty password would let anyone in with the name alone.
        if (NewPassword->text().trimmed().isEmpty()) {
            widgets::Messages::current().information(EmptyNew);
            NewPassword->setFocus();
            return;
        }
        // The texts are compared exactly as typed, so "abc" and "abc " differ, even though only
        // the emptiness check trims.
        if (NewPassword->text() != Confirmation->text()) {
            widgets::Messages::current().information(Mismatch);
            NewPassword->setFocus();
            return;
        }
        own.edit();
        // The field receives what PasswordHash::hash returns for the new text, and the old check
        // above uses verify on that same form.
        own.fieldByName(u"heslo"_s).setValue(datastore::PasswordHash::hash(NewPassword->text()));
        own.post();
        widgets::Messages::current().information(Changed);
        changed = true;
    });
    // The result is false on every refusal above, and on any failure runGuarded caught before
    // changed was set.
    return changed;
}

} // namespace shell
