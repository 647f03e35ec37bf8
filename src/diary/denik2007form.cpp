/*
 * A top-level window for one diary of shifts. A header holds the shift picker, the closing
 * commands, header editors bound to SluzbaTable, the dispatcher grid and the web pages; below it,
 * one tab per diary table. Grids, level switches and navigators are kept in grids_, levels_ and
 * navigators_ for the handlers. Focus moves relink the course table between shift and trips,
 * unfilter the staff list and post a trip left in edit. Tab switches re-read data and code lists,
 * and shift moves refresh the picker and the closing state. ShiftSeal's state text drives the
 * closing label, the three closing actions and the typing guard of a sealed shift. Closing runs
 * closingSteps once and sets closing_, which silences the handlers.
 */
#include "denik2007form.h"

#include "diarygrids.h"
#include "externalspan.h"

#include "dataset/dataset.h"
#include "datastore/datamodule.h"
#include "datastore/season.h"
#include "datastore/shiftseal.h"
#include "history/historyform.h"
#include "reportengine/exporter.h"
#include "reports/shiftclosing.h"
#include "widgets/clocklabel.h"
#include "widgets/datagrid.h"
#include "widgets/datalineedit.h"
#include "widgets/gridlevels.h"
#include "widgets/gridview.h"
#include "widgets/guard.h"
#include "widgets/picklistcombo.h"
#include "widgets/recordnavigator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QShortcutEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace diary {

using namespace Qt::Literals::StringLiterals;
using dataset::Dataset;
using widgets::DataGrid;
using widgets::RecordNavigator;

namespace {

// The same text serves as tooltip and status-bar tip.
void hint(QWidget *widget, const QString &text)
{
    widget->setToolTip(text);
    widget->setStatusTip(text);
}

// Light green and light blue rows in a bold serif font.
void styleGrid(DataGrid *grid)
{
    // Base and AlternateBase give the two row colours; the font is bold and prefers a serif face.
    QPalette colours = grid->view().palette();
    colours.setColor(QPalette::Base, QColor(0xE8, 0xFF, 0xE8));
    colours.setColor(QPalette::AlternateBase, QColor(0xE0, 0xF0, 0xFF));
    grid->view().setPalette(colours);
    QFont font(u"DejaVu Serif"_s);
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    grid->view().setFont(font);
}

QLabel *title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Two ExternalSpan helpers share the external grids: one for trips and work trips (PVyjezdy), one
// for the course (PPrubeh).
Denik2007Form::Denik2007Form(datastore::SQLDM1 &dm, QWidget *parent)
    : QWidget(parent, Qt::Window),
      dm_(dm),
      externalTrips_(std::make_unique<ExternalSpan>(*dm.PVyjezdyTable)),
      externalCourse_(std::make_unique<ExternalSpan>(*dm.PPrubehTable))
{
    setObjectName(u"Denik2007Form"_s);
    setWindowTitle(caption());
    // The menu comes first because buildHeader puts buttons for its actions into the header row.
    buildMenu();
    auto *header = new QWidget(this);
    buildHeader(header);
    // tabs_ must exist before buildTabs, which parents every page on it.
    tabs_ = new QTabWidget(this);
    buildTabs();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setMenuBar(menuBar_);
    layout->addWidget(header);
    layout->addWidget(tabs_, 1);

    // Level "3" may not change a shift's centre or start time. editors_ is keyed by lower-cased
    // field name.
    if (dm_.levelIs("3")) {
        editors_.value(u"ds"_s)->setReadOnly(true);
        editors_.value(u"odhod"_s)->setReadOnly(true);
    }
    // The tab bar's ambiguous accelerators reach eventFilter, which sends them to a tab or a
    // header line.
    tabs_->tabBar()->installEventFilter(this);
    tabs_->setCurrentIndex(Trips);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { tabChanged(tab); });
    connect(qApp, &QApplication::focusChanged, this, &Denik2007Form::focusMoved);
    connect(dm_.SluzbaTable, &Dataset::currentChanged, this, &Denik2007Form::shiftMoved);
    // A correction of a closed shift shows in its closing state.
    for (Dataset *ds : {dm_.SluzbaTable, dm_.DispTable, dm_.ExDispTable, dm_.PocasiTable, dm_.PohotTable,
                        dm_.VyjezdyTable, dm_.VykonyTable, dm_.PrubehTable, dm_.SjizdnostTable, dm_.NakladkaTable,
                        dm_.DilnyTable}) {
        // Any state change or row reset of a diary table may turn a sealed shift into a corrected
        // one. This only queues a re-read.
        connect(ds, &Dataset::stateChanged, this, &Denik2007Form::closingStateMayHaveChanged);
        connect(ds, &Dataset::rowsReset, this, &Denik2007Form::closingStateMayHaveChanged);
    }
    // The picker and the closing label start with the shift that is current when the window opens.
    showCurrentShift();
    showClosingState();
    setFocusProxy(grids_.value(TripGrid));
    grids_.value(TripGrid)->setFocus();
}

Denik2007Form::~Denik2007Form() = default;

