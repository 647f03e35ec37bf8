#pragma once

#include "densitybands.h"

#include <QDialog>

class QTableWidget;

namespace reports {

// The small window in which an administrator sets the target band of
// spreading density (g/m², from and to) of each material; an empty bound
// is open, both empty leave the material without a band.
class DensityBandDialog : public QDialog {
    Q_OBJECT
public:
    DensityBandDialog(DensityBands &bands, QWidget *parent = nullptr);

    QTableWidget *table() const { return table_; }
    // Stores the rows that changed; false (the window stays open) when one
    // was refused.
    bool store();

private:
    void fill();

    DensityBands &bands_;
    QMap<int, DensityDistribution::Band> stored_;
    QTableWidget *table_ = nullptr;
};

} // namespace reports
