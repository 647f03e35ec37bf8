/*
 * Assembles an editable grid over a dataset: DatasetModel exposes its rows and columns, GridModel
 * sorts, filters and groups them into a tree, GridView shows it, with the grouping box above and
 * the footer and filter bar below. The current row is kept in step both ways: followDataset moves
 * the view to the dataset's record and viewCellChanged moves the dataset to the chosen row, with
 * following_ stopping each from echoing the other. Dataset moves and edits started here run
 * through runGuarded, and every rebuild of GridModel's layout ends in afterLayout, which re-spans
 * group rows, reopens remembered groups and refits columns.
 */
#include "datagrid.h"

#include "columnfilterdialog.h"
#include "datasetmodel.h"
#include "griddelegate.h"
#include "gridfilter.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "gridmodel.h"
#include "gridview.h"
#include "groupingbox.h"
#include "guard.h"
#include "messages.h"

#include "dataset/dataset.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace widgets {

using NodeKind = GridModel::NodeKind;

// footer_ starts null and is created in buildUi, since GridFooter needs the GridHeader made there.
DataGrid::DataGrid(dataset::Dataset &dataset, const QList<ColumnSpec> &columns, QWidget *parent)
    : QWidget(parent),
      source_(new DatasetModel(dataset, columns, this)),
      model_(new GridModel(*source_, this)),
      view_(new GridView(this)),
      groupingBox_(new GroupingBox(this)),
      footer_(nullptr),
      filterBar_(new QWidget(this)),
      filterLabel_(new QLabel(filterBar_))
{
    buildUi();
    // configureColumns records the given widths before afterLayout calls fitColumns, which treats
    // them as minimums.
    configureColumns();
    afterLayout();
    watchPosts();
}

DataGrid::~DataGrid()
{
    // The afterPost handler captures this, so it is removed here so that the dataset never calls
    // into a destroyed grid.
    if (watched_)
        watched_->events.afterPost.remove(afterPostHandler_);
}

void DataGrid::watchPosts()
{
    // After a post the rules after this step still see the posted row as
    // the current one: the grid looks at it once they are done.
    watched_ = &dataset();
    afterPostHandler_ = dataset().events.afterPost.add([this](dataset::Dataset &) {
        QMetaObject::invokeMethod(this, &DataGrid::checkPostedRowShown, Qt::QueuedConnection);
    });
}

dataset::Dataset &DataGrid::dataset() const
{
    return source_->dataset();
}

void DataGrid::buildUi()
{
    auto *header = new GridHeader(view_);
    view_->setHeader(header);
    groupingBox_->setHeader(header);
    view_->setModel(model_);
    // The tree view turns header clicks off with its own sorting: the grid sorts.
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    view_->setItemDelegate(new GridDelegate(*model_, view_));
    view_->setEmptyText(EmptyText);
    // The footer lays out its sums from the model and header; it stays hidden until
    // setFooterVisible.
    footer_ = new GridFooter(*model_, *header, this);
    footer_->hide();
    groupingBox_->hide();

    auto *clear = new QToolButton(filterBar_);
    clear->setText(QStringLiteral("×"));
    clear->setToolTip(QStringLiteral("Zrušit filtr"));
    auto *filterLayout = new QHBoxLayout(filterBar_);
    filterLayout->setContentsMargins(4, 2, 4, 2);
    filterLayout->addWidget(clear);
    filterLayout->addWidget(filterLabel_, 1);
    filterBar_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupingBox_);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);
    layout->addWidget(filterBar_);
    setFocusProxy(view_);

    connect(clear, &QToolButton::clicked, this, &DataGrid::clearFilter);
    connect(model_, &GridModel::layoutRebuilt, this, &DataGrid::afterLayout);
    connect(source_, &DatasetModel::currentPositionChanged, this, &DataGrid::followDataset);
    connect(view_, &GridView::currentCellChanged, this, &DataGrid::viewCellChanged);
    connect(view_, &GridView::newRowRequested, this, &DataGrid::startNewRow);
    connect(view_, &GridView::rowFinished, this, &DataGrid::finishRow);
    connect(view_, &GridView::deleteRequested, this, &DataGrid::deleteCurrentRow);
    connect(view_, &GridView::cancelRequested, this, &DataGrid::cancelRow);
    // Groups the operator opens are remembered by group key so restoreExpansion can reopen them
    // after a rebuild; restoring_ keeps the grid's own expand and collapse calls out of expanded_.
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!restoring_)
            expanded_.insert(model_->groupKey(index));
    });
    connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (!restoring_)
            expanded_.remove(model_->groupKey(index));
    });
    connect(header, &QHeaderView::sectionClicked, this, &DataGrid::sortByColumn);
    connect(header, &QHeaderView::customContextMenuRequested, this, &DataGrid::headerMenu);
    connect(groupingBox_, &GroupingBox::columnDropped, this, &DataGrid::groupByColumn);
    connect(groupingBox_, &GroupingBox::ungroupRequested, this, &DataGrid::ungroupLevel);
    // The footer is repainted while scrolling sideways so its cells stay under their columns.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    addHistoryCommand();
}

