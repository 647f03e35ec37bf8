#include "reportcommand.h"

#include "reportcatalogue.h"
#include "reportrunner.h"

#include "dataset/condition.h"
#include "dataset/datalink.h"
#include "dataset/error.h"
#include "datastore/datamodule.h"
#include "datastore/seed.h"
#include "reportengine/pdfexport.h"

#include <QCoreApplication>
#include <QDir>
#include <new>

namespace reports {

namespace {

struct Options {
    int number = -1;
    QString pdf;
    QString where;
    QString dataLink;
};

QString usage()
{
    return QStringLiteral("Použití: report ČÍSLO --pdf SOUBOR [--where PODMÍNKA] [--udl SOUBOR]\n");
}

bool parse(QStringList args, Options &o, QTextStream &err)
{
    if (!args.isEmpty() && args.first() == QLatin1String("report"))
        args.removeFirst();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString *target = arg == QLatin1String("--pdf")     ? &o.pdf
                          : arg == QLatin1String("--where") ? &o.where
                          : arg == QLatin1String("--udl")   ? &o.dataLink
                                                            : nullptr;
        if (target) {
            if (i + 1 >= args.size()) {
                err << QStringLiteral("Volba %1 vyžaduje hodnotu.\n").arg(arg);
                return false;
            }
            *target = args.at(++i);
            continue;
        }
        bool ok = false;
        const int n = arg.toInt(&ok);
        if (!ok || o.number >= 0) {
            err << QStringLiteral("Nečekaný argument %1.\n").arg(arg);
            return false;
        }
        o.number = n;
    }
    if (o.number < 0 || o.pdf.isEmpty()) {
        err << usage();
        return false;
    }
    return true;
}

// The report query as its print command fills it: the joined statement,
// the condition (bound by the dataset, never pasted) and the command's order.
void fillQuery(dataset::Dataset &query, const ReportEntry &entry, const dataset::Condition &where)
{
    QStringList lines;
    for (const QString &line : query.sqlText()) {
        const QString head = line.trimmed().left(5).toUpper();
        if (head != QLatin1String("WHERE") && head != QLatin1String("ORDER"))
            lines << line;
    }
    if (!entry.order.isEmpty())
        lines << entry.order;
    query.close();
    query.setSqlText(lines);
    query.setWhere(where);
    // The runner streams the rows from the database; it reads them into
    // the query only when the template needs them there.
    query.setFetchDeferred(true);
    query.open();
}

// A table as the overview or list window would print it: the whole table
// (detached from the shift unless the diary prints the shift's rows),
// narrowed by the condition.
void narrowTable(dataset::Dataset &table, const ReportEntry &entry, const dataset::Condition &where)
{
    if (!entry.ofCurrentShift && table.masterSource()) {
        table.close();
        table.setMasterSource(nullptr);
        table.open();
    }
    if (!where.isEmpty()) {
        table.setFilter(where.text());
        table.setFiltered(true);
    }
    table.first();
}

void bindMainData(datastore::SQLDM1 &dm, const ReportEntry &entry, const dataset::Condition &where)
{
    dataset::Dataset *main = entry.mainData.isEmpty() ? nullptr : dm.dataset(entry.mainData);
    if (!main)
        return;
    if (main->isQuery())
        fillQuery(*main, entry, where);
    else
        narrowTable(*main, entry, where);
}

// The user's own row: the administrator's, as no one logs in here.
void selectOwnRow(datastore::SQLDM1 &dm)
{
    dm.PASS2Table->setFilter(QStringLiteral("userr = '%1'").arg(QLatin1String(datastore::Seed::AdminName)));
    dm.PASS2Table->setFiltered(true);
    dm.PASS2Table->first();
}

} // namespace

QString pagesInCzech(int count)
{
    const char *noun = count == 1 ? "strana" : (count >= 2 && count <= 4) ? "strany" : "stran";
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(noun));
}

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parse(args, o, err))
        return 2;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString dataLink = o.dataLink.isEmpty() ? dataset::ConnectionResolver::dataLinkPath(folder) : o.dataLink;
    try {
        // The condition is read whole before anything opens: a blank one is
        // none, anything the condition language refuses stops here.
        const dataset::Condition where = dataset::Condition::parse(o.where);
        datastore::Session session;
        session.LoginUser = QLatin1String(datastore::Seed::AdminName);
        datastore::SQLDM1 dm(session);
        dm.create(dataset::DataLink::readFile(dataLink));
        selectOwnRow(dm);
        if (const std::optional<ReportEntry> entry = ReportCatalogue::find(o.number))
            bindMainData(dm, *entry, where);
        ReportRunner runner(dm, folder);
        const ReportRunner::Result result = runner.prepare(o.number);
        for (const QString &warning : result.warnings)
            err << warning << '\n';
        if (result.outcome != ReportRunner::Outcome::Prepared) {
            err << result.message.trimmed() << '\n';
            return 1;
        }
        reportengine::PdfExport::write(result.pages, o.pdf);
        out << QStringLiteral("Sestava %1 (%2): %3, zapsána do %4\n")
                   .arg(o.number)
                   .arg(result.pages.title(), pagesInCzech(result.pages.pageCount()),
                        QDir::toNativeSeparators(o.pdf));
        return 0;
    } catch (const dataset::Error &error) {
        err << error.message() << '\n';
        return 1;
    } catch (const std::bad_alloc &) {
        err << ReportRunner::outOfMemoryMessage() << '\n';
        return 1;
    }
}

} // namespace reports
