/*
 * Builds and runs the main window: a coloured panel of labels about the session and the
 * workstation, a toolbar and menus made from the command tables, and a status bar whose first
 * panel shows every status tip. Data setup waits until the window is first shown or activated:
 * FormActivate creates the data module, account rules and report runner once, and closes the
 * window if that fails. Every command passes through run, which ignores commands until the data
 * exists. Closing closes the tracked child window, stamps the logout time and emits closed.
 */
#include "hlavniform.h"

#include "codelists/codelistopening.h"
#include "diary/denik2007form.h"
#include "diary/diaryopening.h"
#include "maintenance/archivaceform.h"
#include "maintenance/mazaniform.h"
#include "maintenance/prevodrokform.h"
#include "maintenance/sevisform.h"
#include "reports/materialdashboard.h"
#include "reports/tiskfastform.h"

#include "accountrules.h"
#include "heslaform.h"
#include "hesloformzme.h"
#include "nastavform.h"
#include "shellutil.h"
#include "uzivatelform.h"

#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "widgets/typedinput.h"
#include "widgets/guard.h"
#include "widgets/messages.h"
#include "widgets/statuspanels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ReleaseNotes = u"Verze pro Linux a Qt 6:\n"
                             u"- hesla uživatelů se ukládají jako otisky (argon2id), nikdy v čitelné podobě;\n"
                             u"- databáze: SQLite, PostgreSQL nebo MS SQL Server podle souboru Ledan2008.UDL;\n"
                             u"- export tabulek do sešitů .xlsx;\n"
                             u"- nápověda ve formátu HTML."_s;

// The about box names the season of the data.
QString aboutText(const QString &season)
{
    // While no season has been read, season_ is empty and the first line ends right after the
    // program name.
    return u"Deník zimní údržby - Ledan "_s + season + u"\n\n"
           u"Evidence dispečerských služeb, výjezdů a výkonů vozidel zimní údržby silnic.\n"
           u"verze 29.08.2008 SQL"_s;
}

const QString AuthorText = u"Deník zimní údržby\n\n"
                           u"Autoři: vývojový tým Deníku zimní údržby.\n"
                           u"Připomínky a chyby hlaste správci programu ve vaší organizaci."_s;

// The picture of a tool button.
QStyle::StandardPixmap commandIcon(Command command)
{
    switch (command) {
    case Command::Users: return QStyle::SP_FileDialogListView;
    case Command::LoginOverview: return QStyle::SP_FileDialogDetailedView;
    case Command::Diary: return QStyle::SP_FileDialogContentsView;
    case Command::VehicleList: return QStyle::SP_DriveHDIcon;
    case Command::StaffList: return QStyle::SP_DirHomeIcon;
    case Command::DataChecks: return QStyle::SP_DialogApplyButton;
    case Command::Overview: return QStyle::SP_FileDialogInfoView;
    case Command::MaterialDashboard: return QStyle::SP_ArrowUp;
    case Command::Standby: return QStyle::SP_FileDialogStart;
    case Command::Organisation: return QStyle::SP_ComputerIcon;
    case Command::Help: return QStyle::SP_DialogHelpButton;
    // Any other command gets the plain file icon.
    default: return QStyle::SP_FileIcon;
    }
}

} // namespace

HlavniForm::HlavniForm(Environment &env, QWidget *parent) : QMainWindow(parent), env_(env)
{
    setObjectName(u"HlavniForm"_s);
    setWindowTitle(CaptionStart + u" - sestavení pro Linux"_s);
    buildUi();
    buildCommands();
    // The application's hint handler: every hint shown goes to panel 1.
    qApp->installEventFilter(this);
}

HlavniForm::~HlavniForm()
{
    // The filter is removed first, so status tips stop reaching this window before its members go
    // away.
    qApp->removeEventFilter(this);
    // window_ is null once the child window has closed and deleted itself, so only a child that
    // still exists is deleted here.
    if (window_)
        delete window_.data();
    // The account rules are released here, while dm_, from which they were built, still exists.
    accountRules_.reset();
}

