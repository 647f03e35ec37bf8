#pragma once

#include "columnspec.h"
#include "gridfilter.h"

#include <QAbstractItemModel>
#include <QVector>
#include <optional>
#include <vector>

namespace widgets {

class DatasetModel;

// What the grid shows over a DatasetModel: the new-item row at the top, the
// operator's filter, the order of the grid and its groups with their footers.
// It holds positions of the dataset only, never values: cells are read from
// the dataset model when painted. A row being inserted stays at the top,
// under the new-item row, until it is posted.
class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class NodeKind { NewItem, Group, Row, GroupFooter };

    explicit GridModel(DatasetModel &source, QObject *parent = nullptr);

    // The grid's order of two cell values: empty first, texts in Czech
    // order, numbers and dates by value.
    static int compareValues(const QVariant &a, const QVariant &b);

    DatasetModel &source() const { return source_; }
    GridFilter &filter() { return filter_; }
    const GridFilter &filter() const { return filter_; }
    // Re-reads the layout after the filter was changed.
    void refilter() { rebuild(); }

    void setNewItemRow(const QString &infoText); // empty: no new-item row
    const QString &newItemText() const { return newItemText_; }
    bool hasNewItemRow() const;
    void setSort(const QList<SortKey> &keys);
    const QList<SortKey> &sort() const { return sort_; }
    void setGrouping(const QList<int> &columns);
    const QList<int> &grouping() const { return grouping_; }
    void setGroupCountFormat(const QString &format);

    NodeKind kind(const QModelIndex &index) const;
    int positionOf(const QModelIndex &index) const; // -1 unless a data row
    QModelIndex indexOfPosition(int position, int column = 0) const;
    QModelIndex newItemIndex(int column = 0) const;
    // A stable name of a group row (its column values), to keep it expanded.
    QString groupKey(const QModelIndex &index) const;
    // Data rows in the order shown, groups expanded.
    QVector<int> shownPositions() const;
    int groupLevel(const QModelIndex &index) const;

    // Counts and sums: of all shown rows (grid footer) or of a group.
    QString footerText(int column) const;
    QString summaryText(const SummarySpec &columnDef, int column, const QVector<int> &positions) const;
    // The same as numbers (none when the column has no such summary): the
    // grid footer's, and that of a group footer's cell.
    std::optional<double> summaryValue(const SummarySpec &columnDef, int column, const QVector<int> &positions) const;
    std::optional<double> footerValue(int column) const;
    std::optional<double> groupFooterValue(const QModelIndex &index) const;
    bool hasGroupFooters() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The rows were laid out anew (after a reset of the dataset, a new
    // filter, order or grouping): views restore expansion and current row.
    void layoutRebuilt();
    // Values changed in place: footers recount.
    void valuesChanged();

private:
    struct Node {
        NodeKind kind = NodeKind::Row;
        int parent = -1;
        int row = 0;
        int position = -1;
        int groupColumn = -1;
        QString key;
        QVector<int> children;
        QVector<int> positions; // a group's data rows
    };

    void rebuild();
    int addNode(Node node, int parent);
    void buildGroups(const QVector<int> &positions, int level, int parent, const QString &keyPrefix);
    QVector<int> filteredSortedPositions(int pinned) const;
    int compareRows(int a, int b) const;
    int compareColumn(int a, int b, int column) const;
    const Node *nodeOf(const QModelIndex &index) const;
    QString groupText(const Node &node) const;
    // The column where a group footer says which group it sums: the first
    // shown one without a sum of its own.
    int footerLabelColumn() const;
    QVariant nodeData(const Node &node, int column, int role) const;
    void sourceChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    DatasetModel &source_;
    GridFilter filter_;
    QString newItemText_;
    QList<SortKey> sort_;
    QList<int> grouping_;
    QString groupCountFormat_ = QStringLiteral("Počet: ###0");
    std::vector<Node> nodes_;
    QVector<int> topLevel_;
    QVector<int> nodeOfPosition_;
};

} // namespace widgets
