#pragma once

#include "columnspec.h"

#include <QComboBox>
#include <QVariant>

namespace widgets {

class DatasetModel;

// A drop-down over a dataset that lists several of its columns, shows the
// display field and yields the key field of the chosen row. With free text
// the operator may type a value that is not in the list; it is kept as typed.
class PickListCombo : public QComboBox {
    Q_OBJECT
public:
    PickListCombo(const PickListSpec &list, int maxLength, QWidget *parent = nullptr);

    void setKey(const QVariant &key);
    // The key of the chosen row, or the typed text (free text), or the key
    // given to setKey when nothing else was chosen.
    QVariant key() const;
    // A key of several fields: their values, in the order of the key.
    void setKeys(const QVariantList &keys);
    QVariantList keys() const;

private:
    int positionOfKeys(const QVariantList &keys) const;

    PickListSpec list_;
    DatasetModel *model_ = nullptr;
    QVector<int> keyIndexes_;
    QVariantList initial_;
};

} // namespace widgets
