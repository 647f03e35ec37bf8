#include "vstup1.h"

#include "guioperator.h"
#include "hlavniform.h"
#include "shellutil.h"

#include "dataset/dataset.h"
#include "dataset/datalink.h"
#include "datastore/login.h"
#include "widgets/guard.h"
#include "widgets/messages.h"
#include "widgets/statuspanels.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *markLabel(const QString &text, QWidget *parent)
{
    // The mark stays hidden until evaluateMarks shows it; its text sits in the tool tip and status
    // tip, where markText reads it back.
    auto *mark = new QLabel(parent);
    mark->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    mark->setToolTip(text);
    mark->setStatusTip(text);
    mark->hide();
    return mark;
}

} // namespace

Vstup1::Vstup1(Environment &env, QWidget *parent) : QWidget(parent), env_(env)
{
    setObjectName(u"Vstup1"_s);
    setWindowTitle(Caption);
    buildUi();

    // The connection file beside the executable.
    path_ = env_.besideExecutable(QLatin1String(dataset::ConnectionResolver::FileName));
    pathPanel_->setText(path_);
    fileExists_ = QFileInfo::exists(path_);
    if (fileExists_) {
        widgets::runGuarded([this] {
            // If reading the file throws, runGuarded shows the error and connection_ stays null;
            // that is reported below as not connected, and connectDatabase then returns false at
            // once.
            connection_ = std::make_unique<dataset::Connection>(dataset::DataLink::readFile(path_));
        });
        if (!connection_)
            state_->setText(u"Nepripojeno "_s);
        connectDatabase();
    } else {
        // The message is shown here; the window cannot close before it is shown, so the first
        // activation closes it because fileExists_ is false.
        widgets::Messages::current().information(u"Nelze najít soubor -"_s + path_ + u" !!! - Konec programu."_s);
    }
}

Vstup1::~Vstup1() = default;

