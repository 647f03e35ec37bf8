/*
 * Builds the material consumption window and redraws its three tabs, each a chart above a table,
 * from one cached MaterialConsumption::Totals. refresh() checks the period, reads the density
 * bands and every aggregate for the period and centre, then showDays, showCentres and showDensity
 * rebuild the charts and tables from totals_ without another query. Choosing another material only
 * calls showDensity, so it redraws from the cache. The outlier list is fetched from the database
 * only when asked for, and each refresh or redraw of the density tab empties it. charts_ and
 * numbers_ are indexed by the Tab values, so the tabs must be built in that order.
 */
#include "materialdashboard.h"

#include "chartexport.h"
#include "densitybanddialog.h"

#include "dataset/datetime.h"
#include "datastore/datamodule.h"
#include "widgets/guard.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace reports {

using namespace Qt::Literals::StringLiterals;

namespace {

// The values double as indexes into charts_ and numbers_, because the constructor builds the days
// tab, then the centres tab, then the density tab, and each build appends one chart and one table.
enum Tab { DaysTab, CentresTab, DensityTab };

// Built once on first use and shared by every number item, so values show with the Czech decimal
// comma (for example 12,5).
const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech);
    return locale;
}

// Brine and CaCl2 are kept in litres; the charts stack them in m³ beside
// the tonnes of the solid materials.
bool isLiquid(int index)
{
    // The index counts from 0, so these are the second and seventh of the material codes 1..7.
    return index == 1 || index == 6;
}

QString unitOf(int index)
{
    return isLiquid(index) ? u"l"_s : u"t"_s;
}

// Only the charts convert the amounts; the tables keep litres. For example, 2500 l of brine stacks
// as 2.5 m³ beside the tonnes.
double chartAmount(int index, double amount)
{
    return isLiquid(index) ? amount / 1000.0 : amount;
}

// Holds one colour per material in the same 0-based order as materialNames(), so a material keeps
// its colour on both the days chart and the centres chart.
const QList<QColor> &materialColours()
{
    static const QList<QColor> colours{QColor(0x1f, 0x77, 0xb4), QColor(0x17, 0xbe, 0xcf), QColor(0x8c, 0x56, 0x4b),
                                       QColor(0x7f, 0x7f, 0x7f), QColor(0xff, 0x7f, 0x0e), QColor(0xbc, 0xbd, 0x22),
                                       QColor(0x94, 0x67, 0xbd)};
    return colours;
}

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The text is rounded to `decimals` places in the Czech locale, while Qt::UserRole keeps the
// unrounded double. For example, 12.345 shows as "12,3" but its data stays 12.345.
QTableWidgetItem *numberItem(double value, int decimals = 1)
{
    QTableWidgetItem *item = textItem(czech().toString(value, 'f', decimals));
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Editing is shut off twice: here for the whole table, and by textItem for each cell.
QTableWidget *numbersTable(QWidget *parent, const QStringList &captions)
{
    auto *table = new QTableWidget(0, int(captions.size()), parent);
    table->setHorizontalHeaderLabels(captions);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    return table;
}

// The unit in a caption follows unitOf, so the liquid columns read "(l)" even though the charts
// show m³.
QStringList materialCaptions()
{
    QStringList out;
    for (int m = 0; m < MaterialConsumption::MaterialCount; ++m)
        out << MaterialConsumption::materialNames()[m] + u" ("_s + unitOf(m) + u")"_s;
    return out;
}

// The view takes the new chart as its own, and later redraws reuse that chart through cleared()
// rather than making a new one.
QChartView *chartView(QWidget *parent, const QString &name)
{
    auto *chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(260);
    return view;
}

// Replaces what a chart shows (its series and axes).
QChart *cleared(QChartView *view, const QString &title)
{
    // removeAllSeries also deletes the series, so the bar sets and lines of the previous redraw go
    // with them.
    QChart *chart = view->chart();
    chart->removeAllSeries();
    // chart->axes() returns a copy of the list, so removing while looping is fine. removeAxis only
    // detaches an axis, so each one is deleted here; without this, every redraw would leave its
    // old axes behind.
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    chart->setTitle(title);
    return chart;
}

// Takes a fraction, not a percentage. For example, 0.125 gives "12,5 %".
QString sharePercent(double share)
{
    return czech().toString(share * 100.0, 'f', 1) + u" %"_s;
}

} // namespace

