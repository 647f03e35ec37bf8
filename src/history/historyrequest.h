#pragma once

#include "widgets/columnspec.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace widgets {
class DataGrid;
}

namespace history {

// How the history window writes one field: the caption of the grid's
// column and how the grid writes its cells.
struct FieldLook {
    QString caption;
    QString field; // the field's name as the grid's dataset spells it
    widgets::EditorKind editor = widgets::EditorKind::Auto;
    QString format;
};
// Looks by field name in lower case.
using FieldLooks = QHash<QString, FieldLook>;

// A shift of a centre, by its number.
struct ShiftKey {
    QString centre;
    int number = 0;
};

// What the history window shows: one row of an audited table by its ID,
// under a heading, written with the captions of the grid that asked; for a
// diary grid also the shift whose deleted entries can be listed, with the
// captions of the diary's grids per table.
struct HistoryRequest {
    QString table;
    QVariant id;     // null while the row is new
    bool hasRow = false; // the grid showed a row at all
    QString subject; // the heading: which list the row is of
    FieldLooks looks;
    std::optional<ShiftKey> shift;
    QHash<QString, FieldLooks> shiftLooks; // by table name in lower case

    // The current row of the grid's dataset, with the grid's captions.
    static HistoryRequest forGrid(const widgets::DataGrid &grid, const QString &subject);
    // The captions and cell kinds of the grid's columns, hidden ones
    // included, and of the dataset's other fields by their declarations.
    static FieldLooks looksOf(const widgets::DataGrid &grid);
};

} // namespace history
