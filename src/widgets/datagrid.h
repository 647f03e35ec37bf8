#pragma once

#include "columnspec.h"
#include "gridfilter.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QLabel;
class QModelIndex;
class QToolButton;

namespace dataset {
class Dataset;
}

namespace widgets {

class DatasetModel;
class GridFilter;
class GridFooter;
class GridModel;
class GridView;
class GroupingBox;

// The one grid of the program, over one dataset, configured per column by
// ColumnSpecs. Its current row and the dataset's follow each other; values
// are always read from the dataset and written through it, so the record
// rules run. Offers the new-item row, deleting with or without a question,
// Enter to the next cell, read-only mode, sorting, grouping with footers,
// column filters and incremental search.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    static inline const QString DeleteQuestion = QStringLiteral("Smazat záznam?");
    static inline const QString EmptyText = QStringLiteral("<Žádná data k zobrazení>");
    // The command (context menu, Ctrl+H) that asks for the current row's history.
    static inline const QString HistoryText = QStringLiteral("Historie záznamu");
    static inline const QString PostedRowHidden =
        QStringLiteral("Záznam byl uložen, ale nevyhovuje filtru tabulky, a proto není zobrazen. "
                       "Uvidíte jej po zrušení filtru.");

    DataGrid(dataset::Dataset &dataset, const QList<ColumnSpec> &columns, QWidget *parent = nullptr);
    ~DataGrid() override;

    dataset::Dataset &dataset() const;
    DatasetModel &datasetModel() const { return *source_; }
    GridModel &gridModel() const { return *model_; }
    GridView &view() const { return *view_; }
    GroupingBox &groupingBox() const { return *groupingBox_; }

    // The new-item row at the top with its info text; empty: none.
    void setNewItemRow(const QString &infoText);
    void setDeleteConfirmation(bool ask) { askBeforeDelete_ = ask; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setSort(const QList<SortKey> &keys);
    void setStyleCallback(StyleCallback callback);
    void setIncrementalSearch(bool on);

    // Grouping: the box takes dragged headers; group rows expand and collapse.
    void setGroupingBoxVisible(bool visible);
    void setGrouping(const QStringList &fields);
    QStringList grouping() const;
    void setGroupCountFormat(const QString &format);
    void expandAll();
    void collapseAll();
    void setFooterVisible(bool visible);

    // Column filters and their two texts: the condition for Dataset::setFilter
    // and the readable caption.
    void setColumnFilter(const QString &field, const QVariantList &values);
    // Terms with operators (comparisons, empty, not empty); none: no filter.
    void setColumnFilterTerms(const QString &field, const QList<FilterTerm> &terms);
    // The operator's filter dialog of a column (also in the header's menu);
    // false when cancelled.
    bool editColumnFilter(const QString &field);
    // The filter dialog of the column of the current cell (the navigator's
    // filter button).
    bool editCurrentColumnFilter();
    void clearFilter();
    QString filterText() const;
    QString filterCaption() const;
    // The data rows the grid shows (after its filter): what a status bar counts.
    int shownRowCount() const;

    // Columns the operator may hide and show again (hidden columnDefs stay hidden).
    void setColumnVisible(const QString &field, bool visible);
    bool isColumnVisible(const QString &field) const;

    // The commands of the grid (also behind keys and the navigator).
    bool startNewRow();
    bool deleteCurrentRow();
    bool cancelRow();
    // Moves to a cell of a data row (also the dataset's current row).
    void focusCell(int position, const QString &field);

Q_SIGNALS:
    void filterChanged();
    void shownRowCountChanged(int count);
    // The operator asked for the history of the current row; the window
    // that owns the grid shows it.
    void historyRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void configureColumns();
    void afterLayout();
    void fitColumns();
    void followDataset(int position);
    void viewCellChanged(const QModelIndex &current, const QModelIndex &previous);
    void finishRow();
    void groupByColumn(int column);
    void ungroupLevel(int level);
    void applyGrouping(const QList<int> &columns);
    void restoreExpansion();
    void spanRows(const QModelIndex &parent);
    void headerMenu(const QPoint &point);
    void addHistoryCommand();
    void sortByColumn(int column);
    bool chooseFilterValues(int column);
    void filterUpdated();
    void watchPosts();
    void keepCurrentRowShown();
    void checkPostedRowShown();
    int columnOf(const QString &field) const;

    DatasetModel *source_;
    GridModel *model_;
    GridView *view_;
    GroupingBox *groupingBox_;
    GridFooter *footer_;
    QWidget *filterBar_;
    QLabel *filterLabel_;
    QSet<QString> expanded_;
    QList<int> givenWidths_;
    QSet<int> resizedByHand_;
    bool fitting_ = false;
    bool askBeforeDelete_ = true;
    bool following_ = false;
    bool restoring_ = false;
    QPointer<dataset::Dataset> watched_; // the handler goes with the grid
    int afterPostHandler_ = 0;
};

} // namespace widgets
