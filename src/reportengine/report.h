#pragma once

#include "bandengine.h"
#include "datasource.h"
#include "preparedreport.h"
#include "reporttemplate.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

namespace reportengine {

// A report: a template, the data sources its bands and memos name, and
// the preparation of its pages.
//
//     Report report;
//     report.loadFromFile("frf/OS.fr3");
//     report.setDataSource("frxDBDataset1", &source);
//     PreparedReport pages = report.prepare();
class Report {
public:
    using Progress = BandEngine::Progress;

    // False (and errorString()) when the file cannot be read; the report
    // keeps the template it held before.
    bool loadFromFile(const QString &path);
    bool loadFromXml(const QByteArray &xml, const QString &name = {});
    bool hasTemplate() const { return template_.has_value(); }
    const ReportTemplate &reportTemplate() const { return *template_; }
    const QString &errorString() const { return error_; }

    // Binds a name the template uses (not owned; null removes the name).
    void setDataSource(const QString &name, DataSource *source);
    DataSource *dataSource(const QString &name) const { return sources_.value(name.toLower()); }

    // The moment [Date] and [Time] print; the current time by default.
    void setNow(const QDateTime &now) { now_ = now; }

    // Prepares every template page; [TotalPages#] is the count of the
    // pages prepared here. The progress hears the pages done so far.
    PreparedReport prepare(const Progress &progress = {});
    // Prepares the pages after those out holds already, as the next part of
    // one document: page numbers go on from them and [TotalPages#] waits for
    // out.resolveTotalPages() when every part is in.
    void prepareAfter(PreparedReport &out, const Progress &progress = {});

    // What loading and the last preparation found wrong but went past.
    QStringList warnings() const { return loadWarnings_ + prepareWarnings_; }

private:
    std::optional<ReportTemplate> template_;
    QHash<QString, DataSource *> sources_;
    std::optional<QDateTime> now_;
    QString error_;
    QStringList loadWarnings_;
    QStringList prepareWarnings_;
};

} // namespace reportengine
