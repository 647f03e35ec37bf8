/*
 * Builds a window that shows the data widgets working on a small SQLite database. The constructor
 * runs its steps in a fixed order: first the database and its tables, then the two datasets over
 * them, then the grid over the entries. The tool bar, the editor form and the status bar come last
 * because they all need the grid or the datasets. The grid and the editors share the entries
 * dataset, so moving or editing in one shows in the other, and both look up centre names through
 * the centres dataset. The window owns the connection and both datasets through unique pointers.
 */
#include "gallerywindow.h"

#include "dataset/connection.h"
#include "dataset/dataset.h"
#include "widgets/datacheckbox.h"
#include "widgets/datagrid.h"
#include "widgets/datalineedit.h"
#include "widgets/datalookupcombo.h"
#include "widgets/datamemoedit.h"
#include "widgets/recordnavigator.h"
#include "widgets/spreadsheetexport.h"
#include "widgets/statuspanels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace widgets;
using dataset::FieldDef;

namespace {

// Sample rows for Prubeh, with columns in the order of the insert below; every value is text and
// is passed to the connection as a string. Datum holds only a date at midnight, and every Cas
// shares one fixed date, so only its time of day varies. DUL is 0 or 1, and DSP refers to a DS
// row.
const char *const Rows[][8] = {
    // Datum, Cas, Popis, DUL, DSP, Km, Predal, Poznamka
    {"2024-01-05 00:00:00.000", "1899-12-30 06:15:00.000", "Převzetí služby, sjízdnost bez omezení", "0", "10", "12.5",
     "Novák", "Směna začala bez závad."},
    {"2024-01-05 00:00:00.000", "1899-12-30 07:40:00.000", "Náledí na silnici I/43 u Lipůvky – výjezd posypu", "1",
     "10", "48.25", "Dvořák", "Hlášeno policií ČR."},
    {"2024-01-05 00:00:00.000", "1899-12-30 09:05:00.000", "Sněžení, plužení okruhu 3", "0", "20", "31", "Černý",
     ""},
    {"2024-01-06 00:00:00.000", "1899-12-30 05:30:00.000", "Závada na sypači, odstaveno v dílně", "1", "20", "0",
     "Procházková", "Náhradní vozidlo z Olomouce."},
    {"2024-01-06 00:00:00.000", "1899-12-30 13:20:00.000", "Kontrolní jízda, vozovka mokrá", "0", "30", "17.75",
     "Kučera", ""},
};

} // namespace

GalleryWindow::GalleryWindow()
{
    setWindowTitle(QStringLiteral("Galerie prvků - Deník zimní údržby"));
    createDatabase();
    openDatasets();
    buildGrid();
    buildToolBar();
    buildEditors();
    buildStatusBar();
    resize(1180, 720);
}

GalleryWindow::~GalleryWindow() = default;

