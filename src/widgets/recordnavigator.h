#pragma once

#include "dataset/dataset.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace widgets {

class DataGrid;

// The record navigator over a dataset: first, previous, next, last, new,
// delete, edit, post, cancel, refresh, save and go to a bookmark, filter.
// Each button is optional. Bound to a grid, "new" starts the grid's new
// row in its first cell, "delete" deletes the grid's row and "filter" opens
// the grid's filter of the current column.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
        Refresh = 0x200,
        SaveBookmark = 0x400,
        GotoBookmark = 0x800,
        Filter = 0x1000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr int StandardButtons = First | Prior | Next | Last | Insert | Delete | Edit | Post | Cancel | Refresh;
    static constexpr int AllButtons = StandardButtons | SaveBookmark | GotoBookmark | Filter;

    explicit RecordNavigator(dataset::Dataset &dataset, Buttons buttons = Buttons(StandardButtons),
                             QWidget *parent = nullptr);

    void setGrid(DataGrid *grid) { grid_ = grid; }
    // Ask the standard question before deleting (not with a grid that asks).
    void setConfirmDelete(bool ask) { confirmDelete_ = ask; }
    QToolButton *button(Button button) const { return buttons_.value(button); }
    static QString hint(Button button);

    // What a click on the button does (also for tests and shortcuts).
    void trigger(Button button);

Q_SIGNALS:
    void filterRequested();

private:
    void addButton(Button button, const QString &glyph);
    void updateButtons();
    void run(Button button);

    dataset::Dataset &dataset_;
    Buttons shown_;
    QMap<Button, QToolButton *> buttons_;
    QPointer<DataGrid> grid_;
    bool confirmDelete_ = false;
    dataset::Bookmark bookmark_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RecordNavigator::Buttons)

} // namespace widgets
