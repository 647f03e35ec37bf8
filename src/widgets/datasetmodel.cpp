/*
 * Presents a Dataset as a flat QAbstractTableModel: one row per record and one column per
 * ColumnSpec. resolveFields caches three parallel lists per column: the shown field, the field a
 * write goes to, and the fields of a key that spans several fields. data() reads through these
 * lists with Dataset::valueAt. Writes go through writeValue or writeKeys, which inside runGuarded
 * move the dataset to the row, put it into edit and set the field. rows_ is a cached record count
 * that is refreshed only when the dataset resets.
 */
#include "datasetmodel.h"

#include "displayformat.h"
#include "guard.h"

#include "dataset/dataset.h"
#include "dataset/datetime.h"

#include <QFont>
#include <algorithm>

namespace widgets {

using dataset::DateTime;
using dataset::FieldKind;
using dataset::FieldType;

DatasetModel::DatasetModel(dataset::Dataset &dataset, const QList<ColumnSpec> &columns, QObject *parent)
    : QAbstractTableModel(parent), dataset_(&dataset), columns_(columns)
{
    // A reset rebuilds the field cache and the row count; a row change repaints the whole row, but
    // only within the cached row range.
    connect(&dataset, &dataset::Dataset::rowsReset, this, &DatasetModel::resetFromDataset);
    connect(&dataset, &dataset::Dataset::rowChanged, this, [this](int position) {
        if (position >= 0 && position < rows_ && !columns_.isEmpty())
            Q_EMIT dataChanged(index(position, 0), index(position, int(columns_.size()) - 1));
    });
    connect(&dataset, &dataset::Dataset::currentChanged, this, &DatasetModel::currentPositionChanged);
    connect(&dataset, &dataset::Dataset::stateChanged, this, &DatasetModel::datasetStateChanged);
    resolveFields();
    // An inactive dataset shows no rows.
    rows_ = dataset.isActive() ? dataset.recordCount() : 0;
}

void DatasetModel::resetFromDataset()
{
    beginResetModel();
    resolveFields();
    rows_ = dataset_ && dataset_->isActive() ? dataset_->recordCount() : 0;
    endResetModel();
}

// Example: a lookup column whose keyFields are "A;B" gets store = index of A and keyStores =
// [index of A, index of B]. A single-field key leaves keyStores empty, and reads and writes then
// use store alone.
void DatasetModel::resolveFields()
{
    fieldIndexes_.clear();
    storeIndexes_.clear();
    keyStoreIndexes_.clear();
    for (const ColumnSpec &columnDef : columns_) {
        const int index = dataset_ ? dataset_->fieldIndex(columnDef.field) : -1;
        int store = index;
        QString storeFields = columnDef.pickList.storeFields;
        if (index >= 0 && dataset_->fieldDef(index).kind == FieldKind::Lookup) {
            // For a lookup field, the value is read from the lookup field but written to its first
            // key field.
            store = dataset_->fieldIndex(dataset_->fieldDef(index).keyFields.section(QLatin1Char(';'), 0, 0));
            if (storeFields.isEmpty())
                storeFields = dataset_->fieldDef(index).keyFields;
        }
        QVector<int> keyStores;
        const QStringList names = storeFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Only keys of two or more fields fill keyStores; names the dataset does not know become
        // -1.
        if (names.size() > 1)
            for (const QString &name : names)
                keyStores << (dataset_ ? dataset_->fieldIndex(name.trimmed()) : -1);
        fieldIndexes_ << index;
        storeIndexes_ << store;
        keyStoreIndexes_ << keyStores;
    }
}

bool DatasetModel::suspended() const
{
    // While this is true, every read returns an empty value and setData refuses.
    return !dataset_ || !dataset_->isActive() || dataset_->controlsDisabled();
}

int DatasetModel::columnOfField(const QString &field) const
{
    // Matching ignores case; the first matching column wins, and no match gives -1.
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DatasetModel::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Every cell is reported as changed so that views ask again about state that depends on
    // readOnly_.
    if (rows_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
}

QString DatasetModel::caption(int column) const
{
    // The caption comes from the spec first, then the field's display label, then the bare field
    // name.
    const ColumnSpec &columnDef = columns_.at(column);
    if (!columnDef.caption.isEmpty())
        return columnDef.caption;
    const int index = fieldIndexes_.value(column, -1);
    if (index >= 0 && !dataset_->fieldDef(index).displayLabel.isEmpty())
        return dataset_->fieldDef(index).displayLabel;
    return columnDef.field;
}

EditorKind DatasetModel::editorKind(int column) const
{
    const ColumnSpec &columnDef = columns_.at(column);
    const int index = fieldIndexes_.value(column, -1);
    // An Auto editor on a lookup field that has a lookup dataset becomes a pick list; every other
    // case resolves from the field type, with Text used for unknown fields.
    if (columnDef.editor == EditorKind::Auto && index >= 0 && dataset_->fieldDef(index).kind == FieldKind::Lookup
        && dataset_->fieldDef(index).lookupDataset)
        return EditorKind::PickList;
    return DisplayFormat::resolve(columnDef.editor, index >= 0 ? dataset_->fieldDef(index).type : FieldType::Text);
}

PickListSpec DatasetModel::pickList(int column) const
{
    // What the spec sets wins; for lookup fields, only empty parts are filled from the field
    // definition. Without shownFields, the list shows its display field, or the key field if there
    // is no display field.
    PickListSpec list = columns_.at(column).pickList;
    const int index = fieldIndexes_.value(column, -1);
    if (index >= 0 && dataset_->fieldDef(index).kind == FieldKind::Lookup) {
        const dataset::FieldDef &def = dataset_->fieldDef(index);
        if (!list.source)
            list.source = def.lookupDataset;
        if (list.keyField.isEmpty())
            list.keyField = def.lookupKeyFields;
        if (list.storeFields.isEmpty())
            list.storeFields = def.keyFields;
        if (list.displayField.isEmpty())
            list.displayField = def.lookupResultField;
    }
    if (list.shownFields.isEmpty())
        list.shownFields << (list.displayField.isEmpty() ? list.keyField : list.displayField);
    return list;
}

bool DatasetModel::isEditable(int column) const
{
    // The grid and the column can each veto editing. After that, the target field must be a plain
    // Data field that is not read-only and not AutoInc, so an unknown store field (-1) is never
    // editable.
    if (readOnly_ || columns_.at(column).readOnly)
        return false;
    const auto writable = [this](int store) {
        if (store < 0)
            return false;
        const dataset::FieldDef &def = dataset_->fieldDef(store);
        return def.kind == FieldKind::Data && !def.readOnly && def.type != FieldType::AutoInc;
    };
    const QVector<int> &keyStores = keyStoreIndexes_.at(column);
    if (!keyStores.isEmpty())
        return std::all_of(keyStores.begin(), keyStores.end(), writable);
    return writable(storeIndexes_.value(column, -1));
}

int DatasetModel::keyCount(int column) const
{
    // A column always has at least one key; the size of keyStores counts only when there are two
    // or more.
    return std::max(1, int(keyStoreIndexes_.value(column).size()));
}

QVariantList DatasetModel::storedKeys(int position, int column) const
{
    const QVector<int> keyStores = keyStoreIndexes_.value(column);
    if (keyStores.isEmpty())
        return {storedValue(position, column)};
    QVariantList keys;
    for (int store : keyStores)
        keys << (suspended() ? QVariant() : dataset_->valueAt(position, store));
    return keys;
}

bool DatasetModel::writeKeys(int position, int column, const QVariantList &keys)
{
    const QVector<int> keyStores = keyStoreIndexes_.value(column);
    if (keyStores.isEmpty())
        return writeValue(position, column, keys.value(0));
    // The number of keys given must equal the number of key fields, or nothing is written.
    if (!dataset_ || !isEditable(column) || keys.size() != keyStores.size())
        return false;
    return runGuarded([&] {
        if (dataset_->recNo() != position)
            dataset_->moveTo(position);
        if (!dataset_->isEditing())
            dataset_->edit();
        for (int i = 0; i < keyStores.size(); ++i)
            dataset_->field(keyStores[i]).setValue(keys[i].isNull() ? QVariant() : keys[i]);
    });
}

QVariant DatasetModel::shownValue(int position, int column) const
{
    if (suspended())
        return {};
    // For a lookup field, this reads the looked-up result, while storedValue reads the key behind
    // it.
    return dataset_->valueAt(position, fieldIndexes_.value(column, -1));
}

QVariant DatasetModel::storedValue(int position, int column) const
{
    if (suspended())
        return {};
    return dataset_->valueAt(position, storeIndexes_.value(column, -1));
}

QString DatasetModel::displayText(int position, int column) const
{
    const int index = fieldIndexes_.value(column, -1);
    const bool lookupField = index >= 0 && dataset_->fieldDef(index).kind == FieldKind::Lookup;
    // For a key of several non-lookup fields, the text is the display field of the source row they
    // all name. Any null key, or a source that is missing or inactive, gives empty text.
    if (keyCount(column) > 1 && !lookupField && !suspended()) {
        // A key of several fields: the display field of the row they name.
        const PickListSpec list = pickList(column);
        const QVariantList keys = storedKeys(position, column);
        if (list.source && list.source->isActive() && !list.displayField.isEmpty()
            && std::none_of(keys.begin(), keys.end(), [](const QVariant &key) { return key.isNull(); }))
            return list.source->lookup(list.keyField, keys, list.displayField).toString();
        return {};
    }
    return textOf(shownValue(position, column), column);
}

QString DatasetModel::textOf(const QVariant &value, int column) const
{
    const EditorKind kind = editorKind(column);
    if (kind == EditorKind::PickList && value.isValid() && !value.isNull()) {
        const int index = fieldIndexes_.value(column, -1);
        const bool lookupField = index >= 0 && dataset_->fieldDef(index).kind == FieldKind::Lookup;
        const PickListSpec list = pickList(column);
        // (a key of several fields is looked up from the whole row: displayText)
        if (!lookupField && keyCount(column) == 1 && list.source && list.source->isActive()
            && !list.displayField.isEmpty()
            && list.displayField.compare(list.keyField, Qt::CaseInsensitive) != 0) {
            const QVariant text = list.source->lookup(list.keyField, {value}, list.displayField);
            if (!text.isNull())
                return text.toString();
        }
        return value.toString();
    }
    return DisplayFormat::cellText(value, kind, columns_.at(column).displayFormat);
}

QVariant DatasetModel::toFieldValue(int column, const QVariant &value) const
{
    const ColumnSpec &columnDef = columns_.at(column);
    // Null, invalid and blank strings all count as empty.
    const bool empty = !value.isValid() || value.isNull()
                       || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    switch (editorKind(column)) {
    case EditorKind::Number: {
        if (empty)
            return columnDef.emptyAsZero ? QVariant(0) : QVariant();
        if (value.typeId() == QMetaType::QString) {
            QString text = value.toString().trimmed();
            text.remove(QLatin1Char(' '));
            // Example: "1 234,5" becomes "1234.5", which is passed on as a string for the field to
            // convert.
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            return text;
        }
        return value;
    }
    case EditorKind::Date: {
        if (empty)
            return {};
        // recNo() can stand in for the row here because writeValue has already moved the dataset
        // to that row. A new date keeps the old value's time, or midnight if the old value is
        // null.
        const QVariant old = storedValue(dataset_->recNo(), column);
        const QTime time = old.isNull() ? QTime(0, 0) : old.toDateTime().time();
        if (value.typeId() == QMetaType::QDate)
            return DateTime::make(value.toDate(), time);
        return value;
    }
    case EditorKind::Time:
        if (empty)
            return {};
        if (value.typeId() == QMetaType::QTime)
            return DateTime::fromTime(value.toTime());
        return value;
    case EditorKind::CheckBox:
        // A null check value stays null rather than becoming false.
        return value.isNull() ? QVariant() : QVariant(value.toBool());
    default:
        return empty ? QVariant() : value;
    }
}

bool DatasetModel::writeValue(int position, int column, const QVariant &value)
{
    if (!dataset_ || !isEditable(column))
        return false;
    const int store = storeIndexes_.value(column, -1);
    // The move and edit happen only when needed, so repeated writes to the current row reuse its
    // edit state.
    return runGuarded([&] {
        if (dataset_->recNo() != position)
            dataset_->moveTo(position);
        if (!dataset_->isEditing())
            dataset_->edit();
        dataset_->field(store).setValue(toFieldValue(column, value));
    });
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so any valid parent has none.
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::styleData(int position, int column, int role) const
{
    if (!style_)
        return {};
    // The callback runs for every styled cell and role; no style or an invalid colour falls back
    // to the view's default.
    const std::optional<CellStyle> style = style_(RowRef(*dataset_, position), columns_.at(column));
    if (!style)
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        return style->background.isValid() ? QVariant(style->background) : QVariant();
    case Qt::ForegroundRole:
        return style->foreground.isValid() ? QVariant(style->foreground) : QVariant();
    case Qt::FontRole:
        if (style->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Rows past the cached count return nothing until the next reset brings rows_ up to date.
    if (!index.isValid() || suspended() || index.row() >= rows_)
        return {};
    const int position = index.row();
    const int column = index.column();
    const EditorKind kind = editorKind(column);
    switch (role) {
    case Qt::DisplayRole:
        // Checkbox columns show no text, only their check state.
        return kind == EditorKind::CheckBox ? QVariant() : QVariant(displayText(position, column));
    case Qt::EditRole:
        // Editors receive the stored key, not the looked-up text shown for display.
        return storedValue(position, column);
    case Qt::CheckStateRole:
        if (kind != EditorKind::CheckBox)
            return {};
        return shownValue(position, column).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (kind == EditorKind::Number)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return styleData(position, column, role);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return caption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editable checkbox cells become checkable instead of editable, so they toggle without opening
    // an editor.
    if (isEditable(index.column())) {
        if (editorKind(index.column()) == EditorKind::CheckBox)
            flags |= Qt::ItemIsUserCheckable;
        else
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || suspended())
        return false;
    if (role == Qt::CheckStateRole)
        return writeValue(index.row(), index.column(), value.toInt() == Qt::Checked);
    if (role != Qt::EditRole)
        return false;
    if (value.typeId() == QMetaType::QVariantList)
        return writeKeys(index.row(), index.column(), value.toList());
    return writeValue(index.row(), index.column(), value);
}

} // namespace widgets
