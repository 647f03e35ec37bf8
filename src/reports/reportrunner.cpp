/*
 * Prepares a numbered report's pages without a window. The constructor registers a fixed set of
 * named DatasetSource objects, mostly tied to data-module tables, and leaves frxDBDataset1 and
 * frxDBDataset4 empty until a catalogue entry binds them. prepare checks the number against
 * ReportCatalogue, binds the entry, loads the template from folder/frf and runs it. run attaches
 * every source to the report, saves their state and restores it afterwards, and either streams the
 * main data through a CursorSource or groups the in-memory rows by the template's group fields.
 * Report 30 instead chains three templates into one PreparedReport, and finish resets the range
 * limits a preview left behind.
 */
#include "reportrunner.h"

#include "datastore/datamodule.h"
#include "reportengine/cursorsource.h"
#include "reportengine/totalsplan.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <new>

namespace reports {

using reportengine::DatasetSource;
using Range = DatasetSource::Range;

namespace {

// The names the templates use for their data; the main data goes under frxDBDataset1, the shift
// under frxDBDataset3 and the second data under frxDBDataset4.
const QString main1 = QStringLiteral("frxDBDataset1");
const QString shift3 = QStringLiteral("frxDBDataset3");
const QString second4 = QStringLiteral("frxDBDataset4");

// The fields of "frxDBDataset1" the template's groups break on, outermost
// first ("<frxDBDataset1."Mesic">").
QStringList groupFields(const reportengine::Report &report)
{
    // Matches a group condition that consists of one field of frxDBDataset1, with optional angle
    // brackets and spaces, ignoring case. For example, <frxDBDataset1."Mesic"> captures Mesic; a
    // condition with an expression or another dataset does not match and is skipped.
    static const QRegularExpression field(QStringLiteral(R"re(^\s*<?\s*frxDBDataset1\."([^"]+)"\s*>?\s*$)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList fields;
    // The fields come out in the order the group header bands appear across the template's pages.
    for (const reportengine::PageDef &page : report.reportTemplate().pages)
        for (const reportengine::BandDef &band : page.bands)
            if (band.type == reportengine::BandType::GroupHeader)
                if (const QRegularExpressionMatch m = field.match(band.condition); m.hasMatch())
                    fields << m.captured(1);
    return fields;
}

} // namespace

// The sources are created once and live as long as the runner does; later calls rebind or limit
// them but never replace them.
ReportRunner::ReportRunner(datastore::SQLDM1 &dataModule, const QString &folder) : dm_(dataModule), folder_(folder)
{
    // frxDBDataset1 and frxDBDataset4 start with no dataset; bindEntry or prepareComposite binds
    // them for each report.
    const QList<std::pair<QString, dataset::Dataset *>> fixed{
        {main1, nullptr},
        {QStringLiteral("frxDBDataset2"), dm_.PodnikTable},
        {shift3, dm_.SluzbaTable},
        {second4, nullptr},
        {QStringLiteral("frxDBDataset5"), dm_.PASS2Table},
        {QStringLiteral("frxDBDataset51"), dm_.DispTable},
        {QStringLiteral("frxDBDataset52"), dm_.ExDispTable},
        {QStringLiteral("frxDBDataset53"), dm_.SjizdnostTable},
        {QStringLiteral("frxDBDataset55"), dm_.PrubehTable},
        {QStringLiteral("frxDBDataset56"), dm_.PohotTable},
        {QStringLiteral("frxDBDataset57"), dm_.PocasiTable},
        {QStringLiteral("frxDBDataset60"), dm_.NastavTable},
    };
    for (const auto &[name, ds] : fixed)
        sources_.insert(name, std::make_shared<DatasetSource>(ds));
}

ReportRunner::~ReportRunner() = default;

QString ReportRunner::templatePath(const QString &file) const
{
    // For example, folder /prog and "OS.fr3" give /prog/frf/OS.fr3.
    return QDir(folder_).filePath(QStringLiteral("frf/") + file);
}

DatasetSource *ReportRunner::source(const QString &name) const
{
    // An unknown name gives nullptr. Callers in this file pass only registered names and
    // dereference the result directly.
    return sources_.value(name).get();
}

dataset::Dataset *ReportRunner::dataset(const QString &name) const
{
    // An empty name gives null without asking the data module, as for report 30's empty mainData.
    return name.isEmpty() ? nullptr : dm_.dataset(name);
}

void ReportRunner::bindSources(reportengine::Report &report) const
{
    // Hands the report every registered source, including those its template never reads.
    for (auto it = sources_.begin(); it != sources_.end(); ++it)
        report.setDataSource(it.key(), it.value().get());
}

// The second source is rebound only when the entry names a second dataset. The limits are only
// ever set to CurrentRow here, never reset; finish puts them back to all rows.
void ReportRunner::bindEntry(const ReportEntry &entry)
{
    source(main1)->bind(dataset(entry.mainData));
    if (!entry.secondData.isEmpty())
        source(second4)->bind(dataset(entry.secondData));
    if (entry.limit == ReportEntry::Limit::CurrentShift)
        source(shift3)->setRange(Range::CurrentRow);
    if (entry.limit == ReportEntry::Limit::CurrentRow)
        source(main1)->setRange(Range::CurrentRow);
}

// Fails with MissingTemplate when the file is absent and with BrokenTemplate when the engine
// cannot read it, filling a Czech message; false means result is ready to return as it is.
bool ReportRunner::load(reportengine::Report &report, const QString &file, Result &result) const
{
    const QString path = templatePath(file);
    if (!QFileInfo::exists(path)) {
        result.outcome = Outcome::MissingTemplate;
        result.message = QStringLiteral("Šablona sestavy „%1“ nebyla nalezena (%2). Tisk nelze provést !")
                             .arg(file, QDir::toNativeSeparators(path));
        return false;
    }
    if (!report.loadFromFile(path)) {
        result.outcome = Outcome::BrokenTemplate;
        result.message = QStringLiteral("Šablonu sestavy „%1“ nelze načíst: %2").arg(file, report.errorString());
        return false;
    }
    return true;
}

// True when another registered source's dataset has the main dataset as its master; in that case
// stream falls back to the in-memory rows.
bool ReportRunner::hasDetailsOf(const dataset::Dataset *main) const
{
    return std::any_of(sources_.cbegin(), sources_.cend(), [main](const auto &s) {
        return s->dataset() && s->dataset() != main && s->dataset()->masterSource() == main;
    });
}

// The main data streamed from the database when the template allows it:
// every row once, in the order the groups need, or only the sums of each
// group when the template prints nothing else of the rows.
std::unique_ptr<reportengine::CursorSource> ReportRunner::stream(const reportengine::Report &report) const
{
    DatasetSource *main = source(main1);
    dataset::Dataset *ds = main->dataset();
    // Streaming needs the switch on, all rows of the main data, a dataset the row cursor can read,
    // and no detail datasets hanging on it; otherwise run uses the in-memory rows.
    if (!streaming_ || main->range() != Range::AllRows || !ds || !dataset::RowCursor::canRead(*ds) || hasDetailsOf(ds))
        return nullptr;
    const std::optional<QStringList> groups = reportengine::TotalsPlan::groupFields(report.reportTemplate(), main1);
    // A template whose groups cannot be planned gives nullopt, and a group field that is not a
    // column of the dataset also stops streaming.
    if (!groups || !dataset::RowCursor::areColumns(*ds, *groups))
        return nullptr;
    auto stream = std::make_unique<reportengine::CursorSource>(*ds);
    dataset::RowCursor &cursor = stream->cursor();
    // An order that names every group field already brings each group's
    // rows together, coarser fields (the year before the month) first.
    const QStringList ordered = cursor.orderFields();
    // For example, groups Rok and Mesic under an order of Rok, Mesic, Den leave the order
    // unchanged. A group on Okruh that the order does not name puts the groups in front of the
    // existing order.
    if (!std::all_of(groups->cbegin(), groups->cend(),
                     [&](const QString &g) { return ordered.contains(g, Qt::CaseInsensitive); }))
        cursor.setLeadingOrder(*groups);
    // Sums per group are read only when every key and sum field is a column; otherwise the rows
    // themselves are streamed.
    if (const auto totals = reportengine::TotalsPlan::of(report.reportTemplate(), main1))
        if (dataset::RowCursor::areColumns(*ds, totals->keys) && dataset::RowCursor::areColumns(*ds, totals->sums))
            cursor.setTotals(totals->keys, totals->sums);
    return stream;
}

void ReportRunner::run(reportengine::Report &report, Result &result,
                       const reportengine::Report::Progress &progress) const
{
    bindSources(report);
    // Each source's state is saved before anything below changes it, so that the guard can put it
    // back.
    for (const auto &s : sources_)
        s->remember();
    const std::unique_ptr<reportengine::CursorSource> streamed = stream(report);
    // The guard runs on every exit, including a bad_alloc thrown while pages are prepared. It
    // points the report back at the main DatasetSource, clears the grouping and restores every
    // source, which is what lets prepare leave the data as it was.
    const auto unbind = qScopeGuard([&] {
        report.setDataSource(main1, source(main1));
        source(main1)->groupRowsBy({});
        for (const auto &s : sources_)
            s->restore();
    });
    if (streamed) {
        report.setDataSource(main1, streamed.get());
        // mainRead stays Snapshot when the rows are read from memory.
        result.mainRead = streamed->cursor().hasTotals() ? MainRead::Totals : MainRead::Rows;
    } else {
        // A print query opened without its rows reads them now.
        if (dataset::Dataset *ds = source(main1)->dataset(); ds && ds->isActive() && ds->isFetchDeferred())
            ds->requery();
        // Rows in the order the groups need, whatever order the data came in.
        source(main1)->groupRowsBy(groupFields(report));
    }
    // The new pages are appended after those result already holds, so the composite parts build up
    // into one document.
    report.prepareAfter(result.pages, progress);
    result.warnings << report.warnings();
}

// On bad_alloc, finish resets the range limits and a fresh result replaces whatever was partly
// prepared.
ReportRunner::Result ReportRunner::prepare(int number, const reportengine::Report::Progress &progress)
{
    try {
        return prepareReport(number, progress);
    } catch (const std::bad_alloc &) {
        finish(number);
        Result result;
        result.outcome = Outcome::OutOfMemory;
        result.message = outOfMemoryMessage();
        return result;
    }
}

QString ReportRunner::outOfMemoryMessage()
{
    return QStringLiteral("Na přípravu sestavy nestačí paměť počítače. Zužte výběr (např. na kratší období) "
                          "a tiskněte znovu.");
}

ReportRunner::Result ReportRunner::prepareReport(int number, const reportengine::Report::Progress &progress)
{
    Result result;
    // Numbers outside 1 to 90 keep the NoReport outcome, with the NoReport text as the message.
    if (number <= 0 || number > ReportCatalogue::Highest) {
        result.message = NoReport;
        return result;
    }
    const std::optional<ReportEntry> entry = ReportCatalogue::find(number);
    if (!entry) {
        result.outcome = Outcome::NotInCatalogue;
        result.message = QStringLiteral("Sestava číslo %1 se netiskne - v katalogu sestav není.").arg(number);
        return result;
    }
    // The composite is checked only after the lookup, so entry 30 must stay in the catalogue.
    if (number == ReportCatalogue::Composite)
        return prepareComposite(progress);
    // The sources are bound and limited before the template loads, so a missing template still
    // leaves the limits set until finish.
    bindEntry(*entry);
    if (!load(reports_[0], entry->templateFile, result))
        return result;
    run(reports_[0], result, progress);
    // Page totals can be filled in only once every page exists.
    result.pages.resolveTotalPages();
    result.pages.setTitle(entry->title);
    result.outcome = Outcome::Prepared;
    return result;
}

// The three parts make one document: its pages are numbered through and
// every page counts all of them.
ReportRunner::Result ReportRunner::prepareComposite(const reportengine::Report::Progress &progress)
{
    Result result;
    const QStringList files = ReportCatalogue::compositeTemplates();
    // The composite sets the shift limit itself, and finish(30) returns early, so this limit is
    // not reset.
    source(shift3)->setRange(Range::CurrentRow);
    for (int part = 0; part < files.size(); ++part) {
        // If a part fails to load, the pages of the earlier parts are discarded, so no partial
        // document comes back; the outcome and message are the ones load set.
        if (!load(reports_[part], files.at(part), result)) {
            result.pages.clear();
            return result;
        }
        // Parts 0 and 1 use the main source as it is bound at that point; only the trips part
        // rebinds the main and second data.
        if (part == 2) { // the trips of the shift with their work rows
            source(main1)->bind(dm_.VyjezdyTable);
            source(second4)->bind(dm_.VykonyTable);
        }
        run(reports_[part], result, progress);
    }
    result.pages.resolveTotalPages();
    // Dereferencing is sound here because prepareReport found entry 30 before calling this.
    result.pages.setTitle(ReportCatalogue::find(ReportCatalogue::Composite)->title);
    result.outcome = Outcome::Prepared;
    return result;
}

void ReportRunner::finish(int number)
{
    // Report 30 keeps its shift limit; every other report gets frxDBDataset3 and frxDBDataset1
    // back on all rows.
    if (number == ReportCatalogue::Composite)
        return;
    source(shift3)->setRange(Range::AllRows);
    source(main1)->setRange(Range::AllRows);
}

} // namespace reports
