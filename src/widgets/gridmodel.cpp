/*
 * Presents a DatasetModel's rows as a tree: an optional new-item row, a record being inserted
 * pinned on top, then the filtered and sorted rows nested under group rows, each group optionally
 * closed by a footer row. rebuild discards and rebuilds nodes_ on each source reset and each
 * change of new-item text, sort, grouping or count format. Every QModelIndex carries its node's id
 * in nodes_ as internal id. nodeOfPosition_ maps a dataset position back to its row node, so
 * source value changes are forwarded without a rebuild. Row data and flags come from the source;
 * group and footer content is made here.
 */
#include "gridmodel.h"

#include "datasetmodel.h"
#include "displayformat.h"

#include "dataset/dataset.h"

#include <QCollator>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <algorithm>

namespace widgets {

namespace {

// Built on first use and shared by every string comparison.
const QCollator &czechCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

// Nulls equal each other and sort before any value: null against 5 gives -1. Two strings use the
// Czech collator; other pairs go to dataset::compareValues.
int GridModel::compareValues(const QVariant &a, const QVariant &b)
{
    const bool nullA = !a.isValid() || a.isNull();
    const bool nullB = !b.isValid() || b.isNull();
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return czechCollator().compare(a.toString(), b.toString());
    // A pair it cannot order counts as equal, so stable_sort leaves such rows in dataset order.
    return dataset::compareValues(a, b).value_or(0);
}

GridModel::GridModel(DatasetModel &source, QObject *parent)
    : QAbstractItemModel(parent), source_(source), filter_(source)
{
    // A source reset rebuilds the tree, while a value change only refreshes the affected rows, so
    // an edit does not regroup or resort them.
    connect(&source_, &QAbstractItemModel::modelReset, this, &GridModel::rebuild);
    connect(&source_, &QAbstractItemModel::dataChanged, this, &GridModel::sourceChanged);
    rebuild();
}

void GridModel::setNewItemRow(const QString &infoText)
{
    newItemText_ = infoText;
    rebuild();
}

bool GridModel::hasNewItemRow() const
{
    // The row appears only for a non-empty info text over a writable source.
    return !newItemText_.isEmpty() && !source_.isReadOnly();
}

void GridModel::setSort(const QList<SortKey> &keys)
{
    sort_ = keys;
    rebuild();
}

void GridModel::setGrouping(const QList<int> &columns)
{
    grouping_ = columns;
    rebuild();
}

void GridModel::setGroupCountFormat(const QString &format)
{
    groupCountFormat_ = format;
    rebuild();
}

// ---------------------------------------------------------------- layout

int GridModel::compareColumn(int a, int b, int column) const
{
    // Pick-list columns compare by their display text, every other column by its shown value.
    if (source_.editorKind(column) == EditorKind::PickList)
        return compareValues(source_.displayText(a, column), source_.displayText(b, column));
    return compareValues(source_.shownValue(a, column), source_.shownValue(b, column));
}

int GridModel::compareRows(int a, int b) const
{
    // Grouping columns come first and always ascending, so the rows of one group sit next to each
    // other before buildGroups cuts them into runs.
    for (int column : grouping_)
        if (const int c = compareColumn(a, b, column))
            return c;
    const dataset::Dataset &data = source_.dataset();
    for (const SortKey &key : sort_) {
        const int column = source_.columnOfField(key.field);
        // A sort key whose field has no grid column compares the raw dataset values.
        const int c = column >= 0 ? compareColumn(a, b, column)
                                  : compareValues(data.valueAt(a, data.fieldIndex(key.field)),
                                                    data.valueAt(b, data.fieldIndex(key.field)));
        if (c)
            return key.order == Qt::AscendingOrder ? c : -c;
    }
    return 0;
}

QVector<int> GridModel::filteredSortedPositions(int pinned) const
{
    QVector<int> positions;
    for (int p = 0; p < source_.rowCount(); ++p)
        if (p != pinned && filter_.matches(p))
            positions << p;
    if (!grouping_.isEmpty() || !sort_.isEmpty())
        std::stable_sort(positions.begin(), positions.end(), [this](int a, int b) { return compareRows(a, b) < 0; });
    return positions;
}

int GridModel::addNode(Node node, int parent)
{
    // The id is the node's index in nodes_ and the internal id of its indexes; node.row is its
    // place among its siblings.
    const int id = int(nodes_.size());
    node.parent = parent;
    if (parent < 0) {
        node.row = int(topLevel_.size());
        topLevel_ << id;
    } else {
        node.row = int(nodes_[parent].children.size());
        nodes_[parent].children << id;
    }
    // Only row nodes are mapped back, and only positions within the size set in rebuild.
    if (node.kind == NodeKind::Row && node.position >= 0 && node.position < nodeOfPosition_.size())
        nodeOfPosition_[node.position] = id;
    nodes_.push_back(std::move(node));
    return id;
}

void GridModel::buildGroups(const QVector<int> &positions, int level, int parent, const QString &keyPrefix)
{
    // Past the last grouping level the positions become leaf row nodes under parent.
    if (level >= grouping_.size()) {
        for (int position : positions)
            addNode({NodeKind::Row, -1, 0, position, -1, {}, {}, {}}, parent);
        return;
    }
    const int column = grouping_[level];
    // Positions arrive sorted with grouping first, so each group is one run of equal values:
    // values A, A, B in this column give runs of two and one.
    for (int begin = 0; begin < positions.size();) {
        int end = begin + 1;
        while (end < positions.size() && compareColumn(positions[begin], positions[end], column) == 0)
            ++end;
        const QVector<int> run = positions.mid(begin, end - begin);
        Node group{NodeKind::Group, -1, 0, -1, column, {}, {}, run};
        // Each key chains the keys of all enclosing groups, so equal values under different
        // parents still give distinct keys.
        group.key = keyPrefix + QChar(0x1f) + dataset::keyText(source_.shownValue(run.first(), column));
        const QString key = group.key;
        const int id = addNode(std::move(group), parent);
        buildGroups(run, level + 1, id, key);
        // When any column defines a group footer, each group's last child is a footer row after
        // its rows and subgroups.
        if (hasGroupFooters())
            addNode({NodeKind::GroupFooter, -1, 0, -1, column, key, {}, run}, id);
        begin = end;
    }
}

void GridModel::rebuild()
{
    beginResetModel();
    nodes_.clear();
    topLevel_.clear();
    // Filled with -1 for every source row, so rows left out by the filter map to no index.
    nodeOfPosition_.fill(-1, source_.rowCount());
    if (hasNewItemRow())
        addNode({NodeKind::NewItem, -1, 0, -1, -1, {}, {}, {}}, -1);
    const dataset::Dataset &data = source_.dataset();
    // A record being inserted with controls enabled is pinned on top and kept out of filtering and
    // sorting, so it cannot vanish or jump while edited.
    const bool inserting = data.state() == dataset::DatasetState::Insert && !data.controlsDisabled();
    const int pinned = inserting ? data.recNo() : -1;
    if (pinned >= 0 && pinned < source_.rowCount())
        addNode({NodeKind::Row, -1, 0, pinned, -1, {}, {}, {}}, -1);
    buildGroups(filteredSortedPositions(pinned), 0, -1, QString());
    endResetModel();
    // Emitted after the reset ends, so listeners such as the footer read the new tree.
    Q_EMIT layoutRebuilt();
}

void GridModel::sourceChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Clamped to the mapped range; each mapped row gets one dataChanged spanning all columns, and
    // rows without a node are skipped.
    const int last = std::min<int>(bottomRight.row(), int(nodeOfPosition_.size()) - 1);
    for (int position = topLeft.row(); position <= last; ++position) {
        const int id = nodeOfPosition_[position];
        if (id >= 0)
            Q_EMIT dataChanged(createIndex(nodes_[id].row, 0, quintptr(id)),
                               createIndex(nodes_[id].row, columnCount() - 1, quintptr(id)));
    }
    // Emitted once per source change, so summaries can be redrawn.
    Q_EMIT valuesChanged();
}

// ---------------------------------------------------------------- mapping

const GridModel::Node *GridModel::nodeOf(const QModelIndex &index) const
{
    // An index from another model, or with an id beyond the current nodes_, gives null instead of
    // reading past the end.
    if (!index.isValid() || index.model() != this || index.internalId() >= nodes_.size())
        return nullptr;
    return &nodes_[index.internalId()];
}

GridModel::NodeKind GridModel::kind(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    // An index without a node reports GroupFooter.
    return node ? node->kind : NodeKind::GroupFooter;
}

int GridModel::positionOf(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node && node->kind == NodeKind::Row ? node->position : -1;
}

QModelIndex GridModel::indexOfPosition(int position, int column) const
{
    if (position < 0 || position >= nodeOfPosition_.size() || nodeOfPosition_[position] < 0)
        return {};
    const int id = nodeOfPosition_[position];
    return createIndex(nodes_[id].row, column, quintptr(id));
}

QModelIndex GridModel::newItemIndex(int column) const
{
    // The new-item node, when present, is the first top-level node, since rebuild adds it first.
    if (topLevel_.isEmpty() || nodes_[topLevel_.first()].kind != NodeKind::NewItem)
        return {};
    return createIndex(0, column, quintptr(topLevel_.first()));
}

QString GridModel::groupKey(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->key : QString();
}

int GridModel::groupLevel(const QModelIndex &index) const
{
    int level = 0;
    // The depth counts parents: a top-level node is 0, a row under two grouping levels is 2.
    for (QModelIndex i = index.parent(); i.isValid(); i = i.parent())
        ++level;
    return level;
}

QVector<int> GridModel::shownPositions() const
{
    QVector<int> out;
    // nodes_ is filled depth-first in display order, so the result follows the shown order and
    // includes the pinned row.
    for (const Node &node : nodes_)
        if (node.kind == NodeKind::Row)
            out << node.position;
    return out;
}

// ---------------------------------------------------------------- summaries

int GridModel::footerLabelColumn() const
{
    const QList<ColumnSpec> &columns = source_.columns();
    // The first visible column without a group footer summary carries the footer label; -1 when
    // there is none.
    for (int column = 0; column < columns.size(); ++column)
        if (!columns[column].hidden && !columns[column].groupFooter.isSet())
            return column;
    return -1;
}

bool GridModel::hasGroupFooters() const
{
    return std::any_of(source_.columns().begin(), source_.columns().end(),
                       [](const ColumnSpec &c) { return c.groupFooter.isSet(); });
}

std::optional<double> GridModel::summaryValue(const SummarySpec &columnDef, int column,
                                              const QVector<int> &positions) const
{
    switch (columnDef.kind) {
    case SummaryKind::None:
        return std::nullopt;
    case SummaryKind::Count:
        // A count is the number of rows, 12 positions giving 12.0.
        return double(positions.size());
    case SummaryKind::Sum: {
        double sum = 0;
        for (int position : positions)
            sum += source_.shownValue(position, column).toDouble();
        return sum;
    }
    }
    return std::nullopt;
}

QString GridModel::summaryText(const SummarySpec &columnDef, int column, const QVector<int> &positions) const
{
    const std::optional<double> value = summaryValue(columnDef, column, positions);
    if (!value)
        return {};
    // A sum writes the decimals of the column's cells, so that it lines up under them.
    const QString &cells = source_.column(column).displayFormat;
    if (columnDef.kind == SummaryKind::Sum && !cells.isEmpty())
        return DisplayFormat(columnDef.format).aligned(DisplayFormat(cells).decimals()).format(*value);
    return DisplayFormat(columnDef.format).format(*value);
}

std::optional<double> GridModel::footerValue(int column) const
{
    // A column outside the model has no footer.
    if (column < 0 || column >= columnCount())
        return std::nullopt;
    return summaryValue(source_.column(column).footer, column, shownPositions());
}

std::optional<double> GridModel::groupFooterValue(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node || node->kind != NodeKind::GroupFooter)
        return std::nullopt;
    // A group footer summarises the positions stored on it when the tree was built.
    return summaryValue(source_.column(index.column()).groupFooter, index.column(), node->positions);
}

