/*
 * Shows a prepared report in a dialog with a toolbar above a scrolling PageView, and runs
 * printing, page set-up and export from it. The constructor builds the toolbar first and then
 * gives the view a pointer to the report_ member, so the view depends on the window's own copy of
 * the report. Every page change goes through showPage, which checks the range and then brings the
 * spin box and the count label back in line through updatePageLabel. Printing and page set-up
 * share one QPrinter that is made on first use, so choices made in page set-up carry over to the
 * next print. Exports pick their file through a chooser shared by every window.
 */
#include "previewwindow.h"

#include "reportengine/exporter.h"
#include "filedialog.h"
#include "reportengine/pagepainter.h"
#include "pageview.h"

#include "dataset/error.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportpreview {

using reportengine::ExportFormatInfo;
using reportengine::Exporter;
using reportengine::PreparedPage;
using reportengine::PagePainter;

namespace {

// Holds the chooser in a function-local static, made on first use; the default asks FileDialog for
// a save name with Overwrite::Replace.
PreviewWindow::FileChooser &chooser()
{
    static PreviewWindow::FileChooser instance = [](const QString &title, const QString &defaultName,
                                                     const QString &extension) {
        return FileDialog::saveFileName(nullptr, title, defaultName, extension, FileDialog::Overwrite::Replace);
    };
    return instance;
}

// The caption and zoom factor of each zoom combo item, in the order shown; index 2 is the 100 %
// step the toolbar starts on.
const QList<std::pair<QString, double>> &zoomSteps()
{
    static const QList<std::pair<QString, double>> steps{
        {QStringLiteral("50 %"), 0.5},   {QStringLiteral("75 %"), 0.75}, {QStringLiteral("100 %"), 1.0},
        {QStringLiteral("150 %"), 1.5},  {QStringLiteral("200 %"), 2.0}};
    return steps;
}

} // namespace

