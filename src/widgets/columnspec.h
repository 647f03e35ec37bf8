#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace dataset {
class Dataset;
}

namespace widgets {

// How a grid column edits its field.
enum class EditorKind {
    Auto,     // chosen from the field's type
    Text,     // one line, at most maxLength characters when set
    Number,
    Date,     // d.M.yyyy
    Time,     // hours and minutes
    CheckBox, // a tick reaches the dataset at once; empty shows unchecked
    Memo,     // long text edited in a pop-up window
    PickList, // a drop-down list over another dataset
};

// A drop-down list over a dataset: shows several of its columns, stores the
// key field of the chosen row and shows the display field in the cell. A key
// of several fields ("SUS;CV") stores each of them into the grid dataset's
// fields named by storeFields ("SUS;ODB"), paired by position.
struct PickListSpec {
    dataset::Dataset *source = nullptr;
    QString keyField;         // stored into the column's field; "A;B": several
    QString storeFields;      // for a key of several fields: where they go
    QString displayField;     // shown in the cell; empty: the key itself
    QStringList shownFields;  // the list's columns; empty: the display field
    QStringList shownCaptions; // their headers in that order; missing: the fields' labels
    bool freeText = false;    // a value not in the list may be typed
    bool caseInsensitive = true;
    int dropDownRows = 15;
};

enum class SummaryKind { None, Count, Sum };

// A count or sum under a column (grid footer) or in a group footer,
// written with a display format such as "Počet: ###0" or "###0.##".
struct SummarySpec {
    SummaryKind kind = SummaryKind::None;
    QString format;
    bool isSet() const { return kind != SummaryKind::None; }
};

struct CellStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
};

// The declaration of one grid column.
struct ColumnSpec {
    QString field;
    QString caption;          // empty: the field's display label or name
    EditorKind editor = EditorKind::Auto;
    int maxLength = 0;        // text editors; 0: the field's width
    bool hidden = false;      // belongs to the grid but is never shown
    bool readOnly = false;
    bool focusable = true;    // false: Enter and Tab skip the column
    bool emptyAsZero = false; // an emptied number is stored as 0
    QString displayFormat;    // numbers, e.g. "###0.##"
    int width = 0;            // pixels; 0: sized to the caption
    PickListSpec pickList;
    SummarySpec footer;       // under the column in the grid footer
    SummarySpec groupFooter;  // in the footer of each group

    // Builders for readable declarations.
    static ColumnSpec text(const QString &field, const QString &caption = {}, int maxLength = 0);
    static ColumnSpec number(const QString &field, const QString &caption = {}, const QString &format = {});
    static ColumnSpec date(const QString &field, const QString &caption = {});
    static ColumnSpec time(const QString &field, const QString &caption = {});
    static ColumnSpec checkBox(const QString &field, const QString &caption = {});
    static ColumnSpec memo(const QString &field, const QString &caption = {});
    static ColumnSpec lookup(const QString &field, const QString &caption, const PickListSpec &list);
    static ColumnSpec hiddenField(const QString &field);

    ColumnSpec &makeReadOnly() { readOnly = true; return *this; }
    ColumnSpec &notFocusable() { focusable = false; return *this; }
    ColumnSpec &withWidth(int pixels) { width = pixels; return *this; }
    ColumnSpec &withFooter(SummaryKind kind, const QString &format) { footer = {kind, format}; return *this; }
    ColumnSpec &withGroupFooter(SummaryKind kind, const QString &format) { groupFooter = {kind, format}; return *this; }
    ColumnSpec &zeroWhenEmpty() { emptyAsZero = true; return *this; }
};

// One sort key of a grid.
struct SortKey {
    QString field;
    Qt::SortOrder order = Qt::AscendingOrder;
};

// Reads the values of one row of the grid's dataset by field name, without
// moving the dataset.
class RowRef {
public:
    RowRef(const dataset::Dataset &dataset, int position) : dataset_(&dataset), position_(position) {}
    QVariant value(const QString &field) const;
    int position() const { return position_; }

private:
    const dataset::Dataset *dataset_;
    int position_;
};

// Chooses the style of a cell: nothing keeps the grid's own look.
using StyleCallback = std::function<std::optional<CellStyle>(const RowRef &row, const ColumnSpec &column)>;

} // namespace widgets
