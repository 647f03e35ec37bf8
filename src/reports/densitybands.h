#pragma once

#include "densitydistribution.h"

#include <QMap>
#include <optional>

namespace datastore {
class SQLDM1;
}

namespace reports {

// The target bands of spreading density per material as stored in the
// database: read for the dashboard, changed by an administrator through
// the data module (the record rules stamp the change, keep its history and
// refuse other levels).
class DensityBands {
public:
    explicit DensityBands(datastore::SQLDM1 &dm);

    // Material code -> band; materials without a row are unset.
    QMap<int, DensityDistribution::Band> read();
    // Sets the band of a material (both bounds empty: unset). A bound below
    // zero or a lower bound above the upper one is refused with a Czech
    // message; so is a user who is not an administrator. True when stored.
    bool set(int material, std::optional<double> from, std::optional<double> to);

    static inline const QString BadBand =
        QStringLiteral("Dolní mez pásma musí být nejvýš horní mez a obě meze nesmějí být záporné.");

private:
    bool store(int material, std::optional<double> from, std::optional<double> to);

    datastore::SQLDM1 &dm_;
};

} // namespace reports