// The tabs are added in Tab order because charts_ and numbers_ are indexed by it.
MaterialDashboard::MaterialDashboard(datastore::SQLDM1 &dm, QWidget *parent)
    : QDialog(parent), dm_(dm), consumption_(dm.connection()), bands_(dm)
{
    setWindowTitle(Caption);
    setObjectName(u"MaterialDashboard"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    tabs_ = new QTabWidget(this);
    tabs_->addTab(chartTab(DaysTab, u"grafDny"_s, QStringList{u"Datum"_s, u"Výjezdy"_s, u"Výkony"_s} + materialCaptions()),
                  u"Materiál po dnech"_s);
    tabs_->addTab(chartTab(CentresTab, u"grafStrediska"_s,
                           QStringList{u"DS"_s, u"Třída"_s, u"Výjezdy"_s, u"Výkony"_s} + materialCaptions()),
                  u"Střediska a třídy silnic"_s);
    tabs_->addTab(buildDensityTab(), u"Gramáž posypu"_s);
    layout->addWidget(tabs_, 1);
    resize(1100, 720);
    // The period starts as the span of days that have trips. With no trips it falls back to the 30
    // days up to today on the data module's clock. setDate is not connected to anything, so only
    // the refresh() below computes the first view.
    const auto span = consumption_.tripDays();
    const QDate today = dm_.clock().now().date();
    from_->setDate(span ? span->first : today.addDays(-30));
    to_->setDate(span ? span->second : today);
    refresh();
}

QWidget *MaterialDashboard::buildTop()
{
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    // Both date edits show the shared short date format and offer a calendar popup.
    const auto dateEdit = [top](const QString &name) {
        auto *edit = new QDateEdit(top);
        edit->setObjectName(name);
        edit->setDisplayFormat(QString::fromLatin1(dataset::DateTime::ShortDateFormat));
        edit->setCalendarPopup(true);
        return edit;
    };
    from_ = dateEdit(u"od"_s);
    to_ = dateEdit(u"do"_s);
    row->addWidget(new QLabel(u"Období od:"_s, top));
    row->addWidget(from_);
    row->addWidget(new QLabel(u"do:"_s, top));
    row->addWidget(to_);
    auto *show = new QPushButton(u"&Zobrazit"_s, top);
    show->setToolTip(u"Přepočítat přehled za zvolené období"_s);
    // A date change alone does not recompute anything; this button runs refresh(), which reads
    // both edits.
    connect(show, &QPushButton::clicked, this, [this] { widgets::runGuarded([this] { refresh(); }); });
    row->addWidget(show);
    // Checked means the session's own centre, LoginDS. Unchecked makes period() pass an empty
    // centre, which means every centre. A toggle recomputes at once.
    centreBox_ = new QCheckBox(u"DS-"_s + dm_.session().LoginDS, top);
    centreBox_->setToolTip(u"Zobrazit data DS / podnik"_s);
    centreBox_->setChecked(true);
    connect(centreBox_, &QCheckBox::toggled, this, [this] { widgets::runGuarded([this] { refresh(); }); });
    row->addWidget(centreBox_);
    row->addStretch(1);
    bandsButton_ = new QPushButton(u"Pásma &gramáže…"_s, top);
    // The bands button is enabled only when the session's LoginKod is "1"; every other login gets
    // it greyed out, with a tooltip saying why.
    const bool administrator = dm_.session().LoginKod == u"1"_s;
    bandsButton_->setEnabled(administrator);
    bandsButton_->setToolTip(administrator ? u"Nastavit cílová pásma gramáže materiálů"_s
                                           : u"Pásma gramáže smí měnit jen administrátor"_s);
    connect(bandsButton_, &QPushButton::clicked, this, [this] { widgets::runGuarded([this] { editBands(); }); });
    row->addWidget(bandsButton_);
    auto *close = new QPushButton(u"&Zavřít"_s, top);
    close->setToolTip(u"Zavřít formulář"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    return top;
}

QWidget *MaterialDashboard::exportBar(int tab)
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Each button captures its own tab number, so an export always writes that tab's chart or
    // table, whichever tab is showing.
    const auto button = [this, bar, row, tab](const QString &caption, const QString &hint, Export kind) {
        auto *b = new QPushButton(caption, bar);
        b->setToolTip(hint);
        b->setObjectName(hint);
        connect(b, &QPushButton::clicked, this, [this, tab, kind] { widgets::runGuarded([=, this] { exportTab(tab, kind); }); });
        row->addWidget(b);
    };
    row->addStretch(1);
    button(u"Graf PNG"_s, u"Uložit graf jako obrázek PNG"_s, Export::Png);
    button(u"Graf PDF"_s, u"Uložit graf do PDF"_s, Export::Pdf);
    button(u"Čísla do Excelu"_s, u"Převod čísel do Excelu"_s, Export::Workbook);
    return bar;
}

// The chart and the table are appended to charts_ and numbers_ before they are placed, so their
// index equals `tab` only when the tabs are built in Tab order. The splitter gives the chart three
// parts of the height and the table one.
QWidget *MaterialDashboard::chartTab(int tab, const QString &chartName, const QStringList &captions)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *split = new QSplitter(Qt::Vertical, page);
    charts_ << chartView(split, chartName);
    numbers_ << numbersTable(split, captions);
    split->addWidget(charts_.last());
    split->addWidget(numbers_.last());
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    layout->addWidget(exportBar(tab));
    return page;
}