void HlavniForm::buildUi()
{
    auto *area = new QFrame(this);
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x9a));
    pal.setColor(QPalette::WindowText, Qt::white);
    area->setPalette(pal);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(40, 24, 40, 24);

    // Each label is stored in labels_ under its object name, which is how fillDisplays and
    // labelText find it later; a pointSize of 0 keeps the default font.
    const auto label = [&](const QString &name, const QString &hint, int pointSize = 0) {
        auto *l = new QLabel(area);
        l->setObjectName(name);
        if (!hint.isEmpty())
            setHint(l, hint);
        if (pointSize) {
            QFont f = l->font();
            f.setPointSize(pointSize);
            f.setBold(true);
            l->setFont(f);
        }
        labels_.insert(name, l);
        layout->addWidget(l);
        return l;
    };
    auto *titleFrame = new QFrame(area);
    titleFrame->setFrameShape(QFrame::Box);
    auto *titleLayout = new QVBoxLayout(titleFrame);
    auto *title = new QLabel(u"Ledan - 2008/2009"_s, titleFrame);
    title->setObjectName(u"title"_s);
    QFont big = title->font();
    big.setPointSize(30);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(title);
    // The title is built in its own frame but is registered in labels_ as well, so showSeason can
    // rewrite it.
    labels_.insert(u"title"_s, title);
    layout->addWidget(titleFrame);
    label(u"titleLine"_s, u"Název SÚS."_s, 16)->setAlignment(Qt::AlignCenter);
    label(u"version"_s, u"Datum poslední aktualizace. "_s)->setText(u"verze 29.08.2008 SQL"_s);
    layout->addSpacing(12);
    label(u"user"_s, u"Přihlášený uživatel"_s, 12);
    label(u"centre"_s, u"Aktivní dospečerské středisko"_s, 12);
    label(u"level"_s, u"Kód přístup a ID vstupu"_s, 12);
    label(u"resolution"_s, u"Rozlišení obrazovky"_s);
    label(u"address"_s, u"IP adresa - jméno PC"_s);
    label(u"pcUser"_s, u"Uživatel PC - příhlášený"_s);
    auto *notes = new QPlainTextEdit(ReleaseNotes, area);
    notes->setReadOnly(true);
    notes->setMaximumHeight(140);
    setHint(notes, u"Popis změn v programu"_s);
    layout->addWidget(notes);
    layout->addStretch();
    setCentralWidget(area);

    status_ = new widgets::StatusPanels(this);
    // The hints at the left, where people read them.
    status_->addPanel(0);
    // Eight panels in all, indexes 0 to 7: eventFilter writes the tips to 0 and fillDisplays
    // writes the executable path to 7.
    for (int i = 1; i < 8; ++i)
        status_->addPanel(50);
    setStatusBar(status_);
}

QAction *HlavniForm::makeAction(const CommandItem &item)
{
    auto *action = new QAction(item.caption, this);
    if (!item.hint.isEmpty())
        setHint(action, item.hint);
    // A hidden item is disabled as well; a visible item whose command isBuilt does not accept is
    // shown greyed out.
    action->setVisible(!item.isHidden());
    action->setEnabled(isBuilt(item.command) && !item.isHidden());
    // The command and its argument are copied into the lambda, so the action never refers to item
    // after the build loop.
    const Command command = item.command;
    const QString arg = item.arg;
    connect(action, &QAction::triggered, this, [this, command, arg] { run(command, arg); });
    // Every action, from the toolbar or a menu, is kept with its item; toolActions_ marks the
    // toolbar ones so that menuAction can skip them.
    actions_.insert(action, item);
    return action;
}

void HlavniForm::buildCommands()
{
    auto *bar = addToolBar(u"Panel nástrojů"_s);
    bar->setObjectName(u"toolBar"_s);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    setHint(bar, u"Panel nástrojů"_s);
    for (const CommandItem &item : toolButtons()) {
        // In the toolbar list, Command::None marks a separator.
        if (item.command == Command::None) {
            bar->addSeparator();
            continue;
        }
        QAction *action = makeAction(item);
        action->setIcon(style()->standardIcon(commandIcon(item.command)));
        bar->addAction(action);
        toolActions_.insert(action);
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
            // The button's object name is set to its hint; toolButton later finds it by comparing
            // the action's tooltip with a hint.
            button->setObjectName(item.hint);
            toolButtons_ << button;
        }
    }

    for (const MenuDef &def : menus()) {
        // A menu definition with no items becomes a single action placed directly on the menu bar.
        if (def.items.isEmpty()) {
            QAction *action = makeAction(CommandItem{def.title, def.hint, def.command});
            menuBar()->addAction(action);
            continue;
        }
        QMenu *menu = menuBar()->addMenu(def.title);
        if (!def.hint.isEmpty())
            setHint(menu->menuAction(), def.hint);
        for (const CommandItem &item : def.items) {
            if (item.isSeparator())
                menu->addSeparator();
            else
                menu->addAction(makeAction(item));
        }
    }
}

