#pragma once

#include <QStringList>
#include <QTextStream>

namespace reports {

// "report N --pdf FILE [--where CONDITION] [--udl FILE]": prepares report N
// against the database the data-link file names (Ledan2008.UDL beside the
// program by default) with the main data bound as the runner binds it -
// the whole table, or the report query - narrowed by a condition-language
// text, and writes the pages to a PDF. The leading "report" may be left
// out. Needs a QGuiApplication (offscreen is enough). Returns 0, 1 on
// failure, 2 on wrong use.
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

// A number of pages in Czech: "1 strana", "3 strany", "5 stran".
QString pagesInCzech(int count);

} // namespace reports
