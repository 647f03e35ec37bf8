#pragma once

#include "datasource.h"

#include <QList>

namespace reportengine {

// Rows held in memory: for reports built by the program itself and for
// tests. A source linked to a master shows only the rows whose link fields
// equal the master's current row, as a detail dataset does.
class MemorySource : public DataSource {
public:
    explicit MemorySource(const QStringList &fields, const QList<QVariantList> &rows = {});

    void addRow(const QVariantList &row);
    // detailFields of this source equal masterFields of master's current row.
    void linkTo(const DataSource *master, const QStringList &masterFields, const QStringList &detailFields);

    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override;
    QVariant value(const QString &field) const override;
    bool hasField(const QString &field) const override;
    void moveTo(int row) override;
    int currentRow() const override { return current_; }

private:
    int column(const QString &field) const;
    QList<int> visibleRows() const;

    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = 0;
    const DataSource *master_ = nullptr;
    QStringList masterFields_;
    QStringList detailFields_;
};

} // namespace reportengine
