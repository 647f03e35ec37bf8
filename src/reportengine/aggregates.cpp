/*
 * Collects every aggregate call found in the page's memos into numbered slots. Each slot is tied
 * to the band that shows it and to the data band whose rows it counts. The engine feeds each
 * printed data row to accumulate(), reads results through value() using the slot number written
 * into the call's node, and clears a band's slots with reset() after that band prints. Slots are
 * numbered in band, memo, segment and call order.
 */
#include "aggregates.h"

#include "valueformatter.h"

#include <QDateTime>

namespace reportengine {

namespace {

// Compares numerically when both values are numeric and by date-time when both are QDateTime. Any
// other pair, such as a date against a number, is compared by its string forms.
bool less(const QVariant &a, const QVariant &b)
{
    if (ValueFormatter::isNumeric(a) && ValueFormatter::isNumeric(b))
        return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime();
    return QString::compare(a.toString(), b.toString()) < 0;
}

} // namespace

QString Aggregates::defaultDataBand(const PageStructure &structure, const CompiledBand *container)
{
    // A band inside a data block counts that block's data band. Otherwise the first block's data
    // band is used, or an empty name when the page has no blocks.
    if (const DataBlock *block = structure.blockOf(container))
        return block->data->def->name;
    return structure.blocks.isEmpty() ? QString() : structure.blocks.front().data->def->name;
}

Aggregates::Aggregates(const PageStructure &structure, QStringList &problems)
{
    for (const auto &band : structure.bands()) {
        // The structure is held const, but the loop needs mutable memos to reach the expression
        // nodes whose slot numbers it writes.
        for (MemoText &memo : const_cast<CompiledBand &>(*band).memos) {
            for (MemoText::Segment &segment : memo.segments()) {
                if (!segment.expression)
                    continue;
                for (Expression::Node *node : segment.expression->aggregates()) {
                    Slot slot;
                    slot.function = node->name;
                    slot.node = node;
                    slot.container = band.get();
                    // A call that names a band uses it; otherwise defaultDataBand picks one. When
                    // no band is found, the problem is reported but the slot is still created, so
                    // the node still gets a number.
                    slot.dataBand = node->band.isEmpty() ? defaultDataBand(structure, band.get()) : node->band;
                    if (slot.dataBand.isEmpty())
                        problems << QStringLiteral("Výraz „%1“ nemá pás dat, přes který by počítal.")
                                        .arg(segment.expression->text());
                    // The slot number is the index into slots_; value() checks it against that
                    // size.
                    node->slot = int(slots_.size());
                    slots_.push_back(slot);
                }
            }
        }
    }
}

void Aggregates::accumulate(const CompiledBand &dataBand, const EvalContext &context, int weight)
{
    for (Slot &slot : slots_) {
        // Band names match case-insensitively. Every slot over this data band is updated, so one
        // printed row feeds all calls over that band anywhere on the page.
        if (slot.dataBand.compare(dataBand.def->name, Qt::CaseInsensitive) != 0)
            continue;
        // COUNT ignores its argument and adds the row's weight. For example, a row the database
        // summed from 5 rows adds 5.
        if (slot.function == QLatin1String("COUNT")) {
            slot.count += weight;
            continue;
        }
        const QVariant v =
            slot.node->args.empty() ? QVariant() : Expression::evaluateNode(*slot.node->args.front(), context);
        // Null or invalid values are skipped entirely, so they count neither toward AVG's divisor
        // nor toward MIN or MAX.
        if (v.isNull() || !v.isValid())
            continue;
        slot.count += weight;
        // The value is added once, not multiplied by the weight, because a summed row's values are
        // already sums. For example, a row with weight 3 and value 30 adds 30 to sum and 3 to
        // count, so AVG gives 10.
        if (ValueFormatter::isNumeric(v) || v.typeId() == QMetaType::QString)
            slot.sum += ValueFormatter::toNumber(v);
        // The first valid value seeds both min and max; after that, less() decides.
        if (!slot.min.isValid() || less(v, slot.min))
            slot.min = v;
        if (!slot.max.isValid() || less(slot.max, v))
            slot.max = v;
    }
}

// Slots match by pointer identity, so only the calls shown in this exact band restart.
void Aggregates::reset(const CompiledBand &container)
{
    for (Slot &slot : slots_) {
        if (slot.container != &container)
            continue;
        slot.sum = 0;
        slot.count = 0;
        slot.min = slot.max = QVariant();
    }
}

QVariant Aggregates::value(int index) const
{
    if (index < 0 || index >= int(slots_.size()))
        return {};
    const Slot &slot = slots_.at(index);
    if (slot.function == QLatin1String("COUNT"))
        return slot.count;
    if (slot.function == QLatin1String("SUM"))
        return slot.sum;
    if (slot.function == QLatin1String("AVG"))
        return slot.count ? QVariant(slot.sum / slot.count) : QVariant(0.0);
    if (slot.function == QLatin1String("MIN"))
        return slot.min;
    // Any other function name falls through to the maximum.
    return slot.max;
}

} // namespace reportengine
