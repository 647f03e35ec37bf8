#pragma once

#include "reportcatalogue.h"

#include "reportengine/datasetsource.h"
#include "reportengine/preparedreport.h"
#include "reportengine/report.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>

namespace reportengine {
class CursorSource;
}

namespace datastore {
class SQLDM1;
}

namespace reports {

// Run report n without a window: binds the named data sources to the data
// module's datasets as the catalogue says, loads the template from "frf"
// in the program's folder and prepares the pages. TiskFastForm shows them;
// the command line writes them to a PDF.
class ReportRunner {
public:
    static inline const QString NoReport = QStringLiteral(" Žádný tisk ");

    enum class Outcome { NoReport, NotInCatalogue, MissingTemplate, BrokenTemplate, OutOfMemory, Prepared };
    // How the main data was read: the dataset's rows in memory, streamed
    // from the database row by row, or only the sums of each group.
    enum class MainRead { Snapshot, Rows, Totals };
    struct Result {
        Outcome outcome = Outcome::NoReport;
        QString message;              // what to tell the operator, Czech
        reportengine::PreparedReport pages;
        QStringList warnings;         // what the templates or the engine went past
        MainRead mainRead = MainRead::Snapshot;
    };

    // folder: the program's folder; templates are read from folder/frf.
    ReportRunner(datastore::SQLDM1 &dataModule, const QString &folder);
    ~ReportRunner();

    // Running out of memory leaves the data as it was and gives the outcome
    // OutOfMemory with outOfMemoryMessage().
    Result prepare(int number, const reportengine::Report::Progress &progress = {});
    static QString outOfMemoryMessage();
    // After the preview of report n closed: every report but 30 sets
    // "frxDBDataset3" and "frxDBDataset1" back to all rows.
    void finish(int number);

    // On (the default): the main data streams from the database when the
    // template allows it. Off: the dataset's rows in memory, as a window
    // shows them.
    void setStreaming(bool on) { streaming_ = on; }

    QString templatePath(const QString &file) const;
    // The source a template sees under a name ("frxDBDataset1").
    reportengine::DatasetSource *source(const QString &name) const;

private:
    Result prepareReport(int number, const reportengine::Report::Progress &progress);
    void bindSources(reportengine::Report &report) const;
    bool hasDetailsOf(const dataset::Dataset *main) const;
    std::unique_ptr<reportengine::CursorSource> stream(const reportengine::Report &report) const;
    void bindEntry(const ReportEntry &entry);
    bool load(reportengine::Report &report, const QString &file, Result &result) const;
    // Prepares report's pages after those result holds already.
    void run(reportengine::Report &report, Result &result, const reportengine::Report::Progress &progress) const;
    Result prepareComposite(const reportengine::Report::Progress &progress);
    dataset::Dataset *dataset(const QString &name) const;

    datastore::SQLDM1 &dm_;
    QString folder_;
    QHash<QString, std::shared_ptr<reportengine::DatasetSource>> sources_;
    std::array<reportengine::Report, 3> reports_;
    bool streaming_ = true;
};

} // namespace reports
