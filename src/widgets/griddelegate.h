#pragma once

#include <QDate>
#include <QStyledItemDelegate>

namespace widgets {

class GridModel;

// The cell editors of a grid, chosen by the column's editor kind: text with
// its maximum length, numbers, dates d.M.yyyy, times H:mm, memos in a larger
// pop-up window and pick lists. A choice in a pick list reaches the dataset
// at once.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(GridModel &model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Edits a memo cell in its pop-up window (typed: what the operator typed
    // into the cell to open it). The text is written through the dataset
    // when the window is confirmed and changed; Storno changes nothing.
    // True when a value was written.
    bool editMemo(QWidget *parent, const QModelIndex &index, const QString &typed = {}) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    int maxLength(int column) const;
    // The day a date typed without its year is read near: the cell's date,
    // else today.
    QDate referenceDay(const QModelIndex &index) const;

    GridModel &model_;
};

} // namespace widgets