QString Denik2007Form::caption() const
{
    Dataset &settings = *dm_.NastavTable;
    QString season;
    widgets::runGuarded([&] {
        if (!settings.isActive())
            settings.open();
        // A failure reading the settings leaves season empty, and the caption is then CaptionStart
        // alone.
        season = datastore::seasonText(settings.fieldByName(u"Rok"_s).asString());
    });
    return season.isEmpty() ? CaptionStart : CaptionStart + u' ' + season;
}

// ---------------------------------------------------------------- menu

void Denik2007Form::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    QMenu *closing = menuBar_->addMenu(u"&Uzavření směny"_s);
    // The enabled state of the three actions is set by showClosingState from the current shift.
    closeShiftAction_ = closing->addAction(u"Uzavřít směnu"_s, this, &Denik2007Form::closeShift);
    closeShiftAction_->setIconText(u"Uzavřít"_s);
    closeShiftAction_->setStatusTip(u"Uzavřít směnu: celý deník se vytiskne a uloží do databáze"_s);
    verifyClosingAction_ = closing->addAction(u"Ověřit uzavření"_s, this, &Denik2007Form::verifyClosing);
    verifyClosingAction_->setIconText(u"Ověřit"_s);
    verifyClosingAction_->setStatusTip(u"Ověřit, že uložený tisk uzavřené směny odpovídá datům"_s);
    openPrintoutAction_ = closing->addAction(u"Tisk uzavřené směny (PDF)"_s, this, &Denik2007Form::openClosedPrintout);
    openPrintoutAction_->setIconText(u"PDF"_s);
    openPrintoutAction_->setStatusTip(u"Otevřít uložený tisk uzavřené směny"_s);
}

QToolButton *Denik2007Form::actionButton(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    hint(button, action->statusTip());
    return button;
}

// ---------------------------------------------------------------- header

void Denik2007Form::buildHeader(QWidget *header)
{
    Dataset &shifts = *dm_.SluzbaTable;
    widgets::PickListSpec list;
    list.source = &shifts;
    list.keyField = u"ZAZNAM"_s;
    list.shownFields = {u"ZAZNAM"_s, u"ZDNE"_s, u"DenT"_s, u"DS"_s};
    list.shownCaptions = {u"Záznam"_s, u"ze dne"_s, u"den"_s, u"DS"_s};
    // freeText lets a shift number be typed. Both textActivated and editingFinished call
    // chooseShift, which ignores the shift already shown.
    list.freeText = true;
    picker_ = new widgets::PickListCombo(list, 10, header);
    picker_->setObjectName(u"recordPicker"_s);
    hint(picker_, u"Výběr záznamu"_s);
    connect(picker_, &QComboBox::textActivated, this, &Denik2007Form::chooseShift);
    connect(picker_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { chooseShift(picker_->lineEdit()->text()); });
    auto *pickerLabel = new QLabel(u"&Záznam :"_s, header);
    pickerLabel->setBuddy(picker_);

    auto *navigator = new RecordNavigator(shifts, RecordNavigator::Buttons(RecordNavigator::StandardButtons), header);
    // The header navigator sits under key -1, apart from the tab navigators keyed by Tab.
    navigators_.insert(-1, navigator);
    auto *printHeader = commandButton(u" Hlavička"_s, u"Tisk hlavička deníku ZÚ"_s, header);

    auto *dispatchers = makeGrid(DispatcherGrid, *dm_.DispTable, DiaryGrids(dm_).dispatchers(), header);
    hint(dispatchers, u"Dispečerské služby"_s);
    auto *dispatcherNavigator =
        new RecordNavigator(*dm_.DispTable, RecordNavigator::Buttons(RecordNavigator::StandardButtons), header);
    dispatcherNavigator->setGrid(dispatchers);
    auto *dispatcherBox = new QVBoxLayout;
    dispatcherBox->addWidget(new QLabel(u"Dispečeři:"_s, header));
    dispatcherBox->addWidget(dispatcherNavigator);
    dispatcherBox->addWidget(dispatchers, 1);

    GridDecl pages;
    pages.columns = {widgets::ColumnSpec::text(u"Popis"_s, u"w-stránky"_s)};
    pages.readOnly = true;
    auto *webPages = makeGrid(WebPageGrid, *dm_.InternetTable, pages, header);
    hint(webPages, u"w-stránky - dvojklik spuštění"_s);

    auto *clock = new widgets::ClockLabel(header);
    clock->setNow([this] { return dm_.clock().now(); });
    closingLabel_ = new QLabel(header);
    closingLabel_->setObjectName(u"closingLabel"_s);
    QFont closingFont = closingLabel_->font();
    closingFont.setBold(true);
    closingLabel_->setFont(closingFont);
    closingLabel_->setStyleSheet(u"color: darkred"_s);
    // It takes the room the row has left; its whole text is in its hint.
    closingLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Clicking closes the window, which runs closeEvent.
    closeButton_ = new QPushButton(u"&Zavřít"_s, header);
    hint(closeButton_, u"Zavřít formulář"_s);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(pickerLabel);
    top->addWidget(picker_);
    top->addWidget(navigator);
    top->addWidget(printHeader);
    top->addWidget(actionButton(closeShiftAction_, header));
    top->addWidget(actionButton(verifyClosingAction_, header));
    top->addWidget(actionButton(openPrintoutAction_, header));
    top->addWidget(closingLabel_, 1);
    top->addWidget(clock);
    top->addWidget(closeButton_);
    auto *body = new QHBoxLayout;
    body->addWidget(buildHeaderEditors());
    body->addLayout(dispatcherBox, 2);
    body->addWidget(webPages, 1);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(body);
    // The header is capped at 230 pixels, so the tabs keep the rest of the height.
    header->setMaximumHeight(230);
}

