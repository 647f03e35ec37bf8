#pragma once

#include "columnspec.h"

#include "dataset/dataset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QVector>

namespace widgets {

// A table model over a Dataset: row = position in the dataset, column = a
// ColumnSpec. It keeps no copy of any row: every value is read from the
// dataset when asked, and every change is written through the dataset's
// fields, so its record rules run. While the dataset's controls are
// disabled the model shows nothing and signals nothing; it catches up when
// they are enabled again.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(dataset::Dataset &dataset, const QList<ColumnSpec> &columns, QObject *parent = nullptr);

    dataset::Dataset &dataset() const { return *dataset_; }
    const QList<ColumnSpec> &columns() const { return columns_; }
    const ColumnSpec &column(int column) const { return columns_.at(column); }
    int columnOfField(const QString &field) const; // -1 when the grid has no such column

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    void setStyleCallback(StyleCallback callback) { style_ = std::move(callback); }

    // The column's caption: its own, else the field's display label or name.
    QString caption(int column) const;
    EditorKind editorKind(int column) const;
    // The pick list of a column, completed from a lookup field's declaration.
    PickListSpec pickList(int column) const;
    bool isEditable(int column) const;

    // The value the column shows (a lookup field's looked-up value) and the
    // value it stores (the key of a pick list).
    QVariant shownValue(int position, int column) const;
    QVariant storedValue(int position, int column) const;
    // Pick lists keyed by several fields: how many, and their stored values
    // (one field: the stored value alone).
    int keyCount(int column) const;
    QVariantList storedKeys(int position, int column) const;
    // The text a cell shows, and the text a value would show in a column.
    QString displayText(int position, int column) const;
    QString textOf(const QVariant &value, int column) const;

    // Writes a value through the dataset: moves to the row, starts an edit
    // when browsing, sets the field. Refusals of the record rules are shown
    // (or, for the silent abort, not); false when the value was not stored.
    bool writeValue(int position, int column, const QVariant &value);
    // Writes the keys of a pick list's row into the fields that store them.
    bool writeKeys(int position, int column, const QVariantList &keys);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The dataset's current row moved (position -1: none).
    void currentPositionChanged(int position);
    void datasetStateChanged();

private:
    void resetFromDataset();
    void resolveFields();
    bool suspended() const;
    int storeFieldIndex(int column) const;
    QVariant toFieldValue(int column, const QVariant &value) const;
    QVariant styleData(int position, int column, int role) const;

    QPointer<dataset::Dataset> dataset_;
    QList<ColumnSpec> columns_;
    QVector<int> fieldIndexes_;
    QVector<int> storeIndexes_;
    QVector<QVector<int>> keyStoreIndexes_; // per column: the fields of a key of several fields
    int rows_ = 0;
    bool readOnly_ = false;
    StyleCallback style_;
};

} // namespace widgets
