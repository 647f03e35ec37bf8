#pragma once

#include "materialconsumption.h"

#include <QList>
#include <QString>
#include <optional>

namespace reports {

// The spreading density of one material against its target band: the
// histogram in bins of whole g/m² and how many work rows lie outside the
// band (its edges belong to it; an unset band has no outside).
class DensityDistribution {
public:
    struct Band {
        std::optional<double> from;
        std::optional<double> to;
        bool isSet() const { return from.has_value() || to.has_value(); }
        bool contains(double gramaz) const { return (!from || gramaz >= *from) && (!to || gramaz <= *to); }
    };

    struct Bin {
        qint64 from = 0; // first g/m² of the bin
        qint64 to = 0;   // last g/m² of the bin
        qint64 inside = 0;
        qint64 outside = 0;
    };

    // The counts of `material` among `counts` (other materials ignored).
    DensityDistribution(const QList<MaterialConsumption::DensityCount> &counts, int material, Band band);

    int material() const { return material_; }
    const Band &band() const { return band_; }
    qint64 rows() const { return rows_; }
    qint64 outside() const { return outside_; }
    // outside / rows; 0 without rows or without a band.
    double outsideShare() const;
    // Consecutive bins of equal width covering every value, at most
    // `maxBins` of them, with a width of 1, 2, 5, 10, 20, 50, ... g/m².
    QList<Bin> bins(int maxBins = 24) const;
    // "10–20 g/m²", "od 10 g/m²", "nenastaveno".
    static QString bandText(const Band &band);

private:
    int material_;
    Band band_;
    QList<MaterialConsumption::DensityCount> counts_;
    qint64 rows_ = 0;
    qint64 outside_ = 0;
};

} // namespace reports
