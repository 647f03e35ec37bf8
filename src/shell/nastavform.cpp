/*
 * Builds the settings window over the Nastav row and the organisation window over the Podnik row,
 * both as ShellWindow dialogs whose editors are bound to those tables. Each constructor binds its
 * editors, wires EditOnKeystroke and EnterMovesFocus to them, and lays out a form above a close
 * button. A normal close first commits what was typed; an Escape close skips that. Either way the
 * table is then put back into browse mode and read again, so later readers see the stored values.
 */
#include "nastavform.h"

#include "editguard.h"
#include "hlavniform.h"
#include "shellutil.h"

#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "widgets/datacheckbox.h"
#include "widgets/datalineedit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace shell {

using namespace Qt::Literals::StringLiterals;

namespace {

// A year or an identification number: letters cannot be typed at all.
void acceptDigitsOnly(QLineEdit *edit, int digits)
{
    // The pattern admits from zero up to the given count of digits, so an emptied field is still
    // accepted while typing: with 4, "", "2" and "2008" pass, while "20081" and "20a8" are
    // refused. The validator is parented to the editor and goes with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,%1}"_s.arg(digits)), edit));
}

} // namespace
using widgets::DataCheckBox;
using widgets::DataLineEdit;

bool commitTyped(QWidget &window)
{
    bool all = true;
    // Only editors holding unsaved typed text that may be written are committed, so the read-only
    // company name is skipped.
    for (DataLineEdit *edit : window.findChildren<DataLineEdit *>())
        if (edit->isModified() && !edit->isReadOnly())
            all = edit->commit() && all;
    return all;
}

void commitTypedBeforeClosing(QWidget &window)
{
    if (!commitTyped(window))
        throw dataset::Abort{};
}