// The database file lies in dir_, and createIfMissing lets the connection create it. DS is the
// list that the DSP lookups read; Prubeh is the edited table, whose ID SQLite assigns.
void GalleryWindow::createDatabase()
{
    dataset::ConnectionInfo info;
    info.engine = dataset::Engine::SQLite;
    info.provider = QStringLiteral("SQLite");
    info.dataSource = dir_.filePath(QStringLiteral("gallery.db"));
    info.createIfMissing = true;
    connection_ = std::make_unique<dataset::Connection>(info);
    connection_->open();
    connection_->exec(QStringLiteral("CREATE TABLE DS (DS VARCHAR(2) PRIMARY KEY, Sidlo VARCHAR(30))"));
    connection_->exec(QStringLiteral("INSERT INTO DS VALUES ('10', 'Brno'), ('20', 'Olomouc'), ('30', 'Čáslav')"));
    connection_->exec(QStringLiteral(
        "CREATE TABLE Prubeh (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum TIMESTAMP, Cas TIMESTAMP, "
        "Popis VARCHAR(110), DUL BOOLEAN, DSP VARCHAR(2), Km DECIMAL(10,3), Predal VARCHAR(20), Poznamka TEXT)"));
    // Each row is bound through placeholders, one value per question mark, so the texts need no
    // quoting.
    for (const auto &row : Rows) {
        QVariantList values;
        for (const char *value : row)
            values << QString::fromUtf8(value);
        connection_->exec(QStringLiteral("INSERT INTO Prubeh (Datum, Cas, Popis, DUL, DSP, Km, Predal, Poznamka) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
    }
}

// Must run after createDatabase, because both datasets open over the tables it made. The field
// definitions tell each dataset how to type its columns, for example Km as a decimal with 10
// digits, 3 of them after the point.
void GalleryWindow::openDatasets()
{
    centres_ = std::make_unique<dataset::Dataset>(*connection_, QStringLiteral("DSTable"));
    centres_->setTableName(QStringLiteral("DS"));
    centres_->setFieldDefs({FieldDef::text(QStringLiteral("DS"), 2), FieldDef::text(QStringLiteral("Sidlo"), 30)});
    centres_->setKeyFields(QStringLiteral("DS"));
    centres_->open();
    entries_ = std::make_unique<dataset::Dataset>(*connection_, QStringLiteral("PrubehTable"));
    entries_->setTableName(QStringLiteral("Prubeh"));
    entries_->setFieldDefs({FieldDef::autoInc(QStringLiteral("ID")), FieldDef::dateTime(QStringLiteral("Datum")),
                            FieldDef::time(QStringLiteral("Cas")), FieldDef::text(QStringLiteral("Popis"), 110),
                            FieldDef::boolean(QStringLiteral("DUL")), FieldDef::text(QStringLiteral("DSP"), 2),
                            FieldDef::decimal(QStringLiteral("Km"), 10, 3), FieldDef::text(QStringLiteral("Predal"), 20),
                            FieldDef::memo(QStringLiteral("Poznamka"))});
    // A new record starts with today's date at midnight UTC, the same form as the sample Datum
    // values, so new rows sort and group like the stored ones.
    entries_->events.newRecord.add([](dataset::Dataset &ds) {
        ds.fieldByName(QStringLiteral("Datum")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
    });
    entries_->open();
}

void GalleryWindow::buildGrid()
{
    // Centres are picked by their DS code while the grid shows the seat name; both fields appear
    // in the drop-down list.
    PickListSpec centres;
    centres.source = centres_.get();
    centres.keyField = QStringLiteral("DS");
    centres.displayField = QStringLiteral("Sidlo");
    centres.shownFields = {QStringLiteral("DS"), QStringLiteral("Sidlo")};
    // Predal offers the centres' seat names as suggestions, but freeText lets any other name, such
    // as the sample staff names, be typed.
    PickListSpec names;
    names.source = centres_.get();
    names.keyField = QStringLiteral("Sidlo");
    names.freeText = true;
    grid_ = new DataGrid(*entries_, {
        ColumnSpec::date(QStringLiteral("Datum"), QStringLiteral("Datum")).withWidth(115),
        ColumnSpec::time(QStringLiteral("Cas"), QStringLiteral("Čas")).withWidth(60),
        ColumnSpec::lookup(QStringLiteral("DSP"), QStringLiteral("DSP"), centres).withWidth(90),
        ColumnSpec::text(QStringLiteral("Popis"), QStringLiteral("Popis průběhu služby"), 110).withWidth(330),
        ColumnSpec::checkBox(QStringLiteral("DUL"), QStringLiteral("Důl")).withWidth(45),
        ColumnSpec::number(QStringLiteral("Km"), QStringLiteral("Posyp"), QStringLiteral("###0.##"))
            .withWidth(80)
            .withFooter(SummaryKind::Sum, QStringLiteral("### ### ##0.###"))
            .withGroupFooter(SummaryKind::Sum, QStringLiteral("###0.##")),
        ColumnSpec::lookup(QStringLiteral("Predal"), QStringLiteral("Předal"), names).withWidth(110),
        ColumnSpec::memo(QStringLiteral("Poznamka"), QStringLiteral("Poznámka")).withWidth(200),
        ColumnSpec::number(QStringLiteral("ID"), QStringLiteral("ID"))
            .makeReadOnly()
            .notFocusable()
            .withWidth(70)
            .withFooter(SummaryKind::Count, QStringLiteral("Počet: ###0")),
    });
    grid_->setNewItemRow(QStringLiteral("Nový záznam - průběh služby"));
    // Newest first: Datum descending, then Cas descending within a day. So the 2024-01-06 13:20
    // row comes before the 05:30 row of that day, and both come before every row of 2024-01-05.
    grid_->setSort({{QStringLiteral("Datum"), Qt::DescendingOrder}, {QStringLiteral("Cas"), Qt::DescendingOrder}});
    // Rows marked important (DUL true) are drawn red on yellow; all other rows keep the grid's
    // default style.
    grid_->setStyleCallback([](const RowRef &row, const ColumnSpec &) -> std::optional<CellStyle> {
        if (row.value(QStringLiteral("DUL")).toBool())
            return CellStyle{Qt::red, Qt::yellow, true};
        return std::nullopt;
    });
    grid_->setGroupingBoxVisible(true);
    grid_->setFooterVisible(true);
    // Grouping by DSP splits the sample rows into centres 10, 20 and 30. The Km group footers then
    // read 60.75 (12.5 + 48.25), 31 (31 + 0) and 17.75, and the overall footer reads 109.5 with a
    // count of 5 under ID. expandAll opens every group so all rows show at the start.
    grid_->setGrouping({QStringLiteral("DSP")});
    grid_->expandAll();
}

void GalleryWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Nástroje"));
    bar->setMovable(false);
    // The navigator moves through the same entries dataset, and setGrid links it to the grid as
    // well.
    auto *navigator = new RecordNavigator(*entries_, RecordNavigator::Buttons(RecordNavigator::AllButtons), bar);
    navigator->setGrid(grid_);
    bar->addWidget(navigator);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Rozbalit"), grid_, &DataGrid::expandAll)
        ->setToolTip(QStringLiteral("Rozbalení stromové struktury"));
    bar->addAction(QStringLiteral("Sbalit"), grid_, &DataGrid::collapseAll)
        ->setToolTip(QStringLiteral("Stažení stromové struktury"));
    bar->addAction(QStringLiteral("Excel"), this, [this] { SpreadsheetExport::run(*grid_, QStringLiteral("Průběh služby")); })
        ->setToolTip(QStringLiteral("Převod   do Excelu"));
    QAction *readOnly = bar->addAction(QStringLiteral("Jen čtení"));
    readOnly->setCheckable(true);
    // The toggle reaches only the grid; the editors below stay editable.
    connect(readOnly, &QAction::toggled, grid_, &DataGrid::setReadOnly);
}

void GalleryWindow::buildEditors()
{
    auto *box = new QGroupBox(QStringLiteral("Aktuální záznam"));
    auto *form = new QFormLayout(box);
    // Built again for the combo, with the same fields as the grid's lookup.
    PickListSpec centres;
    centres.source = centres_.get();
    centres.keyField = QStringLiteral("DS");
    centres.displayField = QStringLiteral("Sidlo");
    centres.shownFields = {QStringLiteral("DS"), QStringLiteral("Sidlo")};
    // The editors bind to fields of entries_, so they follow whichever record is current in the
    // grid.
    form->addRow(QStringLiteral("&Datum:"), new DataLineEdit(*entries_, QStringLiteral("Datum"), EditorKind::Date));
    form->addRow(QStringLiteral("Č&as:"), new DataLineEdit(*entries_, QStringLiteral("Cas"), EditorKind::Time));
    form->addRow(QStringLiteral("DS&P:"), new DataLookupCombo(*entries_, QStringLiteral("DSP"), centres));
    form->addRow(QStringLiteral("P&opis:"), new DataLineEdit(*entries_, QStringLiteral("Popis")));
    form->addRow(QString(), new DataCheckBox(*entries_, QStringLiteral("DUL"), QStringLiteral("důležitá")));
    form->addRow(QStringLiteral("Po&syp:"), new DataLineEdit(*entries_, QStringLiteral("Km"), EditorKind::Number));
    form->addRow(QStringLiteral("Poznámka:"), new DataMemoEdit(*entries_, QStringLiteral("Poznamka")));

    // The grid takes three parts of the height and the editor box one.
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(grid_);
    splitter->addWidget(box);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
}

void GalleryWindow::buildStatusBar()
{
    auto *status = new StatusPanels(this);
    status->addPanel(160, QStringLiteral("Uživatel: Admin"));
    status->addPanel(120, QStringLiteral("DS: 10"));
    // The returned index names the row-count panel for later updates.
    const int rows = status->addPanel(0);
    // The rows the grid shows, the same count as its footer's.
    const auto count = [status, rows](int shown) { status->setPanelText(rows, QStringLiteral("Záznamů: %1").arg(shown)); };
    connect(grid_, &DataGrid::shownRowCountChanged, status, count);
    // The signal fires only on change, so the panel is filled once here with the count the grid
    // shows now.
    count(grid_->shownRowCount());
    status->addClock();
    setStatusBar(status);
}