QWidget *MaterialDashboard::buildDensityTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *choice = new QHBoxLayout();
    choice->addWidget(new QLabel(u"Materiál:"_s, page));
    material_ = new QComboBox(page);
    material_->setObjectName(u"material"_s);
    for (int m = 0; m < MaterialConsumption::MaterialCount; ++m)
        material_->addItem(MaterialConsumption::materialNames()[m], m + 1);
    // The signal is connected after the items are added, so filling the box, which moves the index
    // from -1 to 0, does not call showDensity before any totals exist.
    connect(material_, &QComboBox::currentIndexChanged, this, [this] { widgets::runGuarded([this] { showDensity(); }); });
    choice->addWidget(material_);
    share_ = new QLabel(page);
    share_->setObjectName(u"podil"_s);
    choice->addWidget(share_, 1);
    layout->addLayout(choice);

    auto *split = new QSplitter(Qt::Horizontal, page);
    auto *left = new QSplitter(Qt::Vertical, split);
    charts_ << chartView(left, u"grafGramaz"_s);
    numbers_ << numbersTable(left, {u"Od g/m²"_s, u"Do g/m²"_s, u"V pásmu"_s, u"Mimo pásmo"_s});
    left->addWidget(charts_.last());
    left->addWidget(numbers_.last());
    auto *right = new QWidget(split);
    auto *list = new QVBoxLayout(right);
    list->setContentsMargins(0, 0, 0, 0);
    auto *load = new QPushButton(u"Řádky &mimo pásmo"_s, right);
    load->setToolTip(u"Vypsat výkony mimo cílové pásmo gramáže"_s);
    connect(load, &QPushButton::clicked, this, [this] { widgets::runGuarded([this] { showOutliers(); }); });
    list->addWidget(load);
    outlierNote_ = new QLabel(right);
    list->addWidget(outlierNote_);
    outliers_ = numbersTable(right, {u"DS"_s, u"Záznam"_s, u"Datum"_s, u"SPZ"_s, u"Silnice"_s, u"g/m²"_s});
    outliers_->setObjectName(u"mimoPasmo"_s);
    outliers_->setToolTip(u"Dvojklik: kde řádek najít v deníku"_s);
    // Only the row is taken from the double click; the column does not matter, because outlierText
    // looks the row up in outlierRows_.
    connect(outliers_, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        widgets::Messages::current().information(outlierText(row));
    });
    list->addWidget(outliers_, 1);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    layout->addWidget(exportBar(DensityTab));
    return page;
}

MaterialConsumption::Period MaterialDashboard::period() const
{
    // An empty centre string asks MaterialConsumption for every centre.
    return {from_->date(), to_->date(), centreBox_->isChecked() ? dm_.session().LoginDS : QString()};
}