NastavForm::NastavForm(HlavniForm &main) : ShellWindow(main)
{
    setObjectName(u"NastavForm"_s);
    setWindowTitle(Caption);
    dataset::Dataset &nastav = *dm().NastavTable;

    // The firm name comes from Podnik, not Nastav, and is only shown here; it is edited in
    // PodnikForm.
    CompanyName = new DataLineEdit(*dm().PodnikTable, u"Podnik"_s, widgets::EditorKind::Text, this);
    CompanyName->setReadOnly(true);
    setHint(CompanyName, u"Název firmy - organizace  - viz. registrační údaje"_s);
    VyberDS = new DataCheckBox(nastav, u"VyberDS"_s,
                               u"Pří  zápisu  do  deníku  vybírat  z  číselníků  data,\n"
                               u" která  mají  shodné  DS  s  výšše  uvedeným  sídlem \n"
                               u"                   dispečera:"_s,
                               this);
    ExDS = new DataCheckBox(nastav, u"ExDS"_s, u"Sledovat externí dispečerské služby: "_s, this);
    Rok = new DataLineEdit(nastav, u"Rok"_s, widgets::EditorKind::Text, this);
    acceptDigitsOnly(Rok, 4);
    PocDS = new DataLineEdit(nastav, u"PocDS"_s, widgets::EditorKind::Time, this);
    xShadow = new DataCheckBox(nastav, u"xShadow"_s, u"Sledovat změny v datech Shadow:"_s, this);
    xInternet = new DataCheckBox(nastav, u"xInternet"_s, u"Zakázat spouštění intenetu z programu:"_s, this);
    setHint(xInternet, u"Pro terminálový provoz"_s);
    CloseButton = new QPushButton(u"&Zavřít"_s, this);
    // Enter is left to EnterMovesFocus instead of pressing Close as the dialog's default button.
    CloseButton->setAutoDefault(false);
    setHint(CloseButton, u"Zavřít formulář"_s);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    // Only the two typed fields are watched; the check boxes are not typed into.
    auto *keystrokes = new EditOnKeystroke(nastav, this);
    keystrokes->watch(Rok);
    keystrokes->watch(PocDS);
    // Enter goes from the year to the start time, and there closes the window.
    auto *enter = new EnterMovesFocus(this);
    enter->watch(Rok);
    enter->watch(PocDS);
    enter->finishWith(PocDS, CloseButton);

    auto *form = new QFormLayout;
    auto *nameLabel = new QLabel(u"&Název firmy:"_s, this);
    nameLabel->setBuddy(CompanyName);
    form->addRow(nameLabel, CompanyName);
    form->addRow(VyberDS);
    form->addRow(ExDS);
    form->addRow(u"Rok počátku zimní údržby:"_s, Rok);
    form->addRow(u"Čas počátku zimní údržby:"_s, PocDS);
    form->addRow(xShadow);
    form->addRow(xInternet);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void NastavForm::closeQuery()
{
    // On Escape, reject() has already cleared the editors' modified flags, so nothing is
    // committed; otherwise a refused text throws and keeps the window open.
    if (!closingOnEscape())
        commitTypedBeforeClosing(*this);
}

void NastavForm::onClose()
{
    dataset::Dataset &nastav = *dm().NastavTable;
    // Any edit in progress is settled before the table is closed and reopened.
    nastav.checkBrowseMode();
    // Every reader sees the stored values.
    nastav.close();
    nastav.open();
}

PodnikForm::PodnikForm(HlavniForm &main) : ShellWindow(main)
{
    setObjectName(u"PodnikForm"_s);
    setWindowTitle(Caption);
    dataset::Dataset &podnik = *dm().PodnikTable;
    Podnik = new DataLineEdit(podnik, u"Podnik"_s, widgets::EditorKind::Text, this);
    IC = new DataLineEdit(podnik, u"IC"_s, widgets::EditorKind::Text, this);
    // An IČO takes at most 8 digits.
    acceptDigitsOnly(IC, 8);
    setHint(IC, u"IČO"_s);
    DIC = new DataLineEdit(podnik, u"DIC"_s, widgets::EditorKind::Text, this);
    setHint(DIC, u"DIČ"_s);
    Adresa = new DataLineEdit(podnik, u"Adresa"_s, widgets::EditorKind::Text, this);
    setHint(Adresa, u"Adesa"_s);
    CloseButton = new QPushButton(u"&Zavřít"_s, this);
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    auto *keystrokes = new EditOnKeystroke(podnik, this);
    auto *enter = new EnterMovesFocus(this, true);
    for (DataLineEdit *edit : {Podnik, IC, DIC, Adresa}) {
        keystrokes->watch(edit);
        enter->watch(edit);
    }
    enter->watch(CloseButton);

    auto *form = new QFormLayout;
    form->addRow(u"Podnik:"_s, Podnik);
    form->addRow(u"IČO:"_s, IC);
    form->addRow(u"DIČ:"_s, DIC);
    form->addRow(u"Adresa:"_s, Adresa);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

// reject() calls this on Escape before closing, so the browse-mode check in closeQuery finds no
// edit in progress to settle.
void PodnikForm::abandonEdits()
{
    dataset::Dataset &podnik = *dm().PodnikTable;
    if (podnik.isEditing())
        podnik.cancel();
}

void PodnikForm::closeQuery()
{
    if (!closingOnEscape())
        commitTypedBeforeClosing(*this);
    // Unlike NastavForm, the browse-mode check and re-read also run inside closeQuery, on Escape
    // as well, so an exception here refuses the close.
    dataset::Dataset &podnik = *dm().PodnikTable;
    podnik.checkBrowseMode();
    podnik.refresh();
}

void PodnikForm::onClose()
{
    dataset::Dataset &podnik = *dm().PodnikTable;
    podnik.checkBrowseMode();
    podnik.refresh();
    // onClose runs only after closeQuery has let the close through, so the main window's title
    // line gets the firm name just re-read.
    mainWindow().setTitleLine(podnik.fieldByName(u"Podnik"_s).asString());
}

} // namespace shell