void DataGrid::addHistoryCommand()
{
    auto *history = new QAction(HistoryText, this);
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Ctrl+H works only while focus is inside the grid.
    history->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(history);
    connect(history, &QAction::triggered, this, &DataGrid::historyRequested);
    // A right click moves to the row under the pointer first.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this, history](const QPoint &point) {
        // Only a window that shows the history offers it.
        if (!isSignalConnected(QMetaMethod::fromSignal(&DataGrid::historyRequested)))
            return;
        QMenu menu(this);
        menu.addAction(history);
        menu.exec(view_->viewport()->mapToGlobal(point));
    });
}

void DataGrid::configureColumns()
{
    const QList<ColumnSpec> &columns = source_->columns();
    // fitting_ marks widths set by the grid itself so the sectionResized handler does not take
    // them for a hand resize.
    fitting_ = true;
    for (int column = 0; column < columns.size(); ++column) {
        const ColumnSpec &columnDef = columns[column];
        view_->setColumnHidden(column, columnDef.hidden);
        view_->setFocusable(column, columnDef.focusable);
        // A column gets the largest of its declared width, 40, and its caption's text width plus
        // 24: a 60-pixel caption with width 0 gives 84.
        const int caption = view_->fontMetrics().horizontalAdvance(source_->caption(column)) + 24;
        givenWidths_ << std::max(columnDef.width, std::max(40, caption));
        view_->setColumnWidth(column, givenWidths_.last());
    }
    fitting_ = false;
    // Connected after the initial widths are set; any later resize while fitting_ is false freezes
    // that column in fitColumns.
    connect(view_->header(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!fitting_)
            resizedByHand_.insert(column);
    });
}

// Columns grow to what their cells show (a width given by the window is the
// least one), but never past MaxFitted and never after the operator sized
// them by hand; they do not shrink when a filter leaves shorter texts.
void DataGrid::fitColumns()
{
    constexpr int MaxFitted = 420;
    // Hidden grids and empty results are skipped so widths are not fitted to nothing; showEvent
    // fits again once visible.
    if (!isVisible() || model_->shownPositions().isEmpty())
        return;
    fitting_ = true;
    for (int column = 0; column < givenWidths_.size(); ++column) {
        if (view_->isColumnHidden(column) || resizedByHand_.contains(column))
            continue;
        const int fitted = std::min(MaxFitted, view_->sizeHintForColumn(column));
        // Including the current width keeps columns from shrinking: given 80, fitted 150 and
        // current 120 give 150, and a later fit of 90 keeps 150.
        const int width = std::max({givenWidths_[column], fitted, view_->columnWidth(column)});
        if (width != view_->columnWidth(column))
            view_->setColumnWidth(column, width);
    }
    fitting_ = false;
    footer_->update();
}

void DataGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitColumns();
}

// ---------------------------------------------------------------- current row

void DataGrid::afterLayout()
{
    // After each rebuild the group and new-item rows are spanned again, remembered groups
    // reopened, and the current cell placed on the dataset's record.
    spanRows({});
    restoreExpansion();
    view_->setRootIsDecorated(!model_->grouping().isEmpty());
    // following_ is cleared for this call so the view is moved even when the rebuild came during
    // another follow, then restored.
    const bool wasFollowing = following_;
    following_ = false;
    // An inactive dataset passes -1, which followDataset ignores.
    followDataset(dataset().isActive() ? dataset().recNo() : -1);
    following_ = wasFollowing;
    view_->viewport()->update();
    fitColumns();
    Q_EMIT shownRowCountChanged(shownRowCount());
}

