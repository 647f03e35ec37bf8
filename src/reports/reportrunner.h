#pragma once

#include "reportcatalogue.h"

#include "reportengine/datasetsource.h"
#include "reportengine/preparedreport.h"
#include "reportengine/report.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>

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

    enum class Outcome { NoReport, NotInCatalogue, MissingTemplate, BrokenTemplate, Prepared };
    struct Result {
        Outcome outcome = Outcome::NoReport;
        QString message;              // what to tell the operator, Czech
        reportengine::PreparedReport pages;
        QStringList warnings;         // what the templates or the engine went past
    };

    // folder: the program's folder; templates are read from folder/frf.
    ReportRunner(datastore::SQLDM1 &dataModule, const QString &folder);
    ~ReportRunner();

    Result prepare(int number, const reportengine::Report::Progress &progress = {});
    // After the preview of report n closed: every report but 30 sets
    // "frxDBDataset3" and "frxDBDataset1" back to all rows.
    void finish(int number);

    QString templatePath(const QString &file) const;
    // The source a template sees under a name ("frxDBDataset1").
    reportengine::DatasetSource *source(const QString &name) const;

private:
    void bindSources(reportengine::Report &report) const;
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
};

} // namespace reports
