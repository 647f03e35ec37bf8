/*
 * Keeps the density counts of one material and tallies its rows, and those outside the band, once
 * in the constructor. On request it spreads the counts over histogram bins of a rounded width.
 * bins picks a width from the series 1, 2, 5 times a power of ten and aligns each bin to a
 * multiple of that width.
 */
#include "densitydistribution.h"

#include <QLocale>

namespace reports {

using namespace Qt::Literals::StringLiterals;

namespace {

qint64 binWidth(qint64 span, int maxBins)
{
    // Returns the smallest width in the 1, 2, 5 series at which maxBins bins cover span values.
    // For a span of 100 with 24 bins, 24 and 48 are too few, while 5 x 24 = 120 is enough, so the
    // width is 5.
    for (qint64 scale = 1;; scale *= 10)
        for (qint64 step : {1, 2, 5})
            if (span <= step * scale * maxBins)
                return step * scale;
}

// The first value of the bin holding `value` (bins start at multiples of the width).
qint64 binStart(qint64 value, qint64 width)
{
    const qint64 start = value / width * width;
    // Integer division rounds toward zero, so negative values need one step down: -3 with width 5
    // gives 0, which is corrected to -5.
    return value < 0 && start != value ? start - width : start;
}

QString number(double value)
{
    // Whole values get no decimals and others get one.
    return QLocale(QLocale::Czech).toString(value, 'f', value == qint64(value) ? 0 : 1);
}

} // namespace

DensityDistribution::DensityDistribution(const QList<MaterialConsumption::DensityCount> &counts, int material,
                                         Band band)
    : material_(material), band_(band)
{
    for (const auto &count : counts) {
        if (count.material != material)
            continue;
        counts_.append(count);
        rows_ += count.rows;
        // With no band set, no row counts as outside.
        if (band_.isSet() && !band_.contains(double(count.gramaz)))
            outside_ += count.rows;
    }
}

double DensityDistribution::outsideShare() const
{
    return rows_ == 0 ? 0.0 : double(outside_) / double(rows_);
}

QList<DensityDistribution::Bin> DensityDistribution::bins(int maxBins) const
{
    if (counts_.isEmpty())
        return {};
    qint64 low = counts_.first().gramaz, high = low;
    for (const auto &count : counts_) {
        low = std::min(low, count.gramaz);
        high = std::max(high, count.gramaz);
    }
    qint64 width = binWidth(high - low + 1, maxBins);
    // Aligning low and high to the width can need one bin more than the span allows. With low 1,
    // high 48 and 24 bins, width 2 gives 25 bins from 0 to 48, so the width grows to binWidth(49,
    // 24) = 5.
    while ((binStart(high, width) - binStart(low, width)) / width + 1 > maxBins)
        width = binWidth(width * maxBins + 1, maxBins);
    const qint64 first = binStart(low, width);
    QList<Bin> out;
    for (qint64 start = first; start <= high; start += width)
        out.append({start, start + width - 1, 0, 0});
    for (const auto &count : counts_) {
        // The index follows from the aligned start; each count lands in a bin because the bins run
        // from first up past high.
        Bin &bin = out[(binStart(count.gramaz, width) - first) / width];
        if (!band_.isSet() || band_.contains(double(count.gramaz)))
            bin.inside += count.rows;
        else
            bin.outside += count.rows;
    }
    return out;
}

QString DensityDistribution::bandText(const Band &band)
{
    if (band.from && band.to)
        return number(*band.from) + u"–"_s + number(*band.to) + u" g/m²"_s;
    if (band.from)
        return u"od "_s + number(*band.from) + u" g/m²"_s;
    if (band.to)
        return u"do "_s + number(*band.to) + u" g/m²"_s;
    return u"nenastaveno"_s;
}

} // namespace reports
