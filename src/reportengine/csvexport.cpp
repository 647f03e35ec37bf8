/*
 * Turns a prepared report into semicolon-separated text through PageGrid. Each grid row of each
 * page becomes one CRLF-ended line, and texts falling in the same column are joined by a space.
 * Trailing empty fields are dropped, so lines can differ in length.
 */
#include "csvexport.h"

#include "exportfile.h"
#include "pagegrid.h"

namespace reportengine {

namespace {

// CRLF becomes LF first. Only fields containing ';', '"' or a newline are quoted, with inner
// quotes doubled: a"b becomes "a""b".
QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')))
        return t;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

QByteArray CsvExport::encode(const PreparedReport &report)
{
    const PageGrid grid(report);
    QString out;
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const PageGrid::Row &row : grid.rows(p)) {
            QStringList fields(grid.columnCount());
            for (const PageGrid::Cell &cell : row) {
                QString &field = fields[cell.column];
                // Several items in one column of a row share that field, separated by a space.
                field = field.isEmpty() ? cell.item->text : field + QLatin1Char(' ') + cell.item->text;
            }
            while (!fields.isEmpty() && fields.last().isEmpty())
                fields.removeLast();
            for (QString &field : fields)
                field = quoted(field);
            out += fields.join(QLatin1Char(';')) + QLatin1String("\r\n");
        }
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void CsvExport::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, encode(report));
}

} // namespace reportengine
