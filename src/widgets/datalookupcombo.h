#pragma once

#include "picklistcombo.h"

namespace dataset {
class Dataset;
}

namespace widgets {

class FieldBinding;

// A drop-down list bound to a field: lists rows of another dataset, stores
// the chosen row's key field at once.
class DataLookupCombo : public PickListCombo {
    Q_OBJECT
public:
    DataLookupCombo(dataset::Dataset &dataset, const QString &field, const PickListSpec &list,
                    QWidget *parent = nullptr);

private:
    FieldBinding *binding_;
};

} // namespace widgets