bool HlavniForm::isBuilt(Command command)
{
    switch (command) {
    case Command::Users:
    case Command::LoginOverview:
    case Command::Diary:
    case Command::CodeList:
    case Command::VehicleList:
    case Command::StaffList:
    case Command::DispatcherList:
    case Command::PasswordChange:
    case Command::Settings:
    case Command::Organisation:
    case Command::OrganisationReread:
    case Command::Help:
    case Command::Plan:
    case Command::Register:
    case Command::About:
    case Command::Author:
    case Command::Close:
    case Command::Archive:
    case Command::YearTransfer:
    case Command::DeleteData:
    case Command::ServiceTools:
    case Command::MaterialDashboard:
        return true;
    default:
        // Commands not listed get disabled actions in makeAction, and run does nothing for them.
        return false;
    }
}

bool HlavniForm::event(QEvent *event)
{
    // Set up once shown, right after the window was painted: without a
    // window manager, or where focus stealing is blocked, the window may
    // never be activated.
    if (event->type() == QEvent::Show && !started_)
        QMetaObject::invokeMethod(
            this, [this] { widgets::runGuarded([this] { FormActivate(); }); }, Qt::QueuedConnection);
    if (event->type() == QEvent::WindowActivate && !started_)
        widgets::runGuarded([this] { FormActivate(); });
    return QMainWindow::event(event);
}

void HlavniForm::FormActivate()
{
    if (started_)
        return;
    // Set before the attempt, so a failure below does not lead to a second try on the next
    // activation.
    started_ = true;
    const bool created = widgets::runGuarded([this] {
        BusyCursor busy;
        dm_ = std::make_unique<datastore::SQLDM1>(session_);
        dm_->setOperator(&operator_);
        dm_->setClock(env_.clock);
        // The executable's folder is where the connection file is looked for, as Environment
        // describes.
        dm_->create(env_.executableFolder);
        accountRules_ = std::make_unique<AccountRules>(*dm_);
    });
    if (!created) {
        // Without its data the program can do nothing: it ends.
        accountRules_.reset();
        dm_.reset();
        close();
        return;
    }
    // PASS2Table is narrowed to the logged-in user's own row, which the password-change dialog
    // reads and writes.
    dataset::Dataset *own = dm_->PASS2Table;
    own->close();
    own->setFilter(ownUserFilter(session_.LoginUser));
    own->setFiltered(true);
    own->open();
    reportRunner_ = std::make_unique<reports::TiskFastForm>(*dm_, env_.executableFolder, this);
    reportRunner_->hide();
    fillDisplays();
    // The import menu is disabled once the data exists, whatever makeAction set for it.
    if (QAction *import = menuOfTitle(u"&Import"_s))
        import->setEnabled(false);
}

void HlavniForm::fillDisplays()
{
    status_->setPanelText(7, env_.executablePath);
    // The window's own screen is used, or the primary screen while the window has none yet; for
    // example, "1920x1080".
    if (QScreen *screen = this->screen() ? this->screen() : QApplication::primaryScreen())
        labels_[u"resolution"_s]->setText(u"%1x%2"_s.arg(screen->geometry().width()).arg(screen->geometry().height()));
    const PcFacts facts = env_.pcFacts();
    labels_[u"address"_s]->setText(u"IP: "_s + facts.ipAddress + u" - "_s + facts.computerName);
    labels_[u"pcUser"_s]->setText(u"Uživatel: "_s + facts.userName);
    labels_[u"user"_s]->setText(u"Uživatel:"_s + session_.LoginUser);
    labels_[u"centre"_s]->setText(u"DS:"_s + session_.LoginDS);
    labels_[u"level"_s]->setText(u"Kód:"_s + session_.LoginKod + u" - IDLOG: "_s + session_.LoginIDLog);
    // Example: organisation "X" at centre "01" gives "X - DS-01".
    setTitleLine(dm_->PodnikTable->fieldByName(u"Podnik"_s).asString() + u" - DS-"_s + session_.LoginDS);
    showSeason();
}

void HlavniForm::showSeason()
{
    dataset::Dataset &settings = *dm_->NastavTable;
    if (!settings.isActive())
        settings.open();
    const QString season = seasonText(settings.fieldByName(u"Rok"_s).asString());
    // When no season is read, the title, the application name and season_ keep their previous
    // values.
    if (season.isEmpty())
        return;
    // One season everywhere: the title, the window titles, the message boxes.
    season_ = season;
    // A date typed without its year belongs to this season.
    widgets::TypedInput::setSeason(season.left(4).toInt());
    labels_[u"title"_s]->setText(u"Ledan - "_s + season);
    QApplication::setApplicationDisplayName(u"Ledan-"_s + season);
}