QWidget *Denik2007Form::buildHeaderEditors()
{
    using widgets::EditorKind;
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // The kind goes through as an int to headerEditor.
    const auto editor = [&](const QString &field, EditorKind kind, const QString &text) {
        return headerEditor(field, int(kind), text, box);
    };
    auto *number = editor(u"ZAZNAM"_s, EditorKind::Number, u"Číslo záznamu"_s);
    auto *centre = editor(u"DS"_s, EditorKind::Text, u"DS - místo dispečerské služby"_s);
    auto *centreName = editor(u"DS_Popis"_s, EditorKind::Text, {});
    centreName->setReadOnly(true);
    auto *startDay = editor(u"ZDNE"_s, EditorKind::Date, u"Počáteční datum záznamu"_s);
    auto *startTime = editor(u"OdHod"_s, EditorKind::Time, u"Počátek záznamu hh:mm"_s);
    auto *endDay = editor(u"NDNE"_s, EditorKind::Date, u"Konečné  datum záznamu"_s);
    auto *endTime = editor(u"DOHOD"_s, EditorKind::Time, u"Konec záznamu hh:mm"_s);
    // The end of a shift is shown only; these two editors do not take typing.
    endDay->setReadOnly(true);
    endTime->setReadOnly(true);
    // The line labelled "Den:" keeps its forecast in NOC, "Noc:" in DEN.
    auto *dayForecast = editor(u"NOC"_s, EditorKind::Text, u"Předpověď počasí na den"_s);
    auto *nightForecast = editor(u"DEN"_s, EditorKind::Text, u"Předpověď počasí na noc"_s);

    auto *from = new QLabel(u"&Od:"_s, box);
    from->setBuddy(startDay);
    auto *to = new QLabel(u"&Do:"_s, box);
    to->setBuddy(endDay);
    // Alt+O and Alt+D also name the tabs "P&ohotovost" and "&Dílny".
    headerEditors_ = box;
    for (QLabel *line : {from, to}) {
        sharedAccelerators_ << line;
        line->installEventFilter(this);
    }
    grid->addWidget(new QLabel(u"Záznam:"_s, box), 0, 0);
    grid->addWidget(number, 0, 1);
    grid->addWidget(centre, 0, 2);
    grid->addWidget(centreName, 0, 3);
    grid->addWidget(from, 1, 0);
    grid->addWidget(startDay, 1, 1);
    grid->addWidget(startTime, 1, 2);
    grid->addWidget(to, 2, 0);
    grid->addWidget(endDay, 2, 1);
    grid->addWidget(endTime, 2, 2);
    grid->addWidget(new QLabel(u"Den:"_s, box), 3, 0);
    grid->addWidget(dayForecast, 3, 1, 1, 3);
    grid->addWidget(new QLabel(u"Noc:"_s, box), 4, 0);
    grid->addWidget(nightForecast, 4, 1, 1, 3);
    return box;
}

widgets::DataLineEdit *Denik2007Form::headerEditor(const QString &field, int kind, const QString &text, QWidget *parent)
{
    auto *editor = new widgets::DataLineEdit(*dm_.SluzbaTable, field, widgets::EditorKind(kind), parent);
    editor->setObjectName(field);
    if (!text.isEmpty())
        hint(editor, text);
    // Registered under the lower-cased field name, so "OdHod" is found as "odhod".
    editors_.insert(field.toLower(), editor);
    // Typing into a sealed shift's header goes through typingRefused first.
    guardTyping(editor, *dm_.SluzbaTable);
    // The editor writes its value first; a shift in edit is then stored at once.
    connect(editor, &QLineEdit::editingFinished, this, &Denik2007Form::postHeader);
    return editor;
}

void Denik2007Form::postHeader()
{
    Dataset &shifts = *dm_.SluzbaTable;
    // Only an edit is stored on leaving an editor; a shift being inserted stays unposted.
    if (shifts.isActive() && shifts.state() == dataset::DatasetState::Edit)
        widgets::runGuarded([&] { shifts.post(); });
}

void Denik2007Form::showCurrentShift()
{
    Dataset &shifts = *dm_.SluzbaTable;
    // Skipped while a shift is being inserted or while the user types in the picker, so the typed
    // text is not overwritten.
    if (!shifts.isActive() || shifts.state() == dataset::DatasetState::Insert || picker_->lineEdit()->hasFocus())
        return;
    // Both blockers keep setText from firing textActivated or editingFinished, which would call
    // chooseShift again.
    const QSignalBlocker quiet(picker_);
    const QSignalBlocker quietText(picker_->lineEdit());
    picker_->lineEdit()->setText(shifts.isEmpty() ? QString() : shifts.fieldByName(u"Zaznam"_s).asString());
}