void DataGrid::keepCurrentRowShown()
{
    dataset::Dataset &data = dataset();
    // Nothing moves while editing, with controls disabled, or when the current record is shown;
    // otherwise the dataset goes to the first shown row.
    if (!data.isActive() || data.isEditing() || data.controlsDisabled()
        || model_->indexOfPosition(data.recNo()).isValid())
        return;
    const QVector<int> shown = model_->shownPositions();
    if (!shown.isEmpty())
        runGuarded([&] { data.moveTo(shown.first()); });
}

void DataGrid::checkPostedRowShown()
{
    dataset::Dataset &data = dataset();
    // Acts only when a filter is set and the posted row is no longer shown: the grid moves to a
    // shown row and tells the operator why the row vanished.
    if (!data.isActive() || data.isEditing() || model_->filter().isEmpty()
        || model_->indexOfPosition(data.recNo()).isValid())
        return;
    keepCurrentRowShown();
    Messages::current().information(PostedRowHidden);
}

void DataGrid::followDataset(int position)
{
    // following_ set means the change came from the view itself, so it is not echoed back.
    if (following_ || position < 0)
        return;
    const QModelIndex current = view_->currentIndex();
    // Keeps the column of the current cell, or the first focusable column when none is current.
    const int column = current.isValid() ? current.column() : view_->firstFocusableColumn();
    const QModelIndex target = model_->indexOfPosition(position, column);
    if (!target.isValid() || target == current)
        return;
    following_ = true;
    // Collapsed ancestor groups are opened first so the target row can become current.
    for (QModelIndex parent = target.parent(); parent.isValid(); parent = parent.parent())
        view_->expand(parent);
    view_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    following_ = false;
}

void DataGrid::viewCellChanged(const QModelIndex &current, const QModelIndex &)
{
    if (following_ || !current.isValid() || !dataset().isActive())
        return;
    const NodeKind kind = model_->kind(current);
    const int position = model_->positionOf(current);
    // A move within the dataset's current row needs nothing.
    if (kind == NodeKind::Row && position == dataset().recNo())
        return;
    // Group rows and other non-data nodes do not touch the dataset.
    if (kind != NodeKind::Row && kind != NodeKind::NewItem)
        return;
    following_ = true;
    runGuarded([&] {
        // A data row moves the dataset there; the new-item row only calls checkBrowseMode, leaving
        // any insert to startNewRow.
        if (kind == NodeKind::Row)
            dataset().moveTo(position);
        else
            dataset().checkBrowseMode();
    });
    following_ = false;
    // The view is then put on whatever record the dataset holds, which stays the old one when the
    // move did not happen.
    if (kind == NodeKind::Row || dataset().isEditing())
        followDataset(dataset().recNo());
}

void DataGrid::focusCell(int position, const QString &field)
{
    // An unknown field falls back to column 0; an unshown position does nothing.
    const QModelIndex target = model_->indexOfPosition(position, std::max(0, columnOf(field)));
    if (target.isValid())
        view_->setCurrentIndex(target);
}

// ---------------------------------------------------------------- commands

bool DataGrid::startNewRow()
{
    // Returns false for a read-only grid, an inactive dataset, or when the guarded insert fails.
    if (isReadOnly() || !dataset().isActive())
        return false;
    if (!runGuarded([this] { dataset().insert(); }))
        return false;
    const QModelIndex target = model_->indexOfPosition(dataset().recNo(), view_->firstFocusableColumn());
    // following_ stops viewCellChanged from moving the dataset off the new record.
    following_ = true;
    view_->setCurrentIndex(target);
    following_ = false;
    view_->setFocus();
    return true;
}