QString HlavniForm::titleLine() const
{
    // buildUi always registers titleLine, so this lookup finds a label.
    return labels_.value(u"titleLine"_s)->text();
}

void HlavniForm::setTitleLine(const QString &text)
{
    labels_[u"titleLine"_s]->setText(text);
}

QString HlavniForm::labelText(const QString &name) const
{
    QLabel *l = labels_.value(name);
    // An unknown name gives an empty text instead of a null label.
    return l ? l->text() : QString();
}

QString HlavniForm::statusPanelText(int panel) const
{
    return status_->panelText(panel);
}

QAction *HlavniForm::menuAction(const QString &caption) const
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        if (it.key()->text() == caption && !toolActions_.contains(it.key()))
            return it.key();
    return nullptr;
}

QAction *HlavniForm::menuOfTitle(const QString &title) const
{
    for (QAction *action : menuBar()->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

QToolButton *HlavniForm::toolButton(const QString &hint) const
{
    for (QToolButton *button : toolButtons_)
        if (button->defaultAction() && button->defaultAction()->toolTip() == hint && !hint.isEmpty())
            return button;
    return nullptr;
}

void HlavniForm::run(Command command, const QString &arg)
{
    widgets::runGuarded([&] {
        // Until FormActivate has succeeded there is no data module, and every command is ignored.
        if (!dm_)
            return;
        switch (command) {
        case Command::Users: openUsers(); break;
        case Command::LoginOverview: showWindow(new UzivatelForm(*this)); break;
        case Command::Diary: showWindow(diary::DiaryOpening::open(*dm_, *this)); break;
        // CodeList takes its key from the item's argument; the three commands below pass fixed
        // keys.
        case Command::CodeList: openCodeList(arg); break;
        case Command::VehicleList: openCodeList(u"SPZ"_s); break;
        case Command::StaffList: openCodeList(u"Lidi"_s); break;
        case Command::DispatcherList: openCodeList(u"Dispeceri"_s); break;
        case Command::PasswordChange: showWindow(new HesloZMEForm(*this)); break;
        case Command::Settings: openSettings(); break;
        case Command::Organisation: openOrganisation(false); break;
        case Command::OrganisationReread: openOrganisation(true); break;
        case Command::Help: openHelp(); break;
        case Command::Plan: openPlan(); break;
        case Command::Register: widgets::Messages::current().information(RegisterText); break;
        case Command::About: widgets::Messages::current().information(aboutText(season_)); break;
        case Command::Author: widgets::Messages::current().information(AuthorText); break;
        case Command::Close: close(); break;
        case Command::Archive: showWindow(new maintenance::ArchivaceForm(*dm_)); break;
        case Command::YearTransfer:
        case Command::DeleteData: openDataAdministration(command); break;
        case Command::ServiceTools: openService(); break;
        case Command::MaterialDashboard: showWindow(new reports::MaterialDashboard(*dm_)); break;
        default: break;
        }
    });
}

void HlavniForm::showWindow(QWidget *window)
{
    // The window deletes itself on close, which clears window_; only the most recently opened
    // window is tracked.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal, so the main window's commands cannot be used while this window is open.
    window->setWindowModality(Qt::ApplicationModal);
    window_ = window;
    window->show();
}

void HlavniForm::openCodeList(const QString &key)
{
    // Reports requested from the code-list window run through the hidden report runner built in
    // FormActivate.
    const auto run = [this](int report) { reportRunner_->runReport(report); };
    // A null result means the key opened nothing, and no window is shown.
    if (QWidget *form = codelists::CodeListOpening::open(*dm_, key, *this, run))
        showWindow(form);
}

void HlavniForm::openUsers()
{
    // The users window needs a code no higher than "2", as levelAtMost judges it.
    if (!levelAtMost(session_.LoginKod, u"2"_s)) {
        widgets::Messages::current().information(UsersRefused);
        return;
    }
    showWindow(new HeslaForm(*this));
}

void HlavniForm::openDataAdministration(Command command)
{
    // Only the exact text "1" may transfer the year or delete data.
    if (session_.LoginKod != u"1"_s) {
        widgets::Messages::current().information(u"Nemáte oprávnění !"_s);
        return;
    }
    if (command == Command::YearTransfer)
        showWindow(new maintenance::PrevodRokForm(*dm_));
    else
        showWindow(new maintenance::MazaniForm(*dm_));
}

void HlavniForm::openService()
{
    // Codes "1" and "2" only; other codes get the same refusal as the users window.
    if (session_.LoginKod != u"1"_s && session_.LoginKod != u"2"_s) {
        widgets::Messages::current().information(UsersRefused);
        return;
    }
    showWindow(new maintenance::SevisForm(*dm_));
}

void HlavniForm::openSettings()
{
    dm_->NastavTable->open();
    showWindow(new NastavForm(*this));
}

void HlavniForm::openOrganisation(bool reread)
{
    // A reread refreshes the table if it is open; in every other case the table is opened.
    if (reread && dm_->PodnikTable->isActive())
        dm_->PodnikTable->refresh();
    else
        dm_->PodnikTable->open();
    showWindow(new PodnikForm(*this));
}

QUrl HlavniForm::helpUrl(int context) const
{
    // Example: an executable folder of /opt/app with no help folder gives
    // /opt/app/help/napoveda.html#tema-N.
    const QString folder = env_.helpFolder.isEmpty() ? env_.besideExecutable(u"help"_s) : env_.helpFolder;
    QUrl url = QUrl::fromLocalFile(QDir(folder).filePath(u"napoveda.html"_s));
    url.setFragment(u"tema-%1"_s.arg(context));
    return url;
}

QString HlavniForm::planMissing(const QString &path)
{
    return u"Soubor  \""_s + QDir::toNativeSeparators(path) + u"\" neexistuje !!!"_s;
}

QString HlavniForm::cannotOpen(const QString &path)
{
    return u"Soubor „%1“ nelze otevřít: v systému není nastaven program, který tento druh souborů otevírá "
           u"(u nápovědy prohlížeč). Otevřete jej ručně."_s
        .arg(QDir::toNativeSeparators(path));
}

void HlavniForm::openFile(const QUrl &url)
{
    // A missing opener counts as a failure, so an environment without one shows the message.
    if (!env_.openUrl || !env_.openUrl(url))
        widgets::Messages::current().information(cannotOpen(url.toLocalFile()));
}

void HlavniForm::openHelp()
{
    const QUrl url = helpUrl(HelpContext);
    // A missing help file gets its own message, and the opener is never asked.
    if (!QFileInfo::exists(url.toLocalFile())) {
        widgets::Messages::current().information(u"Soubor nápovědy "_s + url.toLocalFile() + u" neexistuje !!!"_s);
        return;
    }
    openFile(url);
}

void HlavniForm::openPlan()
{
    const QString path = env_.besideExecutable(u"Plan.xls"_s);
    if (!QFileInfo::exists(path)) {
        widgets::Messages::current().information(planMissing(path));
        return;
    }
    openFile(QUrl::fromLocalFile(path));
}

void HlavniForm::stampLogout()
{
    // Runs at most once, and only when the data module exists and a login row id is known.
    if (stamped_ || !dm_ || session_.LoginIDLog.isEmpty())
        return;
    stamped_ = true;
    dataset::Dataset *log = dm_->LOGTable;
    log->close();
    // toLongLong turns a non-number into 0, so the filter text always holds a number.
    log->setFilter(u"ID="_s + QString::number(session_.LoginIDLog.toLongLong()));
    log->setFiltered(true);
    log->open();
    log->first();
    // If no row has that id, nothing is written, but the filter is still undone below.
    if (!log->isEmpty()) {
        log->edit();
        // The logout time comes from env_.now(), so a clock set in the environment is used.
        log->fieldByName(u"Do"_s).setValue(env_.now());
        log->post();
    }
    // LOGTable is left closed and unfiltered for any later user.
    log->close();
    log->setFiltered(false);
    log->setFilter({});
}

void HlavniForm::closeEvent(QCloseEvent *event)
{
    // Closing is never refused.
    if (window_)
        window_->close();
    // The stamp goes through runGuarded, and the close is accepted whether or not it succeeded.
    widgets::runGuarded([this] { stampLogout(); });
    event->accept();
    // closed is emitted after the accept, on every close.
    Q_EMIT closed();
}

bool HlavniForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        status_->setPanelText(0, u" » "_s + static_cast<QStatusTipEvent *>(event)->tip());
        // Returning true consumes the tip after it is written to panel 0.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace shell