// The picker shows the shift; an external level shown follows its span.
void Denik2007Form::shiftMoved()
{
    showCurrentShift();
    showClosingState();
    // While the window closes, the external grids are left alone.
    if (closing_)
        return;
    for (Levels which : {TripLevels, WorkTripLevels, CourseLevels}) {
        const ExternalSpan &span = which == CourseLevels ? *externalCourse_ : *externalTrips_;
        // An external level is re-shown only when it is the level on screen, is visible and shown,
        // and its condition no longer matches the current shift and login centre.
        if (levels_.value(which)->currentLevel() == 1 && levels_.value(which)->isVisible() && span.isShown()
            && span.shownCondition() != ExternalSpan::condition(*dm_.SluzbaTable, dm_.session().LoginDS))
            showExternal(which);
    }
}

void Denik2007Form::chooseShift(const QString &number)
{
    const QString text = number.trimmed();
    Dataset &shifts = *dm_.SluzbaTable;
    if (text.isEmpty() || !shifts.isActive())
        return;
    // A picker already on the current shift of the login centre does nothing, avoiding a locate.
    if (!shifts.isEmpty() && shifts.fieldByName(u"Zaznam"_s).asString() == text
        && shifts.fieldByName(u"DS"_s).asString() == dm_.session().LoginDS)
        return;
    widgets::runGuarded([&] {
        bool isNumber = false;
        const int record = text.toInt(&isNumber);
        // Only shifts of the login centre can be chosen. For "12", this locates DS = login centre
        // and Zaznam = 12; non-numeric text or no such shift only beeps.
        if (!isNumber || !shifts.locate(u"DS;Zaznam"_s, {dm_.session().LoginDS, record}))
            dm_.op().beep();
    });
    // Focus leaves the picker so that showCurrentShift, which skips a focused picker, writes the
    // current number back; after a beep the picker shows the shift again.
    picker_->lineEdit()->clearFocus();
    showCurrentShift();
}

