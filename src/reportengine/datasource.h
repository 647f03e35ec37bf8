#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace reportengine {

// The rows a template sees under one name ("frxDBDataset1"). The engine
// walks the rows by position; moving to a row makes it current, so the
// data of a detail source (linked to this one) follows.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // The value of a field in the current row; invalid for an unknown field.
    virtual QVariant value(const QString &field) const = 0;
    virtual bool hasField(const QString &field) const = 0;
    virtual void moveTo(int row) = 0;
    virtual int currentRow() const = 0;
};

} // namespace reportengine
