/*
 * Reads and writes the density band of each material in the GramazPasmoTable dataset of the data
 * module, one row per material code with nullable lower and upper bounds. Each read and each store
 * first opens or requeries the dataset, so they work on current rows.
 */
#include "densitybands.h"

#include "dataset/dataset.h"
#include "dataset/error.h"
#include "datastore/datamodule.h"

namespace reports {

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<double> bound(const dataset::Field &field)
{
    // A null bound field is an open bound; value below maps an open bound back to a null QVariant.
    return field.isNull() ? std::nullopt : std::optional<double>(field.asFloat());
}

QVariant value(std::optional<double> bound)
{
    return bound ? QVariant(*bound) : QVariant();
}

dataset::Dataset &bandsOf(datastore::SQLDM1 &dm)
{
    dataset::Dataset *bands = dm.dataset(u"GramazPasmoTable"_s);
    if (!bands->isActive())
        bands->open();
    else
        bands->requery();
    return *bands;
}

} // namespace

DensityBands::DensityBands(datastore::SQLDM1 &dm) : dm_(dm) {}

QMap<int, DensityDistribution::Band> DensityBands::read()
{
    dataset::Dataset &bands = bandsOf(dm_);
    QMap<int, DensityDistribution::Band> out;
    for (bands.first(); !bands.eof(); bands.next())
        out.insert(bands.fieldByName(u"MAT"_s).asInteger(),
                   {bound(bands.fieldByName(u"GramazOd"_s)), bound(bands.fieldByName(u"GramazDo"_s))});
    return out;
}

bool DensityBands::set(int material, std::optional<double> from, std::optional<double> to)
{
    // Checked before any database work; a lower bound of 30 with an upper bound of 20 is refused.
    if ((from && *from < 0) || (to && *to < 0) || (from && to && *from > *to)) {
        dm_.op().message(BadBand);
        return false;
    }
    try {
        return store(material, from, to);
    } catch (const dataset::Abort &) {
        // A store interrupted by dataset::Abort may leave a row being edited or appended;
        // cancelling it keeps the dataset usable for the next call.
        dataset::Dataset *bands = dm_.dataset(u"GramazPasmoTable"_s);
        if (bands->isEditing())
            bands->cancel();
        return false;
    }
}

bool DensityBands::store(int material, std::optional<double> from, std::optional<double> to)
{
    dataset::Dataset &bands = bandsOf(dm_);
    const bool exists = bands.locate(u"MAT"_s, material);
    // Both bounds empty unset the band by deleting its row; when there is no row, nothing is done.
    if (!from && !to) {
        if (exists)
            bands.remove();
        return true;
    }
    if (exists) {
        bands.edit();
    } else {
        bands.append();
        // A new row needs its material code set; an edited row keeps the code it has.
        bands.fieldByName(u"MAT"_s).setValue(material);
    }
    bands.fieldByName(u"GramazOd"_s).setValue(value(from));
    bands.fieldByName(u"GramazDo"_s).setValue(value(to));
    bands.post();
    return true;
}

} // namespace reports