void DataGrid::finishRow()
{
    // Read before checkBrowseMode changes the state.
    const bool inserting = dataset().state() == dataset::DatasetState::Insert;
    if (!runGuarded([this] { dataset().checkBrowseMode(); }))
        return;
    const QModelIndex current = view_->currentIndex();
    // After an inserted row the cursor goes to the new-item row for the next entry; otherwise to
    // the first focusable column of the row below, if any.
    QModelIndex next = inserting ? model_->newItemIndex(view_->firstFocusableColumn()) : QModelIndex();
    if (!next.isValid() && current.isValid()) {
        next = view_->indexBelow(current.sibling(current.row(), 0));
        if (next.isValid())
            next = next.sibling(next.row(), view_->firstFocusableColumn());
    }
    if (next.isValid())
        view_->setCurrentIndex(next);
}

bool DataGrid::deleteCurrentRow()
{
    // The row comes from the view's current cell; a negative position means no data row is current
    // and nothing is deleted.
    const int position = model_->positionOf(view_->currentIndex());
    if (isReadOnly() || position < 0)
        return false;
    // Answering no to the confirmation returns false without touching the dataset.
    if (askBeforeDelete_ && !Messages::current().question(DeleteQuestion))
        return false;
    return runGuarded([&] {
        // The dataset is moved to that row first so remove acts on the row the operator sees.
        if (dataset().recNo() != position)
            dataset().moveTo(position);
        dataset().remove();
    });
}

bool DataGrid::cancelRow()
{
    if (!dataset().isActive() || !dataset().isEditing())
        return false;
    return runGuarded([this] { dataset().cancel(); });
}

void DataGrid::setNewItemRow(const QString &infoText)
{
    model_->setNewItemRow(infoText);
}

void DataGrid::setReadOnly(bool readOnly)
{
    source_->setReadOnly(readOnly);
    model_->setNewItemRow(model_->newItemText());
}

bool DataGrid::isReadOnly() const
{
    return source_->isReadOnly();
}

void DataGrid::setSort(const QList<SortKey> &keys)
{
    model_->setSort(keys);
    // Only the first key shows in the header; an unknown field or no keys hides the indicator.
    const int column = keys.isEmpty() ? -1 : columnOf(keys.first().field);
    view_->header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        view_->header()->setSortIndicator(column, keys.first().order);
}

void DataGrid::sortByColumn(int column)
{
    const QString field = source_->column(column).field;
    const QList<SortKey> &sort = model_->sort();
    // Clicking the column already first and ascending reverses it; any other click sorts that
    // column alone ascending, dropping other keys.
    const bool ascending = !sort.isEmpty() && sort.first().field.compare(field, Qt::CaseInsensitive) == 0
                           && sort.first().order == Qt::AscendingOrder;
    setSort({{field, ascending ? Qt::DescendingOrder : Qt::AscendingOrder}});
}

void DataGrid::setStyleCallback(StyleCallback callback)
{
    source_->setStyleCallback(std::move(callback));
    view_->viewport()->update();
}

void DataGrid::setIncrementalSearch(bool on)
{
    view_->setIncrementalSearch(on);
}

int DataGrid::columnOf(const QString &field) const
{
    return source_->columnOfField(field);
}

// ---------------------------------------------------------------- grouping

void DataGrid::setGroupingBoxVisible(bool visible)
{
    groupingBox_->setVisible(visible);
}

void DataGrid::setGrouping(const QStringList &fields)
{
    QList<int> columns;
    // Fields that are not grid columns are skipped.
    for (const QString &field : fields)
        if (const int column = columnOf(field); column >= 0)
            columns << column;
    applyGrouping(columns);
}

QStringList DataGrid::grouping() const
{
    QStringList fields;
    for (int column : model_->grouping())
        fields << source_->column(column).field;
    return fields;
}

void DataGrid::applyGrouping(const QList<int> &columns)
{
    QStringList captions;
    for (int column : columns)
        captions << source_->caption(column);
    groupingBox_->showGrouping(captions);
    model_->setGrouping(columns);
}

void DataGrid::groupByColumn(int column)
{
    QList<int> columns = model_->grouping();
    // Out-of-range and already grouped columns are ignored; a new column is added as the last
    // level.
    if (column < 0 || column >= source_->columnCount() || columns.contains(column))
        return;
    columns << column;
    applyGrouping(columns);
}

