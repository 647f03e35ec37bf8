/*
 * Turns keys, clicks and editor closings on a tree view into requests on the grid's signals, while
 * rows and values come from the GridModel its model is cast to. Enter walks right through the
 * focusable, unhidden columns in the order shown and, past the last one, reports the row finished.
 * On the new-item row, Enter, a double click or a printable key ask for a new row, and Insert asks
 * for one anywhere. Memo cells of data rows skip the in-cell editor and open the delegate's
 * window. Painting adds a placeholder text when no data row is shown.
 */
#include "gridview.h"

#include "datasetmodel.h"
#include "griddelegate.h"
#include "gridmodel.h"

#include "dataset/dataset.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace widgets {

GridView::GridView(QWidget *parent) : QTreeView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    // Top-level group rows get no branch arrow, so they open and close by double click.
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setAllColumnsShowFocus(false);
}

GridModel *GridView::gridModel() const
{
    // Null when no model is set or it is not a GridModel, and each caller checks for that before
    // using the grid.
    return qobject_cast<GridModel *>(model());
}

bool GridView::rowInEdit() const
{
    GridModel *grid = gridModel();
    // Editing counts only while the dataset is active; with no grid model nothing is in edit.
    return grid && grid->source().dataset().isActive() && grid->source().dataset().isEditing();
}

bool GridView::onNewItemRow() const
{
    // A group, a footer, a data row or no current index all give false.
    return gridModel() && currentIndex().isValid()
           && gridModel()->kind(currentIndex()) == GridModel::NodeKind::NewItem;
}

void GridView::setFocusable(int column, bool focusable)
{
    // Removing first keeps each column in the list at most once, so repeated calls don't pile up
    // entries.
    unfocusable_.removeAll(column);
    if (!focusable)
        unfocusable_ << column;
}

bool GridView::isFocusable(int column) const
{
    // A hidden header section never takes focus, whatever the list says.
    return !unfocusable_.contains(column) && !header()->isSectionHidden(column);
}

int GridView::firstFocusableColumn() const
{
    // Walks visual positions rather than logical indexes, so moved columns are tried in the order
    // the operator sees them; with none focusable it falls back to column 0.
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (isFocusable(column))
            return column;
    }
    return 0;
}

bool GridView::moveToNextCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    // Starts just right of the current column in visual order: with columns shown as 2, 0, 1 and
    // the current one 0, only column 1 is tried. The row stays the same.
    for (int visual = header()->visualIndex(current.column()) + 1; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        if (isFocusable(column)) {
            setCurrentIndex(current.sibling(current.row(), column));
            return true;
        }
    }
    return false;
}

void GridView::enterPressed()
{
    // The new-item row comes first, so Enter there asks for a new row even when cells could
    // follow; elsewhere the row is reported finished only after its last focusable cell.
    if (onNewItemRow()) {
        Q_EMIT newRowRequested();
        return;
    }
    if (!moveToNextCell())
        Q_EMIT rowFinished();
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Ctrl and Alt chords don't count as typing, so shortcuts never start a new row.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // The handling below applies only while no cell editor is open; otherwise the key goes
    // straight to the base class.
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterPressed();
            return;
        case Qt::Key_Insert:
            Q_EMIT newRowRequested();
            return;
        case Qt::Key_Delete:
            // Plain Delete falls through to the base class; only Ctrl+Delete asks to delete the
            // row.
            if (event->modifiers() & Qt::ControlModifier) {
                Q_EMIT deleteRequested();
                return;
            }
            break;
        case Qt::Key_Escape:
            // With nothing in edit, Escape belongs to the window (a dialog closes).
            if (!rowInEdit()) {
                event->ignore();
                return;
            }
            Q_EMIT cancelRequested();
            return;
        default:
            break;
        }
        // A printable key on the new-item row first asks for a new row. If the grid moved the
        // current index off that row, the same key goes on to the base class, which can open the
        // new row's editor with it.
        if (onNewItemRow() && plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            Q_EMIT newRowRequested();
            if (onNewItemRow())
                return; // the insert was refused
        }
    }
    QTreeView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the new-item row asks for a new row instead of editing or expanding it.
    if (gridModel() && gridModel()->kind(indexAt(event->position().toPoint())) == GridModel::NodeKind::NewItem) {
        Q_EMIT newRowRequested();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    GridModel *grid = gridModel();
    auto *delegate = qobject_cast<GridDelegate *>(itemDelegate());
    // Anything but a memo cell of a data row takes the usual path, so the window never opens for
    // groups, footers or the new-item row.
    if (!grid || !delegate || !index.isValid() || grid->kind(index) != GridModel::NodeKind::Row
        || grid->source().editorKind(index.column()) != EditorKind::Memo)
        return QTreeView::edit(index, trigger, event);
    // No second window while an editor is open, and none for a cell the model doesn't mark
    // editable.
    if (state() == EditingState || !(grid->flags(index) & Qt::ItemIsEditable))
        return false;
    // A click on the current cell would open the window after a delay (and
    // again after a double click): memos open on a double click, F2 or typing.
    if (trigger == SelectedClicked || (trigger != AllEditTriggers && !(editTriggers() & trigger)))
        return false;
    QString typed;
    if (trigger == AnyKeyPressed) {
        // Only a key press with printable text opens the window; the text is handed over so the
        // typed character is not lost.
        auto *key = event && event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        if (!key || key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        typed = key->text();
    }
    // The persistent index follows the row if the model is re-read while the window is open; if
    // the row is gone, the current index is left as it is.
    const QPersistentModelIndex cell(index);
    delegate->editMemo(this, index, typed);
    if (cell.isValid())
        setCurrentIndex(cell);
    return true;
}

// A re-read of the rows (the one before an edit too) drops the open cell
// editor; the focus it had stays in the grid instead of going on to the
// next control.
void GridView::reset()
{
    // Asked before the base reset, which closes the editor and so changes both the state and the
    // focus.
    const bool editorHadFocus = state() == EditingState && isAncestorOf(QApplication::focusWidget());
    QTreeView::reset();
    if (editorHadFocus)
        setFocus(Qt::OtherFocusReason);
}

void GridView::keyboardSearch(const QString &search)
{
    // With incremental search off, typed letters never jump to a matching row.
    if (incrementalSearch_)
        QTreeView::keyboardSearch(search);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Emitted after the base class has updated the view, so listeners already see the new current
    // index.
    Q_EMIT currentCellChanged(current, previous);
}

void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    // Enter in a cell editor closes it with SubmitModelCache, and then moves on just as Enter does
    // outside an editor: to the next cell, or the row is reported finished.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        enterPressed();
    // Escape in a cell drops the whole row's edit, not only the cell's text.
    if (hint == QAbstractItemDelegate::RevertModelCache && rowInEdit())
        Q_EMIT cancelRequested();
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    GridModel *grid = gridModel();
    // Nothing extra is drawn while any data row is shown or no empty text is set; the new-item row
    // alone still counts as empty.
    if (!grid || emptyText_.isEmpty() || !grid->shownPositions().isEmpty())
        return;
    QPainter painter(viewport());
    QRect area = viewport()->rect();
    const QModelIndex newItem = grid->newItemIndex();
    // The text starts below the new-item row so it doesn't cover it, then 8 pixels further down,
    // centred.
    if (newItem.isValid())
        area.setTop(visualRect(newItem).bottom() + 1);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(area.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, emptyText_);
}

} // namespace widgets