void Vstup1::buildUi()
{
    if (QScreen *screen = QApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    title_ = new QLabel(u"Ledan - 2008/2009"_s, this);
    QFont big = title_->font();
    big.setPointSize(28);
    big.setBold(true);
    title_->setFont(big);
    title_->setAlignment(Qt::AlignCenter);

    auto *frame = new QGroupBox(u"*** Login ***"_s, this);
    Edit1 = new QLineEdit(frame);
    Edit1->setObjectName(u"Edit1"_s);
    setHint(Edit1, u"Uživatelské jméno"_s);
    Edit2 = new QLineEdit(frame);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setEchoMode(QLineEdit::Password);
    setHint(Edit2, u"heslo"_s);
    nameMissingMark_ = markLabel(NameMissingText, frame);
    wrongNameMark_ = markLabel(WrongNameText, frame);
    wrongPasswordMark_ = markLabel(WrongPasswordText, frame);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(Edit1);
    nameRow->addWidget(nameMissingMark_);
    nameRow->addWidget(wrongNameMark_);
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(Edit2);
    passwordRow->addWidget(wrongPasswordMark_);
    auto *form = new QFormLayout(frame);
    auto *nameLabel = new QLabel(u"&Uživatel:"_s, frame);
    nameLabel->setBuddy(Edit1);
    auto *passwordLabel = new QLabel(u"&Heslo:"_s, frame);
    passwordLabel->setBuddy(Edit2);
    form->addRow(nameLabel, nameRow);
    form->addRow(passwordLabel, passwordRow);

    auto *info = new QGroupBox(this);
    auto *infoForm = new QFormLayout(info);
    // The address, computer and user lines say what they are in their text
    // ("IP: 10.0.0.7"); only the state has a caption beside it.
    const auto infoLine = [&](const QString &caption, const QString &hint, bool captionBeside) {
        // For a line without a caption beside it, the caption is the label's first text, which
        // FormActivate replaces with the prefixed value (for example "IP: " plus the address). For
        // the state line, a separate caption label is added and the value label starts empty.
        auto *value = new QLabel(captionBeside ? QString() : caption, info);
        setHint(value, hint);
        if (!captionBeside) {
            infoForm->addRow(value);
            return value;
        }
        auto *label = new QLabel(caption, info);
        setHint(label, hint);
        infoForm->addRow(label, value);
        return value;
    };
    ip_ = infoLine(u"IP:"_s, u"IP adresa počítače"_s, false);
    pc_ = infoLine(u"PC:"_s, u"Název počítače"_s, false);
    user_ = infoLine(u"Uzivatel:"_s, u"Název uživatele PC"_s, false);
    state_ = infoLine(u"Stav:"_s, u"Stav spojení s SQL"_s, true);

    VstupButton = new QPushButton(u"&Vstup"_s, this);
    setHint(VstupButton, u"Vstup do programu"_s);
    NastaveniButton = new QPushButton(u"&Nastavení"_s, this);
    setHint(NastaveniButton, u"Nastavení databáze"_s);
    // The settings button starts disabled; when enabled, its click only refreshes the lock-key
    // panels.
    NastaveniButton->setEnabled(false);
    KonecButton = new QPushButton(u"&Konec"_s, this);
    setHint(KonecButton, u"Konec programu"_s);
    for (QPushButton *button : {VstupButton, NastaveniButton, KonecButton})
        button->setAutoDefault(false);
    connect(VstupButton, &QPushButton::clicked, this, [this] {
        if (login())
            showMainWindow();
    });
    connect(NastaveniButton, &QPushButton::clicked, this, [this] { refreshLockKeys(); });
    connect(KonecButton, &QPushButton::clicked, this, &QWidget::close);

    status_ = new widgets::StatusPanels(this);
    status_->setSizeGripEnabled(false);
    // Panel indices are fixed by this order: 0 hint, 1 Caps, 2 Num, 3 program path, as used by
    // refreshLockKeys and FormActivate.
    status_->addPanel(150, u"Nápověda"_s);
    status_->addPanel(40, u"---"_s);
    status_->addPanel(50, u"čas"_s);
    status_->addPanel(50, u"cesta k programu"_s);
    pathPanel_ = new QLabel(this);
    pathPanel_->setFrameShape(QFrame::Panel);
    pathPanel_->setFrameShadow(QFrame::Sunken);
    setHint(pathPanel_, u"Spojovací soubor ADO MS SQL"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(VstupButton);
    buttons->addWidget(NastaveniButton);
    buttons->addWidget(KonecButton);
    buttons->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addWidget(frame);
    middle->addWidget(info);
    middle->addLayout(buttons);
    auto *centre = new QHBoxLayout;
    centre->addStretch();
    centre->addLayout(middle, 0);
    centre->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title_);
    layout->addSpacing(24);
    layout->addLayout(centre);
    layout->addStretch();
    layout->addWidget(status_);
    layout->addWidget(pathPanel_);
    frame->setMinimumWidth(380);

    // The window sees key presses before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool Vstup1::event(QEvent *event)
{
    // This runs on every activation, not only the first, so coming back to the window reads the
    // computer facts and offers the last name again. Exceptions are shown by runGuarded instead of
    // leaving the event handler.
    if (event->type() == QEvent::WindowActivate)
        widgets::runGuarded([this] { FormActivate(); });
    return QWidget::event(event);
}

void Vstup1::FormActivate()
{
    refreshLockKeys();
    // A missing connection file ends the screen here, once it has been shown.
    if (!fileExists_) {
        close();
        return;
    }
    status_->setPanelText(3, QLatin1Char(' ') + env_.executablePath);
    const PcFacts facts = env_.pcFacts();
    ip_->setText(u"IP: "_s + facts.ipAddress);
    pc_->setText(u"PC: "_s + facts.computerName);
    user_->setText(u"Uzivatel: "_s + facts.userName);
    // Each attempt closes the connection after login, so activation opens it again; on failure,
    // the season and last name are not read.
    if (!connectDatabase())
        return;
    showSeason();
    offerLastName();
}

void Vstup1::showSeason()
{
    GuiOperator op;
    // When the season text is empty, the title keeps its built-in "Ledan - 2008/2009".
    const QString season = seasonText(datastore::Login(*connection_, op).seasonYear());
    if (!season.isEmpty())
        title_->setText(u"Ledan - "_s + season);
}

void Vstup1::offerLastName()
{
    GuiOperator op;
    // The last name is looked up by the PC user's name; when one is found, focus goes to the
    // password so only that needs typing.
    const QString name = datastore::Login(*connection_, op).lastNameOf(env_.pcFacts().userName);
    if (!name.isEmpty()) {
        Edit1->setText(name);
        Edit2->setFocus(Qt::OtherFocusReason);
    }
}

bool Vstup1::connectDatabase()
{
    if (!connection_)
        return false;
    // An open connection returns true without touching the state line.
    if (connection_->isOpen())
        return true;
    // The state line is emptied before opening, so no old "Spojeno" stays while the attempt runs.
    state_->clear();
    try {
        connection_->open();
        state_->setText(u"Spojeno"_s);
        return true;
    } catch (const dataset::Error &e) {
        connectionFailed(e.message());
    }
    return false;
}

void Vstup1::connectionFailed(const QString &description)
{
    state_->setText(u"Nepripojeno "_s);
    // Without a connection object, the source part of the message is empty.
    const QString source = connection_ ? connection_->info().provider : QString();
    widgets::Messages::current().information(u"Popis:"_s + description + u"\n---\n"_s + u"Zdroj:"_s + source);
}

void Vstup1::disconnectDatabase()
{
    if (connection_)
        connection_->close();
}

bool Vstup1::login()
{
    bool ok = false;
    // Any exception in the attempt is shown by runGuarded and leaves ok false.
    widgets::runGuarded([&] {
        BusyCursor busy;
        // The destructor closes the connection whether attemptLogin returns or throws, so no
        // connection stays open between attempts. BusyCursor is declared first and so destroyed
        // last, which keeps the cursor busy while disconnecting.
        struct Disconnect {
            Vstup1 *self;
            ~Disconnect() { self->disconnectDatabase(); }
        } disconnect{this};
        ok = attemptLogin();
    });
    return ok;
}

bool Vstup1::attemptLogin()
{
    if (!connectDatabase())
        return false;
    GuiOperator op;
    datastore::Login login(*connection_, op);
    const std::optional<datastore::Session> session =
        login.attempt(Edit1->text(), Edit2->text(), {env_.pcFacts().userName, env_.now()});
    // valid_ drives evaluateMarks: false shows both the wrong-name and the wrong-password marks.
    valid_ = session.has_value();
    if (!session) {
        // While the name field has the focus, the missing-name mark is not shown even if the field
        // is empty.
        evaluateMarks(Edit1->hasFocus());
        // The password is typed again: over the old one.
        Edit2->setFocus(Qt::OtherFocusReason);
        Edit2->selectAll();
        return false;
    }
    // The main window is created only after a session is granted; a new one replaces any earlier
    // main_.
    main_ = std::make_unique<HlavniForm>(env_);
    datastore::Session &own = main_->session();
    // Only these five login fields are copied into the main window's own session; its other
    // members keep what HlavniForm's Session already holds.
    own.LoginIDLog = session->LoginIDLog;
    own.LoginUser = session->LoginUser;
    own.LoginDS = session->LoginDS;
    own.LoginKod = session->LoginKod;
    own.LoginJenDS = session->LoginJenDS;
    return true;
}

void Vstup1::showMainWindow()
{
    if (!main_)
        return;
    hide();
    // Closing the main window also closes the login screen; UniqueConnection keeps repeated calls
    // from connecting twice.
    connect(main_.get(), &HlavniForm::closed, this, &QWidget::close, Qt::UniqueConnection);
    main_->showMaximized();
}

void Vstup1::evaluateMarks(bool nameFocused)
{
    nameMissingMark_->hide();
    wrongNameMark_->hide();
    wrongPasswordMark_->hide();
    // Example: leaving an empty name field sends FocusOut with nameFocused false, so the mark
    // shows; entering the field again hides it.
    if (Edit1->text().isEmpty() && !nameFocused)
        nameMissingMark_->show();
    if (!valid_) {
        wrongNameMark_->show();
        wrongPasswordMark_->show();
    }
}

void Vstup1::refreshLockKeys()
{
    const LockKeys keys = env_.lockKeys();
    // value_or(false) shows an unknown lock state as an empty panel, the same as off.
    status_->setPanelText(1, keys.caps.value_or(false) ? u"Caps"_s : QString());
    status_->setPanelText(2, keys.num.value_or(false) ? u"Num"_s : QString());
}

bool Vstup1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Edit1 || watched == Edit2)
            refreshLockKeys();
        // Enter moves the focus on and, in the password field, also tries to log in; a failed
        // attempt puts the focus back on the password. The key is consumed, so no control sees the
        // Enter itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            if (watched == Edit2 && login())
                showMainWindow();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (watched == Edit1 || watched == Edit2)
            refreshLockKeys();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == Edit1) {
            // Any focus change of the name field clears the wrong-name and wrong-password marks
            // from the last failed attempt, while the missing-name mark is judged again.
            valid_ = true;
            evaluateMarks(event->type() == QEvent::FocusIn);
        }
        break;
    default:
        break;
    }
    // Events are never consumed here except Enter, so every control still gets its own handling.
    return QWidget::eventFilter(watched, event);
}

bool Vstup1::markShown(Mark mark) const
{
    switch (mark) {
    // isHidden is checked rather than isVisible, so the answer holds while the login window itself
    // is hidden.
    case Mark::NameMissing: return !nameMissingMark_->isHidden();
    case Mark::WrongName: return !wrongNameMark_->isHidden();
    case Mark::WrongPassword: return !wrongPasswordMark_->isHidden();
    }
    return false;
}

QString Vstup1::markText(Mark mark) const
{
    switch (mark) {
    case Mark::NameMissing: return nameMissingMark_->toolTip();
    case Mark::WrongName: return wrongNameMark_->toolTip();
    case Mark::WrongPassword: return wrongPasswordMark_->toolTip();
    }
    return {};
}

QString Vstup1::statusPanelText(int panel) const
{
    return status_->panelText(panel);
}

QString Vstup1::stateText() const
{
    return state_->text();
}

QString Vstup1::infoText(int line) const
{
    switch (line) {
    case 0: return ip_->text();
    case 1: return pc_->text();
    case 2: return user_->text();
    // Any other index, negative ones included, returns the state line.
    default: return state_->text();
    }
}

} // namespace shell
