#pragma once

#include <QCheckBox>

namespace dataset {
class Dataset;
}

namespace widgets {

class FieldBinding;

// A check box bound to a Boolean field; empty shows unchecked, a click
// reaches the dataset at once.
class DataCheckBox : public QCheckBox {
    Q_OBJECT
public:
    DataCheckBox(dataset::Dataset &dataset, const QString &field, const QString &text, QWidget *parent = nullptr);

private:
    FieldBinding *binding_;
};

} // namespace widgets