QString GridModel::footerText(int column) const
{
    const SummarySpec &columnDef = source_.column(column).footer;
    // An unset footer gives empty text, which GridFooter skips.
    return columnDef.isSet() ? summaryText(columnDef, column, shownPositions()) : QString();
}

QString GridModel::groupText(const Node &node) const
{
    const int column = node.groupColumn;
    // The first row stands for the whole group, since all its rows compare equal in this column;
    // the text reads caption, colon, value and the formatted row count.
    const QString value = source_.displayText(node.positions.first(), column);
    return QStringLiteral("%1 : %2    %3")
        .arg(source_.caption(column), value, DisplayFormat(groupCountFormat_).format(double(node.positions.size())));
}

// ---------------------------------------------------------------- the model

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return {};
    // Top-level rows index topLevel_; deeper rows index the parent node's children.
    if (!parent.isValid())
        return row < topLevel_.size() ? createIndex(row, column, quintptr(topLevel_[row])) : QModelIndex();
    const Node *node = nodeOf(parent);
    if (!node || row >= node->children.size())
        return {};
    return createIndex(row, column, quintptr(node->children[row]));
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    if (!node || node->parent < 0)
        return {};
    // A parent index always points at column 0, matching rowCount, which gives children only under
    // column 0.
    return createIndex(nodes_[node->parent].row, 0, quintptr(node->parent));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(topLevel_.size());
    const Node *node = nodeOf(parent);
    return node && parent.column() == 0 ? int(node->children.size()) : 0;
}