// An accelerator of a header line that a tab shares goes to the line while
// the focus is in the header's editors and to the tab everywhere else. A key
// typed into a closed shift goes to the record rules first (guardTyping).
bool Denik2007Form::eventFilter(QObject *watched, QEvent *event)
{
    // A refused key press is swallowed before any other handling.
    if (event->type() == QEvent::KeyPress && typingRefused(watched, event))
        return true;
    // Only ambiguous shortcuts are decided here; everything else goes to the default handling.
    if (event->type() != QEvent::Shortcut || !static_cast<QShortcutEvent *>(event)->isAmbiguous())
        return QWidget::eventFilter(watched, event);
    const QKeySequence keys = static_cast<QShortcutEvent *>(event)->key();
    // Example: Alt+O typed inside a header editor moves focus to the start date. Typed anywhere
    // else, it opens the "P&ohotovost" tab.
    if (inside(headerEditors_, QApplication::focusWidget())) {
        for (QLabel *line : sharedAccelerators_)
            if (QKeySequence::mnemonic(line->text()) == keys) {
                line->buddy()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
    } else {
        for (int tab = 0; tab < tabs_->count(); ++tab)
            if (QKeySequence::mnemonic(tabs_->tabText(tab)) == keys) {
                tabs_->setCurrentIndex(tab);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- tabs

QToolButton *Denik2007Form::commandButton(const QString &text, const QString &hintText, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    hint(button, hintText);
    button->setEnabled(false); // the window's commands come with the printing and export
    // commandButtons_ keeps every such button, each created disabled.
    commandButtons_ << button;
    return button;
}

DataGrid *Denik2007Form::makeGrid(Grid which, Dataset &data, const GridDecl &decl, QWidget *parent)
{
    DataGrid *grid = decl.create(data, parent);
    styleGrid(grid);
    // The external tables, web pages and notices are not guarded against typing into a sealed
    // shift.
    if (&data != dm_.PVyjezdyTable && &data != dm_.PPrubehTable && &data != dm_.InternetTable
        && &data != dm_.PoznamkaTable)
        guardTyping(&grid->view(), data);
    grids_.insert(which, grid);
    connect(grid, &DataGrid::historyRequested, this, [this, grid] {
        // The history window gets the clicked grid and every grid of the form.
        widgets::runGuarded([&] { history::HistoryForm::openFromDiary(dm_, *grid, grids_.values()); });
    });
    return grid;
}

widgets::GridLevels *Denik2007Form::makeLevels(Levels which, DataGrid *local, DataGrid *external, QWidget *parent)
{
    auto *levels = new widgets::GridLevels(parent);
    const bool course = which == CourseLevels;
    // Level 0 is the local grid and level 1 the external one; showExternal and leaveExternal rely
    // on that numbering.
    levels->addLevel(course ? u"Místní průběh"_s : u"Výjezdy"_s, local);
    levels->addLevel(course ? u"Externí průběh"_s : u"Výjezdy externí"_s, external);
    connect(levels, &widgets::GridLevels::levelChanged, this,
            [this, which](int level) { levelChanged(which, level); });
    levels_.insert(which, levels);
    return levels;
}

QWidget *Denik2007Form::tabPage(Tab tab, const QString &titleText, Dataset &main, QWidget *content,
                                DataGrid *navigatedGrid)
{
    auto *page = new QWidget(tabs_);
    auto *bar = new QWidget(page);
    RecordNavigator::Buttons buttons(RecordNavigator::StandardButtons);
    // The Work tab's navigator moves over trips, but new trips are not inserted from it.
    if (tab == Work)
        buttons &= ~RecordNavigator::Buttons(RecordNavigator::Insert);
    auto *navigator = new RecordNavigator(main, buttons, bar);
    navigator->setGrid(navigatedGrid);
    // The navigators of these tabs ask before deleting, all others do not
    // (whatever their grid asks on Ctrl+Del).
    navigator->setConfirmDelete(tab == ExternalDispatchers || tab == Trips || tab == Work || tab == Course);
    navigators_.insert(tab, navigator);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(navigator);
    barLayout->addWidget(commandButton(u"Tisk"_s, u"Tisk"_s, bar));
    barLayout->addWidget(commandButton(u"Excel"_s, u"Převod   do Excelu"_s, bar));
    // Only the standby page gets the extra Duplikace and Import buttons.
    if (tab == Standby) {
        barLayout->addWidget(commandButton(u"Duplikace <F4>"_s, u"Duplikace <F4>"_s, bar));
        barLayout->addWidget(commandButton(u"Import"_s, u"Import"_s, bar));
    }
    barLayout->addWidget(title(titleText, bar), 1);
    // The content is reparented into the page before the layout takes it.
    content->setParent(page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(bar);
    layout->addWidget(content, 1);
    return page;
}

void Denik2007Form::buildTabs()
{
    const DiaryGrids decl(dm_);
    const auto simple = [&](Tab tab, const QString &caption, const QString &titleText, Grid which, Dataset &data,
                            const GridDecl &gridDecl) {
        DataGrid *grid = makeGrid(which, data, gridDecl, tabs_);
        // rereadTab and tabChanged read a tab index as a Tab. The insertions therefore keep index
        // and Tab value equal, and are made in ascending order.
        tabs_->insertTab(tab, tabPage(tab, titleText, data, grid, grid), caption);
    };
    simple(Weather, u"&Počasí"_s, u"Hlášení stavu počasí"_s, WeatherGrid, *dm_.PocasiTable, decl.weather());
    simple(ExternalDispatchers, u"E&xterní disp."_s, u"Externí dispečerské služby"_s, ExternalDispatcherGrid,
           *dm_.ExDispTable, decl.externalDispatchers());
    simple(Standby, u"P&ohotovost"_s, u"Pohotovost pracovníků"_s, StandbyGrid, *dm_.PohotTable, decl.standby());
    tabs_->insertTab(Trips, tripsPage(), u"&Výjezdy vozidel"_s);
    tabs_->insertTab(Work, workPage(), u"Výkony "_s);
    tabs_->insertTab(Course, coursePage(), u"Prů&běh služby"_s);
    simple(Passability, u"&Sjízdnost"_s, u"Sjízdnost vozovek"_s, PassabilityGrid, *dm_.SjizdnostTable,
           decl.passability());
    simple(Loading, u"&Nakládka "_s, u"Nakládka materiálu"_s, LoadingGrid, *dm_.NakladkaTable, decl.loading());
    simple(Workshops, u"&Dílny"_s, u"Výkony dílen"_s, WorkshopGrid, *dm_.DilnyTable, decl.workshops());
    simple(Notices, u"&Upozornění"_s, u"Upozornění"_s, NoticeGrid, *dm_.PoznamkaTable, decl.notices());
}

QWidget *Denik2007Form::tripsPage()
{
    const DiaryGrids decl(dm_);
    auto *split = new QSplitter(Qt::Vertical, tabs_);
    DataGrid *trips = makeGrid(TripGrid, *dm_.VyjezdyTable, decl.trips(), split);
    hint(trips, u"Výjezdy vozidel"_s);
    DataGrid *external = makeGrid(ExternalTripGrid, *dm_.PVyjezdyTable, decl.externalTrips(), split);
    // The lower course panel is hidden while the external trips level is shown.
    split->addWidget(makeLevels(TripLevels, trips, external, split));

    tripCoursePanel_ = new QWidget(split);
    DataGrid *course = makeGrid(TripCourseGrid, *dm_.PrubehTable, decl.tripCourse(), tripCoursePanel_);
    tripCourseNavigator_ =
        new RecordNavigator(*dm_.PrubehTable, RecordNavigator::Buttons(RecordNavigator::StandardButtons),
                            tripCoursePanel_);
    tripCourseNavigator_->setGrid(course);
    auto *bar = new QHBoxLayout;
    bar->addWidget(title(u"Průběh služby - SPZ"_s, tripCoursePanel_));
    bar->addWidget(tripCourseNavigator_);
    bar->addStretch();
    auto *panel = new QVBoxLayout(tripCoursePanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(bar);
    panel->addWidget(course, 1);
    split->addWidget(tripCoursePanel_);
    // The initial heights are 300 for trips and 200 for the course.
    split->setSizes({300, 200});
    return tabPage(Trips, u"Výjezdy vozidel "_s, *dm_.VyjezdyTable, split, trips);
}

QWidget *Denik2007Form::workPage()
{
    const DiaryGrids decl(dm_);
    auto *split = new QSplitter(Qt::Vertical, tabs_);
    DataGrid *trips = makeGrid(WorkTripGrid, *dm_.VyjezdyTable, decl.workTrips(), split);
    hint(trips, u"Výjezdy a výkony vozidel"_s);
    trips->setStyleCallback([](const widgets::RowRef &row, const widgets::ColumnSpec &) {
        std::optional<widgets::CellStyle> style;
        // A trip with at least one work row is green, black and bold. A null count reads as 0 and
        // gets no style.
        if (row.value(u"PocetV"_s).toLongLong() > 0)
            style = widgets::CellStyle{QColor(0x00, 0xFF, 0x00), Qt::black, true};
        return style;
    });
    DataGrid *external = makeGrid(ExternalWorkTripGrid, *dm_.PVyjezdyTable, decl.externalWorkTrips(), split);
    split->addWidget(makeLevels(WorkTripLevels, trips, external, split));

    auto *lower = new QWidget(split);
    DataGrid *work = makeGrid(WorkGrid, *dm_.VykonyTable, decl.work(), lower);
    workNavigator_ =
        new RecordNavigator(*dm_.VykonyTable, RecordNavigator::Buttons(RecordNavigator::StandardButtons), lower);
    workNavigator_->setGrid(work);
    auto *bar = new QHBoxLayout;
    bar->addWidget(workNavigator_);
    bar->addWidget(commandButton(u"Tisk"_s, u"Tisk"_s, lower));
    bar->addWidget(title(u"Výkony vozidel "_s, lower), 1);
    auto *layout = new QVBoxLayout(lower);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(work, 1);
    split->addWidget(lower);
    split->setSizes({250, 250});
    return tabPage(Work, u"Výjezdy vozidel"_s, *dm_.VyjezdyTable, split, trips);
}

QWidget *Denik2007Form::coursePage()
{
    const DiaryGrids decl(dm_);
    DataGrid *course = makeGrid(CourseGrid, *dm_.PrubehTable, decl.course(), tabs_);
    hint(course, u"Průběh služby"_s);
    course->setStyleCallback([](const widgets::RowRef &row, const widgets::ColumnSpec &) {
        std::optional<widgets::CellStyle> style;
        // A course row with DUL set is red on yellow and bold.
        if (row.value(u"DUL"_s).toBool())
            style = widgets::CellStyle{Qt::red, Qt::yellow, true};
        return style;
    });
    DataGrid *external = makeGrid(ExternalCourseGrid, *dm_.PPrubehTable, decl.externalCourse(), tabs_);
    auto *levels = makeLevels(CourseLevels, course, external, tabs_);
    return tabPage(Course, u"Průběh služby"_s, *dm_.PrubehTable, levels, course);
}

// ---------------------------------------------------------------- behaviour

void Denik2007Form::tabChanged(int tab)
{
    // The busy state lasts through the re-reads and any re-shown external span.
    datastore::BusyScope busy(dm_.op());
    rereadTab(tab);
    rereadLists();
    const auto reshow = [this](Levels which) {
        // An external level on screen is rebuilt for the current shift when its tab is opened
        // again.
        if (levels_.value(which)->currentLevel() == 1)
            showExternal(which);
    };
    if (tab == Trips)
        reshow(TripLevels);
    else if (tab == Work)
        reshow(WorkTripLevels);
    else if (tab == Course)
        reshow(CourseLevels);
}

void Denik2007Form::rereadTab(int tab)
{
    QList<Dataset *> data;
    switch (Tab(tab)) {
    case Weather: data = {dm_.PocasiTable}; break;
    case ExternalDispatchers: data = {dm_.ExDispTable}; break;
    case Standby: data = {dm_.PohotTable}; break;
    case Trips: data = {dm_.VyjezdyTable}; break;
    // The Work tab re-reads both trips and work rows.
    case Work: data = {dm_.VyjezdyTable, dm_.VykonyTable}; break;
    case Course: data = {dm_.PrubehTable}; break;
    case Passability: data = {dm_.SjizdnostTable}; break;
    case Loading: data = {dm_.NakladkaTable}; break;
    case Workshops: data = {dm_.DilnyTable}; break;
    case Notices: data = {dm_.PoznamkaTable}; break;
    }
    for (Dataset *ds : data)
        if (ds->isActive())
            widgets::runGuarded([ds] { ds->refresh(); });
}

void Denik2007Form::rereadLists()
{
    for (Dataset *list : {dm_.OSTable, dm_.DSTable, dm_.CDTable, dm_.LidiTable, dm_.SPZTable, dm_.OkruhyTable,
                          dm_.CSilnicTable, dm_.OdberTable, dm_.CPohotTable, dm_.InternetTable})
        if (list->isActive() && !list->isEditing())
            widgets::runGuarded([list] { list->refresh(); });
}

void Denik2007Form::levelChanged(Levels which, int level)
{
    if (level == 1)
        showExternal(which);
    else
        leaveExternal(which);
}

void Denik2007Form::showExternal(Levels which)
{
    // The trip and work-trip levels share externalTrips_; only the course has its own span.
    ExternalSpan &span = which == CourseLevels ? *externalCourse_ : *externalTrips_;
    widgets::runGuarded([&] {
        datastore::BusyScope busy(dm_.op());
        span.show(ExternalSpan::condition(*dm_.SluzbaTable, dm_.session().LoginDS));
    });
    // While external trips are shown, the local panels below them that follow a local trip are
    // hidden.
    if (which == TripLevels)
        tripCoursePanel_->hide();
    else if (which == WorkTripLevels)
        grids_.value(WorkGrid)->parentWidget()->hide();
}

void Denik2007Form::leaveExternal(Levels which)
{
    ExternalSpan &span = which == CourseLevels ? *externalCourse_ : *externalTrips_;
    widgets::runGuarded([&] { span.leave(); });
    if (which == TripLevels)
        tripCoursePanel_->show();
    else if (which == WorkTripLevels)
        grids_.value(WorkGrid)->parentWidget()->show();
}

bool Denik2007Form::inside(const QWidget *area, const QWidget *widget) const
{
    // Null-safe; a widget counts as inside itself.
    return area && widget && (area == widget || area->isAncestorOf(widget));
}

void Denik2007Form::focusMoved(QWidget *old, QWidget *now)
{
    // Only moves inside this window count: a question box does not leave a tab.
    if (closing_ || !now || now->window() != this)
        return;
    const bool inTrips = inside(tabs_->widget(Trips), now);
    // The course follows the current trip while the focus is on the Trips page, and the shift
    // elsewhere. It is relinked only when this changes.
    if (inTrips && !courseUnderTrips())
        linkCourseToTrips();
    else if (!inTrips && courseUnderTrips())
        linkCourseToShift();

    // Dispatchers of every centre may be chosen as external dispatchers.
    Dataset &staff = *dm_.LidiTable;
    const bool inExternal = inside(grids_.value(ExternalDispatcherGrid), now);
    // The staff list's filter state is remembered on entering the external dispatcher grid and
    // restored on leaving it.
    if (inExternal && !staffListOpened_) {
        staffListWasFiltered_ = staff.isFiltered();
        staffListOpened_ = true;
        widgets::runGuarded([&] { staff.setFiltered(false); });
    } else if (!inExternal && staffListOpened_) {
        staffListOpened_ = false;
        widgets::runGuarded([&] { staff.setFiltered(staffListWasFiltered_); });
    }

    // Work rows are entered against a stored trip. A cell editor left by
    // Tab writes its value only after the focus has moved: look again then.
    DataGrid *workTrips = grids_.value(WorkTripGrid);
    if (inside(workTrips, old) && !inside(workTrips, now)) {
        // Tried now and again from the event queue, after a cell editor left by Tab has written
        // its value.
        postTripLeftBehind();
        QMetaObject::invokeMethod(this, &Denik2007Form::postTripLeftBehind, Qt::QueuedConnection);
    }
}

void Denik2007Form::postTripLeftBehind()
{
    Dataset &trips = *dm_.VyjezdyTable;
    // A trip is posted only when the focus is outside the work-trip grid and the trip is still in
    // edit.
    if (!closing_ && !inside(grids_.value(WorkTripGrid), QApplication::focusWidget()) && trips.isActive()
        && trips.isEditing())
        widgets::runGuarded([&] { trips.post(); });
}

bool Denik2007Form::courseUnderTrips() const
{
    return dm_.PrubehTable->masterSource() == dm_.VyjezdyTable;
}

void Denik2007Form::linkCourseToTrips()
{
    // Trips' DS, Zaznam, IDZ and ID link to the course's DS, Zaznam, IDZ and IDV, so the course
    // shows rows of the current trip.
    relinkCourse(*dm_.VyjezdyTable, u"DS;Zaznam;IDZ;ID"_s, u"DS;Zaznam;IDZ;IDV"_s);
}

void Denik2007Form::linkCourseToShift()
{
    relinkCourse(*dm_.SluzbaTable, u"DS;Zaznam;ID"_s, u"DS;Zaznam;IDZ"_s);
}

void Denik2007Form::relinkCourse(Dataset &master, const QString &masterFields, const QString &indexFields)
{
    Dataset &course = *dm_.PrubehTable;
    widgets::runGuarded([&] {
        if (course.isActive())
            course.checkBrowseMode();
        // The master link and index change only while the course is closed. It is reopened under
        // the new master.
        course.close();
        course.setMasterSource(&master);
        course.setMasterFields(masterFields);
        course.setIndexFieldNames(indexFields);
        course.open();
    });
}

// ---------------------------------------------------------------- closing a shift

std::optional<datastore::ShiftKey> Denik2007Form::currentShift() const
{
    Dataset &shifts = *dm_.SluzbaTable;
    // No key while a shift is being inserted: it is not stored yet, so it cannot be closed or
    // verified.
    if (!shifts.isActive() || shifts.isEmpty() || shifts.state() == dataset::DatasetState::Insert)
        return std::nullopt;
    return datastore::ShiftKey{shifts.fieldByName(u"DS"_s).asString(),
                               int(shifts.fieldByName(u"Zaznam"_s).asInteger())};
}

// "Uzavřeno <kdo> <kdy>[, opraveno po uzavření]" over the current shift;
// the commands that need a closed shift or an open one follow it.
void Denik2007Form::showClosingState()
{
    QString text;
    widgets::runGuarded([&] {
        if (const auto shift = currentShift())
            text = datastore::ShiftSeal(dm_.connection()).stateText(*shift);
    });
    // A failed read leaves the text empty, and the shift then counts as not sealed.
    shiftSealed_ = !text.isEmpty();
    closingLabel_->setText(text);
    closingLabel_->setToolTip(text);
    // Closing is offered only for an unsealed shift; verifying and opening the printout only for a
    // sealed one.
    closeShiftAction_->setEnabled(!shiftSealed_);
    verifyClosingAction_->setEnabled(shiftSealed_);
    openPrintoutAction_->setEnabled(shiftSealed_);
}

void Denik2007Form::closingStateMayHaveChanged()
{
    // Once per burst of writes, after the write is through.
    if (!shiftSealed_ || closingStateQueued_ || closing_)
        return;
    closingStateQueued_ = true;
    // Queued so the state is read once, after the burst of writes, when the data module's write is
    // through.
    QMetaObject::invokeMethod(
        this,
        [this] {
            closingStateQueued_ = false;
            showClosingState();
        },
        Qt::QueuedConnection);
}

void Denik2007Form::guardTyping(QWidget *editor, Dataset &data)
{
    // The map entry lets eventFilter find the dataset behind each guarded editor.
    typingGuards_.insert(editor, &data);
    editor->installEventFilter(this);
}

bool Denik2007Form::typingRefused(QObject *editor, const QEvent *event)
{
    Dataset *data = typingGuards_.value(editor);
    // The guard applies only to a sealed shift, below levels 1 and 2, on an open dataset not
    // already in edit.
    if (!data || !shiftSealed_ || dm_.levelIs("1") || dm_.levelIs("2") || !data->isActive() || data->isEditing())
        return false;
    // A read-only line edit never starts an edit.
    if (const auto *line = qobject_cast<const QLineEdit *>(editor); line && line->isReadOnly())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Counted as typing: a printable character without Ctrl or Alt, F2, or a plain Backspace or
    // Delete.
    const bool typing = (plain && !key->text().isEmpty() && key->text().at(0).isPrint())
                        || key->key() == Qt::Key_F2 || (plain && key->key() == Qt::Key_Backspace)
                        || (plain && key->key() == Qt::Key_Delete);
    // A typing key starts the edit so the record rules decide first. If they refuse, the key is
    // swallowed; if they allow it, the key goes on to the editor.
    return typing && !widgets::runGuarded([data] { data->edit(); });
}

void Denik2007Form::closeShift()
{
    widgets::runGuarded([this] {
        reports::ShiftClosing(dm_, QCoreApplication::applicationDirPath()).closeCurrentShift();
    });
    // The state is re-read even when closing failed.
    showClosingState();
}

void Denik2007Form::verifyClosing()
{
    widgets::runGuarded([this] {
        const auto shift = currentShift();
        if (!shift)
            return;
        const datastore::SealVerdict verdict = datastore::ShiftSeal(dm_.connection()).verify(*shift);
        // A shift not closed gets the reason alone. Otherwise the message is "Ověření uzavřené
        // směny 5 / 10: shoda" for number 5 at centre "10", followed by the reason on the next
        // line.
        if (verdict.outcome == datastore::SealVerdict::Outcome::NotClosed)
            dm_.op().message(verdict.reason);
        else
            dm_.op().message(u"Ověření uzavřené směny "_s + shift->text() + u": "_s + verdict.word() + u'\r'
                             + verdict.reason);
    });
}

void Denik2007Form::openClosedPrintout()
{
    widgets::runGuarded([this] {
        const auto shift = currentShift();
        if (!shift)
            return;
        // The stored PDF is written to a file and handed to the system to open; a failure to open
        // is reported.
        const QString path = reports::ShiftClosing::writePrintout(dm_.connection(), *shift);
        if (!reportengine::Exporter::open(path))
            dm_.op().message(reportengine::Exporter::cannotOpen(path));
    });
}

// ---------------------------------------------------------------- closing

void Denik2007Form::closingSteps()
{
    // Set first, so the focus, shift and closing-state handlers triggered by the steps below
    // return at once.
    closing_ = true;
    for (Dataset *ds : {dm_.SluzbaTable, dm_.DispTable, dm_.ExDispTable, dm_.PocasiTable, dm_.PohotTable,
                        dm_.VyjezdyTable, dm_.VykonyTable, dm_.PrubehTable, dm_.SjizdnostTable,
                        dm_.NakladkaTable, dm_.PoznamkaTable, dm_.DilnyTable})
        if (ds->isActive() && ds->state() == dataset::DatasetState::Edit)
            widgets::runGuarded([ds] {
                ds->post();
                ds->refresh();
            });
    // The course is returned to its shift link, and both external spans are left.
    if (courseUnderTrips())
        linkCourseToShift();
    widgets::runGuarded([this] {
        externalTrips_->leave();
        externalCourse_->leave();
    });
    // The staff list gets back the filter state it had before the external dispatcher grid opened
    // it.
    if (staffListOpened_) {
        staffListOpened_ = false;
        widgets::runGuarded([this] { dm_.LidiTable->setFiltered(staffListWasFiltered_); });
    }
}

void Denik2007Form::closeEvent(QCloseEvent *event)
{
    // closingSteps runs at most once; the window always accepts the close and then emits closed.
    if (!closing_)
        closingSteps();
    event->accept();
    Q_EMIT closed();
}

} // namespace diary
