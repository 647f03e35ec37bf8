#pragma once

#include <QTreeView>

namespace widgets {

class GridModel;

// The tree view of a DataGrid. It reports what the operator asks for —
// a new row, the next cell, deleting or cancelling the row, a move of the
// current row — and leaves the work to the grid. Escape cancels the row in
// edit (also from a cell's editor); with nothing in edit it goes on to the
// window.
class GridView : public QTreeView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setEmptyText(const QString &text) { emptyText_ = text; }
    void setIncrementalSearch(bool on) { incrementalSearch_ = on; }
    void keyboardSearch(const QString &search) override;
    void reset() override;
    // Moves to the next focusable visible cell to the right; false at the
    // end of the row.
    bool moveToNextCell();
    // The first focusable visible column, in the order shown.
    int firstFocusableColumn() const;
    void setFocusable(int column, bool focusable);
    using QTreeView::edit;
    using QTreeView::sizeHintForColumn;

Q_SIGNALS:
    void newRowRequested();
    void rowFinished(); // Enter in the last cell
    void deleteRequested();
    void cancelRequested();
    void currentCellChanged(const QModelIndex &current, const QModelIndex &previous);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Memo cells open their pop-up window instead of an editor in the cell.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void paintEvent(QPaintEvent *event) override;

private:
    GridModel *gridModel() const;
    bool onNewItemRow() const;
    bool rowInEdit() const;
    bool isFocusable(int column) const;
    void enterPressed();

    QString emptyText_;
    bool incrementalSearch_ = true;
    QList<int> unfocusable_;
};

} // namespace widgets