void DataGrid::ungroupLevel(int level)
{
    QList<int> columns = model_->grouping();
    // An out-of-range level leaves the grouping as it is but still reapplies it.
    if (level >= 0 && level < columns.size())
        columns.removeAt(level);
    applyGrouping(columns);
}

void DataGrid::setGroupCountFormat(const QString &format)
{
    model_->setGroupCountFormat(format);
}

void DataGrid::spanRows(const QModelIndex &parent)
{
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        const NodeKind kind = model_->kind(index);
        // Group and new-item rows are drawn across all columns; the recursion enters groups only.
        if (kind == NodeKind::NewItem || kind == NodeKind::Group)
            view_->setFirstColumnSpanned(row, parent, true);
        if (kind == NodeKind::Group)
            spanRows(index);
    }
}

void DataGrid::restoreExpansion()
{
    // restoring_ keeps these expand calls from being recorded again by the expanded handler.
    restoring_ = true;
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            if (model_->kind(index) != NodeKind::Group)
                continue;
            // Walks every group, open or not, so nested groups that were open under a closed
            // parent are restored too.
            if (expanded_.contains(model_->groupKey(index)))
                view_->expand(index);
            walk(index);
        }
    };
    walk({});
    restoring_ = false;
}

void DataGrid::expandAll()
{
    view_->expandAll();
    // Every group key is recorded so all groups stay open after the next rebuild.
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model_->rowCount(parent); ++row) {
            const QModelIndex index = model_->index(row, 0, parent);
            if (model_->kind(index) == NodeKind::Group) {
                expanded_.insert(model_->groupKey(index));
                walk(index);
            }
        }
    };
    walk({});
}

void DataGrid::collapseAll()
{
    // With expanded_ emptied and the collapse guarded, no group is reopened after a rebuild.
    expanded_.clear();
    restoring_ = true;
    view_->collapseAll();
    restoring_ = false;
}

void DataGrid::setFooterVisible(bool visible)
{
    footer_->setVisible(visible);
}

// ---------------------------------------------------------------- filters and columns

void DataGrid::setColumnFilter(const QString &field, const QVariantList &values)
{
    const int column = columnOf(field);
    if (column < 0)
        return;
    model_->filter().setColumnValues(column, values);
    filterUpdated();
}

void DataGrid::setColumnFilterTerms(const QString &field, const QList<FilterTerm> &terms)
{
    const int column = columnOf(field);
    if (column < 0)
        return;
    model_->filter().setColumnTerms(column, terms);
    filterUpdated();
}

bool DataGrid::editColumnFilter(const QString &field)
{
    const int column = columnOf(field);
    return column >= 0 && chooseFilterValues(column);
}

bool DataGrid::editCurrentColumnFilter()
{
    const QModelIndex current = view_->currentIndex();
    // Without a current cell the first focusable column is used.
    return chooseFilterValues(current.isValid() ? current.column() : view_->firstFocusableColumn());
}

void DataGrid::clearFilter()
{
    model_->filter().clear();
    filterUpdated();
}

QString DataGrid::filterText() const
{
    return model_->filter().conditionText();
}

QString DataGrid::filterCaption() const
{
    return model_->filter().caption();
}

int DataGrid::shownRowCount() const
{
    return int(model_->shownPositions().size());
}

// Every filter change ends here: refilter, move the dataset to a shown row if its record dropped
// out, and show the bar with the caption only while a filter is set.
void DataGrid::filterUpdated()
{
    model_->refilter();
    keepCurrentRowShown();
    filterLabel_->setText(filterCaption());
    filterBar_->setVisible(!model_->filter().isEmpty());
    Q_EMIT filterChanged();
}