int GridModel::columnCount(const QModelIndex &) const
{
    return source_.columnCount();
}

QVariant GridModel::nodeData(const Node &node, int column, int role) const
{
    switch (node.kind) {
    case NodeKind::NewItem:
        if (role == Qt::DisplayRole)
            return newItemText_;
        if (role == Qt::ForegroundRole)
            return QColor(Qt::darkGray);
        return {};
    case NodeKind::Group:
        if (role == Qt::DisplayRole)
            return groupText(node);
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case NodeKind::GroupFooter:
        // The label column shows "Součet: " and the group's value, left-aligned; every other
        // column shows its group summary right-aligned on grey.
        if (role == Qt::DisplayRole && column == footerLabelColumn())
            return QStringLiteral("Součet: ") + source_.displayText(node.positions.first(), node.groupColumn);
        if (role == Qt::TextAlignmentRole && column == footerLabelColumn())
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::DisplayRole)
            return summaryText(source_.column(column).groupFooter, column, node.positions);
        if (role == Qt::BackgroundRole)
            return QColor(0xe8, 0xe8, 0xe8);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case NodeKind::Row:
        // Row nodes pass every role to the source cell.
        return source_.data(source_.index(node.position, column), role);
    }
    return {};
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    return node ? nodeData(*node, index.column(), role) : QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return source_.headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    switch (node->kind) {
    case NodeKind::Row:
        return source_.flags(source_.index(node->position, index.column()));
    case NodeKind::NewItem:
    case NodeKind::Group:
        // New-item and group rows can be selected but not edited; footer rows are only enabled.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case NodeKind::GroupFooter:
        return Qt::ItemIsEnabled;
    }
    return Qt::NoItemFlags;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Node *node = nodeOf(index);
    // Only row nodes write to the source; every other index is refused.
    if (!node || node->kind != NodeKind::Row)
        return false;
    return source_.setData(source_.index(node->position, index.column()), value, role);
}

} // namespace widgets
