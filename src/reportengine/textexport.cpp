/*
 * Writes a prepared report as plain text. PageGrid groups each page's texts into rows of cells,
 * and each cell is placed at the character column nearest its left edge.
 */
#include "textexport.h"

#include "exportfile.h"
#include "pagegrid.h"

namespace reportengine {

QString TextExport::encode(const PreparedReport &report)
{
    const PageGrid grid(report);
    QString out;
    for (int p = 0; p < report.pageCount(); ++p) {
        if (p > 0)
            out += QLatin1Char('\f');
        for (const PageGrid::Row &row : grid.rows(p)) {
            QString line;
            for (const PageGrid::Cell &cell : row) {
                // A left edge of 70 pixels gives column 10.
                const int column = qRound(cell.item->rect.left() / PixelsPerCharacter);
                // simplified() joins the lines of a wrapped memo into one and collapses runs of
                // spaces.
                QString text = cell.item->text.simplified();
                // Short lines are padded to the column; a text that would overlap the one before
                // follows it after a single space.
                if (line.size() < column)
                    line += QString(column - line.size(), QLatin1Char(' '));
                else if (!line.isEmpty())
                    line += QLatin1Char(' ');
                line += text;
            }
            out += line + QLatin1Char('\n');
        }
    }
    return out;
}

void TextExport::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, encode(report).toUtf8());
}

} // namespace reportengine
