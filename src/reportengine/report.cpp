/*
 * Loads a template through TemplateReader and runs one BandEngine for each template page, all
 * writing into one PreparedReport. Load warnings and preparation warnings are kept apart.
 */
#include "report.h"

#include "templatereader.h"

namespace reportengine {

bool Report::loadFromFile(const QString &path)
{
    TemplateReader reader;
    std::optional<ReportTemplate> loaded = reader.readFile(path);
    if (!loaded) {
        error_ = reader.errorString();
        return false;
    }
    // The template and the load warnings change only on success, so a failed load leaves both as
    // they were.
    template_ = std::move(loaded);
    loadWarnings_ = reader.warnings();
    error_.clear();
    return true;
}

bool Report::loadFromXml(const QByteArray &xml, const QString &name)
{
    TemplateReader reader;
    std::optional<ReportTemplate> loaded = reader.read(xml, name);
    if (!loaded) {
        error_ = reader.errorString();
        return false;
    }
    template_ = std::move(loaded);
    loadWarnings_ = reader.warnings();
    error_.clear();
    return true;
}

void Report::setDataSource(const QString &name, DataSource *source)
{
    // Names are stored in lower case, so every lookup ignores case.
    if (source)
        sources_.insert(name.toLower(), source);
    else
        sources_.remove(name.toLower());
}

PreparedReport Report::prepare(const Progress &progress)
{
    PreparedReport out;
    prepareAfter(out, progress);
    // The count is resolved after every page is in, so [TotalPages#] counts all of them.
    out.resolveTotalPages();
    return out;
}

void Report::prepareAfter(PreparedReport &out, const Progress &progress)
{
    prepareWarnings_.clear();
    if (!template_)
        return;
    if (out.title().isEmpty())
        out.setTitle(template_->name);
    for (const PageDef &page : template_->pages) {
        BandEngine engine(page, sources_, out, prepareWarnings_);
        if (now_)
            engine.setNow(*now_);
        // Page numbers go on from the pages out already holds: after three pages, the next one is
        // page 4.
        engine.setPageOffset(out.pageCount());
        engine.setProgress(progress);
        engine.run();
    }
}

} // namespace reportengine