bool DataGrid::chooseFilterValues(int column)
{
    struct Offered {
        QVariant value;
        QString text;
    };
    QList<Offered> offered;
    QSet<QString> keys;
    // Offers each distinct value of the column once, over all source rows rather than only the
    // shown ones, so a filtered-out value can be ticked back.
    for (int position = 0; position < source_->rowCount(); ++position) {
        const QVariant value = source_->shownValue(position, column);
        // Nulls share the empty key; other values are compared by keyText, and the first row's
        // value is kept for a repeated key.
        const QString key = value.isNull() ? QString() : dataset::keyText(value);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        offered.append({value, source_->textOf(value, column)});
    }
    // Pick lists by the text shown, other columns by value.
    const bool byText = source_->editorKind(column) == EditorKind::PickList;
    std::stable_sort(offered.begin(), offered.end(), [byText](const Offered &a, const Offered &b) {
        // Nulls sort first, then pick-list columns by shown text and others by value; stable_sort
        // keeps ties in row order.
        if (a.value.isNull() != b.value.isNull())
            return a.value.isNull();
        return byText ? GridModel::compareValues(a.text, b.text) < 0 : GridModel::compareValues(a.value, b.value) < 0;
    });
    QVariantList values;
    QStringList texts;
    for (const Offered &item : offered) {
        values << item.value;
        texts << item.text;
    }
    QVariantList chosen;
    // Only Equal and IsNull terms become ticks; a comparison term reaches offerComparison instead.
    for (const FilterTerm &term : model_->filter().columnTerms(column))
        if (term.op == FilterOperator::Equal || term.op == FilterOperator::IsNull)
            chosen << term.value;
    ColumnFilterDialog dialog(source_->caption(column), values, texts, chosen, this);
    dialog.offerComparison(source_->editorKind(column), model_->filter().columnTerms(column));
    // Cancel returns false and leaves the filter as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    model_->filter().setColumnTerms(column, dialog.chosenTerms());
    filterUpdated();
    return true;
}

void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    const int column = columnOf(field);
    // Columns declared hidden stay hidden whatever is asked.
    if (column >= 0 && !source_->column(column).hidden)
        view_->setColumnHidden(column, !visible);
    footer_->update();
}

bool DataGrid::isColumnVisible(const QString &field) const
{
    const int column = columnOf(field);
    return column >= 0 && !view_->isColumnHidden(column);
}

void DataGrid::headerMenu(const QPoint &point)
{
    // A click outside any section gives -1, so only the grid-wide entries are offered.
    const int column = view_->header()->logicalIndexAt(point);
    QMenu menu(this);
    if (column >= 0) {
        const QString field = source_->column(column).field;
        menu.addAction(QStringLiteral("Seřadit vzestupně"), this,
                       [this, field] { setSort({{field, Qt::AscendingOrder}}); });
        menu.addAction(QStringLiteral("Seřadit sestupně"), this,
                       [this, field] { setSort({{field, Qt::DescendingOrder}}); });
        // Grouping by column is offered only while the grouping box is shown.
        if (groupingBox_->isVisible())
            menu.addAction(QStringLiteral("Seskupit podle tohoto sloupce"), this,
                           [this, column] { groupByColumn(column); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Filtr..."), this, [this, column] { chooseFilterValues(column); });
        if (model_->filter().isFiltered(column))
            menu.addAction(QStringLiteral("Zrušit filtr sloupce"), this, [this, column] {
                model_->filter().clearColumn(column);
                filterUpdated();
            });
    }
    if (!model_->filter().isEmpty())
        menu.addAction(QStringLiteral("Zrušit všechny filtry"), this, &DataGrid::clearFilter);
    if (!model_->grouping().isEmpty()) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Rozbalit vše"), this, &DataGrid::expandAll);
        menu.addAction(QStringLiteral("Sbalit vše"), this, &DataGrid::collapseAll);
        menu.addAction(QStringLiteral("Zrušit seskupení"), this, [this] { applyGrouping({}); });
    }
    QMenu *columns = menu.addMenu(QStringLiteral("Sloupce"));
    // The "Sloupce" submenu lists each column not declared hidden, its check tied to
    // setColumnVisible.
    for (int c = 0; c < source_->columnCount(); ++c) {
        if (source_->column(c).hidden)
            continue;
        QAction *action = columns->addAction(source_->caption(c));
        action->setCheckable(true);
        action->setChecked(!view_->isColumnHidden(c));
        const QString field = source_->column(c).field;
        connect(action, &QAction::toggled, this, [this, field](bool on) { setColumnVisible(field, on); });
    }
    menu.exec(view_->header()->mapToGlobal(point));
}

} // namespace widgets
