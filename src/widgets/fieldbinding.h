#pragma once

#include "dataset/dataset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace widgets {

// Binds one editor to one field of a dataset: shows the current row's value
// whenever the dataset moves or changes, and writes the editor's value
// through the field (starting an edit when browsing), so the record rules
// run. Refusals go to the error box; the silent abort leaves no trace.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QVariant &value)>;

    FieldBinding(dataset::Dataset &dataset, const QString &field, Show show, QObject *parent);

    dataset::Dataset &dataset() const { return *dataset_; }
    const QString &fieldName() const { return field_; }
    // The field's declaration, or nullptr while the dataset has no such field.
    const dataset::FieldDef *fieldDef() const;
    bool canWrite() const;
    QVariant value() const;
    // False when the value was refused.
    bool write(const QVariant &value);
    void refresh();

private:
    QPointer<dataset::Dataset> dataset_;
    QString field_;
    Show show_;
    bool writing_ = false;
};

} // namespace widgets