PreviewWindow::PreviewWindow(PreparedReport report, QWidget *parent) : QDialog(parent), report_(std::move(report))
{
    setWindowTitle(QStringLiteral("Náhled – %1").arg(report_.title()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildToolBar();
    // The view is created without a parent; setWidget on the scroll area takes it over.
    view_ = new PageView;
    view_->setReport(&report_);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(scroll_);
    resize(1000, 800);
    // Fills the spin box and the page count label for the starting page.
    updatePageLabel();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setFileChooser(FileChooser newChooser)
{
    // Assigns into the shared static, so the new chooser serves every window, both open ones and
    // later ones.
    chooser() = std::move(newChooser);
}

void PreviewWindow::buildToolBar()
{
    auto *bar = new QToolBar(this);
    layout()->addWidget(bar);
    bar->addAction(QStringLiteral("Tisk"), this, &PreviewWindow::print);
    bar->addAction(QStringLiteral("Vzhled stránky"), this, &PreviewWindow::pageSetup);
    auto *exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("Export"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    for (const ExportFormatInfo &info : ExportFormatInfo::all())
        menu->addAction(info.caption, this, [this, format = info.format] { exportTo(format); });
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    bar->addSeparator();
    // The navigation buttons rely on showPage ignoring indices out of range: '<' on the first page
    // asks for -1 and does nothing, and so does '>|' on a report without pages.
    bar->addAction(QStringLiteral("|<"), this, [this] { showPage(0); })->setToolTip(QStringLiteral("První stránka"));
    bar->addAction(QStringLiteral("<"), this, [this] { showPage(currentPage() - 1); })
        ->setToolTip(QStringLiteral("Předchozí stránka"));
    pageBox_ = new QSpinBox(bar);
    // The lower bound stays 1 even for a report without pages, because the range cannot be empty;
    // shown values are one-based, hence value - 1 below.
    pageBox_->setRange(1, std::max(1, report_.pageCount()));
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(bar);
    bar->addWidget(pageCount_);
    bar->addAction(QStringLiteral(">"), this, [this] { showPage(currentPage() + 1); })
        ->setToolTip(QStringLiteral("Další stránka"));
    bar->addAction(QStringLiteral(">|"), this, [this] { showPage(report_.pageCount() - 1); })
        ->setToolTip(QStringLiteral("Poslední stránka"));
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    for (const auto &[caption, zoom] : zoomSteps())
        zoomBox_->addItem(caption, zoom);
    // This is set before the signal is connected, so building the toolbar does not call setZoom.
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { view_->setZoom(zoomBox_->itemData(index).toDouble()); });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Zavřít"), this, &QDialog::accept);
}

int PreviewWindow::currentPage() const
{
    return view_->page();
}

void PreviewWindow::showPage(int index)
{
    // Indices outside 0..pageCount-1 leave both the page and the label as they are.
    if (index < 0 || index >= report_.pageCount())
        return;
    view_->setPage(index);
    updatePageLabel();
}

void PreviewWindow::setZoom(double zoom)
{
    view_->setZoom(zoom);
}

double PreviewWindow::zoom() const
{
    return view_->zoom();
}

void PreviewWindow::updatePageLabel()
{
    // Blocks valueChanged while the spin box is set; without the blocker, setting it would call
    // showPage again.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(currentPage() + 1);
    pageCount_->setText(QStringLiteral(" z %1 ").arg(report_.pageCount()));
}

bool PreviewWindow::exportTo(ExportFormat format)
{
    const ExportFormatInfo &info = ExportFormatInfo::of(format);
    // The default name is the title up to its first dot, so 'mapa.pdf' gives 'mapa'; an empty path
    // means the chooser was cancelled.
    const QString path = chooser()(QStringLiteral("Uložit jako - export"), report_.title().section(QLatin1Char('.'), 0, 0),
                                   info.extension);
    if (path.isEmpty())
        return false;
    // The empty cancel text gives a dialog without a cancel button; its range runs to the page
    // count, and Exporter reports each page through the callback.
    QProgressDialog progress(QStringLiteral("Export – %1").arg(info.caption), QString(), 0, report_.pageCount(), this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export runs longer than 300 ms.
    progress.setMinimumDuration(300);
    try {
        Exporter::write(format, report_, path, [&progress](int page) { progress.setValue(page); });
    } catch (const dataset::Error &error) {
        progress.reset();
        QMessageBox::critical(this, windowTitle(), error.message());
        return false;
    }
    progress.reset();
    // A PDF that cannot be opened is still a finished export, so this only informs the user and
    // still returns true.
    if (format == ExportFormat::Pdf && !Exporter::open(path))
        QMessageBox::information(this, windowTitle(), Exporter::cannotOpen(path));
    return true;
}

QPrinter &PreviewWindow::printer()
{
    // Made once and kept for the window's life. The orientation is taken from the first page only
    // here, at creation, so later page set-up choices are not overridden.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!report_.isEmpty() && report_.page(0).landscape)
            printer_->setPageOrientation(QPageLayout::Landscape);
    }
    return *printer_;
}

void PreviewWindow::pageSetup()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

void PreviewWindow::print()
{
    QPrintDialog dialog(&printer(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer()))
        return;
    // Every page except the first begins with newPage.
    for (int i = 0; i < report_.pageCount(); ++i) {
        if (i > 0)
            printer().newPage();
        const PreparedPage &page = report_.page(i);
        const QRectF target = printer().pageLayout().paintRectPixels(printer().resolution());
        // One factor for both axes keeps the page's proportions while fitting it into the paint
        // rectangle; a 1000 x 1000 page on a 2000 x 3000 rectangle gets a factor of 2.
        const double scale = std::min(target.width() / page.sizePixels().width(),
                                      target.height() / page.sizePixels().height());
        // save and restore stop each page's scale from compounding onto the next page.
        painter.save();
        painter.scale(scale, scale);
        PagePainter::paint(painter, page);
        painter.restore();
    }
}

} // namespace reportpreview