void MaterialDashboard::refresh()
{
    // Equal dates are allowed and give a single day; only a start after the end is refused, and
    // then nothing is recomputed.
    if (from_->date() > to_->date()) {
        widgets::Messages::current().information(u"Začátek období musí být nejpozději jeho konec."_s);
        return;
    }
    // The range 0..4 matches totals(), which reports statements 1, 2 and 3; the 4 is set below
    // once it returns. There is no cancel button, and the dialog appears only if the work takes
    // longer than 500 ms.
    QProgressDialog progress(u"Počítám přehled spotřeby materiálu…"_s, QString(), 0, 4, this);
    progress.setWindowTitle(Caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on every exit, including when totals() throws.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The bands are read again on every refresh, so changes saved in the band dialog take effect
    // here.
    bandOf_ = bands_.read();
    totals_ = consumption_.totals(period(), [&progress](int step) { progress.setValue(step); });
    progress.setValue(4);
    // The outlier list belonged to the previous period, so it is emptied before the tabs are
    // redrawn.
    outlierRows_.clear();
    outliers_->setRowCount(0);
    outlierNote_->clear();
    showDays();
    showCentres();
    showDensity();
    // Sized once filled: sizing on every new cell would cost the square of the cells.
    for (QTableWidget *table : numbers_)
        table->resizeColumnsToContents();
}

void MaterialDashboard::showDays()
{
    QChart *chart = cleared(charts_[DaysTab], u"Materiál po dnech (t, solanka a CaCl2 v m³) a počet výjezdů"_s);
    auto *bars = new QStackedBarSeries();
    QStringList days;
    QTableWidget *table = numbers_[DaysTab];
    table->setRowCount(int(totals_.days.size()));
    auto *trips = new QLineSeries();
    trips->setName(u"Výjezdy"_s);
    trips->setPen(QPen(Qt::darkRed, 2));
    // Totals for the whole period decide which materials get a bar set at all, so a material never
    // used in the period gets no bar set and no legend entry.
    MaterialConsumption::Amounts sums{};
    for (const auto &day : totals_.days)
        for (int m = 0; m < MaterialConsumption::MaterialCount; ++m)
            sums[m] += day.amounts[m];
    // An unused material keeps a null entry, so the loops below can still index the sets by
    // material.
    QList<QBarSet *> sets(MaterialConsumption::MaterialCount, nullptr);
    for (int m = 0; m < MaterialConsumption::MaterialCount; ++m)
        if (sums[m] != 0.0) {
            sets[m] = new QBarSet(MaterialConsumption::materialNames()[m]);
            sets[m]->setColor(materialColours()[m]);
        }
    qint64 mostTrips = 0;
    for (int i = 0; i < totals_.days.size(); ++i) {
        const auto &day = totals_.days[i];
        days << day.date.toString(u"d.M."_s);
        // The trip point sits at x = i, the same index as the i-th bar category, so the line runs
        // over the bars of its day.
        trips->append(i, double(day.trips));
        mostTrips = std::max(mostTrips, day.trips);
        table->setItem(i, 0, textItem(dataset::DateTime::shortDate(day.date)));
        table->setItem(i, 1, numberItem(double(day.trips), 0));
        table->setItem(i, 2, numberItem(double(day.workRows), 0));
        for (int m = 0; m < MaterialConsumption::MaterialCount; ++m) {
            // The table gets every material in its stored unit, even an unused one; only the chart
            // converts liquids and skips the empty sets.
            table->setItem(i, 3 + m, numberItem(day.amounts[m]));
            if (sets[m])
                sets[m]->append(chartAmount(m, day.amounts[m]));
        }
    }
    for (QBarSet *set : sets)
        if (set)
            bars->append(set);
    chart->addSeries(bars);
    chart->addSeries(trips);
    auto *x = new QBarCategoryAxis();
    x->append(days);
    // With more than 20 days, the labels turn upright so they do not overlap.
    x->setLabelsAngle(days.size() > 20 ? -90 : 0);
    chart->addAxis(x, Qt::AlignBottom);
    auto *amounts = new QValueAxis();
    amounts->setTitleText(u"t / m³"_s);
    amounts->setLabelFormat(u"%.0f"_s);
    chart->addAxis(amounts, Qt::AlignLeft);
    auto *count = new QValueAxis();
    count->setTitleText(u"výjezdy"_s);
    count->setLabelFormat(u"%.0f"_s);
    // Trips get their own right-hand axis with about five whole-number ticks. For example, 23
    // trips gives step (23 + 4) / 5 = 5 and range (23 / 5 + 1) * 5 = 25. Exactly 25 gives step 5
    // and range 30. No trips at all gives top 1, step 1 and range 2.
    const qint64 top = std::max<qint64>(mostTrips, 1);
    const qint64 step = std::max<qint64>(1, (top + 4) / 5);
    count->setRange(0, double((top / step + 1) * step)); // room above the busiest day
    count->setTickType(QValueAxis::TicksDynamic);
    count->setTickAnchor(0);
    count->setTickInterval(double(step));
    chart->addAxis(count, Qt::AlignRight);
    bars->attachAxis(x);
    bars->attachAxis(amounts);
    trips->attachAxis(x);
    trips->attachAxis(count);
    // Nice numbers are applied after the bars are attached, so the range fits their stacked
    // heights.
    amounts->applyNiceNumbers();
}

void MaterialDashboard::showCentres()
{
    QChart *chart = cleared(charts_[CentresTab], u"Materiál podle středisek a tříd silnic (t, solanka a CaCl2 v m³)"_s);
    auto *bars = new QStackedBarSeries();
    QList<QBarSet *> sets;
    // All seven sets are made up front so that each row can append to every set; the sets that
    // stay empty are removed below.
    for (int m = 0; m < MaterialConsumption::MaterialCount; ++m) {
        sets << new QBarSet(MaterialConsumption::materialNames()[m]);
        sets.last()->setColor(materialColours()[m]);
    }
    QTableWidget *table = numbers_[CentresTab];
    table->setRowCount(int(totals_.centreClasses.size()));
    QStringList categories;
    QString lastCentre;
    for (int i = 0; i < totals_.centreClasses.size(); ++i) {
        const auto &cc = totals_.centreClasses[i];
        // One bar per centre and road class, labelled for example "DS <centre> I.".
        categories << u"DS %1 %2"_s.arg(cc.centre, MaterialConsumption::roadClassName(cc.roadClass));
        table->setItem(i, 0, textItem(cc.centre));
        table->setItem(i, 1, textItem(MaterialConsumption::roadClassName(cc.roadClass)));
        // The trips of a centre stand on its first row: a trip has no road class.
        if (cc.centre != lastCentre)
            table->setItem(i, 2, numberItem(double(totals_.tripsPerCentre.value(cc.centre)), 0));
        else
            table->setItem(i, 2, textItem({}));
        // This comparison only works because centreClasses is ordered by centre. Without that
        // order, one centre's trips would show on more than one row. A centre missing from
        // tripsPerCentre shows 0.
        lastCentre = cc.centre;
        table->setItem(i, 3, numberItem(double(cc.workRows), 0));
        for (int m = 0; m < MaterialConsumption::MaterialCount; ++m) {
            table->setItem(i, 4 + m, numberItem(cc.amounts[m]));
            sets[m]->append(chartAmount(m, cc.amounts[m]));
        }
    }
    // A set whose sum is zero is never handed to the series, so the series does not own it and it
    // is deleted here.
    for (QBarSet *set : sets) {
        if (set->sum() != 0.0)
            bars->append(set);
        else
            delete set;
    }
    chart->addSeries(bars);
    auto *x = new QBarCategoryAxis();
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis();
    y->setTitleText(u"t / m³"_s);
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    y->applyNiceNumbers();
}

// The bars stand at 0, 1, 2, …; the axis names the lower edges of the
// classes in g/m², at most about a dozen of them, so that none is cut short.
QCategoryAxis *MaterialDashboard::densityAxis(const QList<DensityDistribution::Bin> &bins)
{
    // Each label sits on the end value it is appended with, so the label for bins[i].from lands at
    // i - 0.5, the left edge of bar i.
    auto *axis = new QCategoryAxis();
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTitleText(u"g/m²"_s);
    axis->setRange(-0.5, std::max<qsizetype>(bins.size(), 1) - 0.5);
    // For example, 30 bins give step (30 + 11) / 12 = 3, which labels bins 0, 3, …, 27. Since (30
    // - 1) % 3 = 2, a closing label to + 1 is added at 29.5, the right end of the range. With 12
    // bins or fewer, every bin is labelled and no closing label is added. With no bins, the range
    // is -0.5..0.5 and the axis has no labels.
    const qsizetype step = std::max<qsizetype>(1, (bins.size() + 11) / 12);
    for (qsizetype i = 0; i < bins.size(); i += step)
        axis->append(QString::number(bins[i].from), double(i) - 0.5);
    if (!bins.isEmpty() && (bins.size() - 1) % step != 0)
        axis->append(QString::number(bins.last().to + 1), double(bins.size()) - 0.5);
    return axis;
}

void MaterialDashboard::showDensity()
{
    // The combo data is the code 1..7, so the name is looked up at code - 1.
    const int material = material_->currentData().toInt();
    // A material with no band read gets QMap's default-constructed Band, and its isSet() then
    // decides the unbanded path below.
    const auto band = bandOf_.value(material);
    const DensityDistribution distribution(totals_.density, material, band);
    const QString name = MaterialConsumption::materialNames()[material - 1];
    QChart *chart = cleared(charts_[DensityTab], u"Gramáž posypu – %1, cílové pásmo %2"_s.arg(
                                                     name, DensityDistribution::bandText(band)));
    QString share = u"Výkonů s gramáží: %1"_s.arg(distribution.rows());
    if (band.isSet())
        share += u", mimo pásmo %1: %2 (%3)"_s.arg(DensityDistribution::bandText(band)).arg(distribution.outside())
                     .arg(sharePercent(distribution.outsideShare()));
    else
        share += u", pásmo nenastaveno"_s;
    share_->setText(share);

    // Without a band, every row counts as inside, so a single green series named "Výkony" is shown
    // and the red set is deleted unused.
    auto *inside = new QBarSet(band.isSet() ? u"V pásmu"_s : u"Výkony"_s);
    inside->setColor(QColor(0x2c, 0xa0, 0x2c));
    auto *outside = new QBarSet(u"Mimo pásmo"_s);
    outside->setColor(QColor(0xd6, 0x27, 0x28));
    const auto bins = distribution.bins();
    QTableWidget *table = numbers_[DensityTab];
    table->setRowCount(int(bins.size()));
    for (int i = 0; i < bins.size(); ++i) {
        const auto &bin = bins[i];
        inside->append(double(bin.inside));
        outside->append(double(bin.outside));
        table->setItem(i, 0, numberItem(double(bin.from), 0));
        table->setItem(i, 1, numberItem(double(bin.to), 0));
        table->setItem(i, 2, numberItem(double(bin.inside), 0));
        table->setItem(i, 3, numberItem(double(bin.outside), 0));
    }
    auto *bars = new QStackedBarSeries();
    bars->append(inside);
    if (band.isSet())
        bars->append(outside);
    else
        delete outside;
    chart->addSeries(bars);
    chart->addAxis(densityAxis(bins), Qt::AlignBottom);
    // cleared() removed every axis, so the only horizontal axis is the category axis just added.
    QAbstractAxis *x = chart->axes(Qt::Horizontal).constFirst();
    auto *y = new QValueAxis();
    y->setTitleText(u"počet výkonů"_s);
    y->setLabelFormat(u"%.0f"_s);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    y->applyNiceNumbers();
    // The list of rows outside the band belonged to the material shown before, so it is emptied
    // here.
    outlierRows_.clear();
    outliers_->setRowCount(0);
    outlierNote_->clear();
}

void MaterialDashboard::showOutliers()
{
    const int material = material_->currentData().toInt();
    const auto band = bandOf_.value(material);
    outliers_->setRowCount(0);
    // Without a band there is nothing to compare against, so the list stays empty and only the
    // note explains why.
    if (!band.isSet()) {
        outlierNote_->setText(u"Materiál nemá nastavené cílové pásmo."_s);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The query uses period() as the edits read now and is capped at OutlierLimit (500) rows.
    outlierRows_ = consumption_.outliers(period(), material, band.from, band.to, OutlierLimit);
    outliers_->setRowCount(int(outlierRows_.size()));
    for (int i = 0; i < outlierRows_.size(); ++i) {
        const auto &row = outlierRows_[i];
        outliers_->setItem(i, 0, textItem(row.centre));
        outliers_->setItem(i, 1, numberItem(double(row.shift), 0));
        outliers_->setItem(i, 2, textItem(dataset::DateTime::shortDate(row.date)));
        outliers_->setItem(i, 3, textItem(row.vehicle));
        outliers_->setItem(i, 4, textItem(row.road));
        outliers_->setItem(i, 5, numberItem(double(row.gramaz), 0));
    }
    outliers_->resizeColumnsToContents();
    // The total comes from the density counts of the last refresh. For example, 500 rows shown out
    // of 730 outside gives "Zobrazeno prvních 500 z 730 výkonů mimo pásmo."
    const qint64 all = DensityDistribution(totals_.density, material, band).outside();
    outlierNote_->setText(outlierRows_.size() < all
                              ? u"Zobrazeno prvních %1 z %2 výkonů mimo pásmo."_s.arg(outlierRows_.size()).arg(all)
                              : u"Výkonů mimo pásmo: %1"_s.arg(all));
}

QString MaterialDashboard::outlierText(int row) const
{
    // A row outside the list, for example after the list was emptied, gives an empty text.
    if (row < 0 || row >= outlierRows_.size())
        return {};
    const auto &r = outlierRows_[row];
    // Each arg() fills every occurrence of the lowest remaining marker, so the single
    // .arg(r.centre) fills both %2 and the single .arg(r.shift) fills both %3. The last call fills
    // %4, %5 and %6 together, and an empty road reads "neuvedena".
    return u"Výkon mimo cílové pásmo gramáže (%1 g/m²):\nDS %2, záznam směny %3, datum %4,\nvozidlo SPZ %5, "
           "silnice %6.\nV deníku jej najdete ve službě DS %2 č. %3 na záložce výjezdů vozidel."_s
        .arg(r.gramaz)
        .arg(r.centre)
        .arg(r.shift)
        .arg(dataset::DateTime::shortDate(r.date), r.vehicle, r.road.isEmpty() ? u"neuvedena"_s : r.road);
}

QChartView *MaterialDashboard::chartOfTab(int tab) const
{
    // QList::value gives nullptr for a tab number with no chart.
    return charts_.value(tab);
}

QTableWidget *MaterialDashboard::numbersOfTab(int tab) const
{
    return numbers_.value(tab);
}

QString MaterialDashboard::tabName(int tab) const
{
    // Every tab other than the days and centres tabs gets the density name. The name serves as the
    // suggested file name and as the export title.
    switch (tab) {
    case DaysTab: return u"Spotřeba materiálu po dnech"_s;
    case CentresTab: return u"Spotřeba materiálu podle středisek"_s;
    default: break;
    }
    return u"Gramáž posypu"_s;
}

void MaterialDashboard::exportTab(int tab, Export kind)
{
    // The extension follows the kind: PNG and PDF write the chart, and Workbook writes the table
    // as xlsx.
    const QString extension = kind == Export::Png ? u"png"_s : kind == Export::Pdf ? u"pdf"_s : u"xlsx"_s;
    const QString path = widgets::Messages::current().saveFileName(u"Uložit jako - export"_s, tabName(tab), extension);
    // An empty path means no file was chosen, so nothing is written.
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    switch (kind) {
    // charts_[tab] and numbers_[tab] are not bounds-checked, so `tab` must be 0..2.
    case Export::Png: ChartExport::png(*charts_[tab], path); break;
    case Export::Pdf: ChartExport::pdf(*charts_[tab], tabName(tab), path); break;
    case Export::Workbook: ChartExport::workbook(*numbers_[tab], tabName(tab), path); break;
    }
}

void MaterialDashboard::editBands()
{
    DensityBandDialog dialog(bands_, this);
    // Only an accepted dialog triggers refresh(), which reads the saved bands again and redraws
    // every tab.
    if (dialog.exec() == QDialog::Accepted)
        refresh();
}

} // namespace reports
