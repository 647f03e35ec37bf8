/*
 * Decides whether a source's printed totals can be taken from grouped sums rather than from its
 * rows, and collects the group fields, the key fields and the summed fields this needs. of gives
 * nullopt as soon as one template feature rules this out: a group condition that is not one field
 * of the source, a detail band, a data band of the source that prints, line numbers, or an
 * aggregate other than COUNT or SUM over one field of the source. It also needs at least one group
 * and at least one such data band.
 */
#include "totalsplan.h"

#include "memotext.h"

namespace reportengine {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool printsSomething(const BandDef &band)
{
    return band.visible
           && std::any_of(band.objects.cbegin(), band.objects.cend(), [](const ObjectDef &o) { return o.visible; });
}

void addOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name, Qt::CaseInsensitive))
        list << name;
}

// The data bands of the source, or nullopt when the page has a detail band
// (it would follow every row) or prints the source's rows.
std::optional<QStringList> summedBands(const PageDef &page, const QString &source)
{
    QStringList bands;
    for (const BandDef &band : page.bands) {
        if (band.type == BandType::DetailData)
            return std::nullopt;
        if (band.type != BandType::MasterData || !sameName(band.dataSource, source))
            continue;
        if (printsSomething(band))
            return std::nullopt;
        bands << band.name;
    }
    return bands;
}

// Adds what one expression prints of the source; false when the database
// cannot give it.
bool readExpression(const Expression &expression, const QString &source, const QStringList &bands,
                    TotalsPlan &plan)
{
    for (const Expression::Node *node : expression.aggregates()) {
        // An aggregate with no band counts only when the page has exactly one summed band; one
        // that names a band must name a summed band of the source. Aggregates over other bands are
        // left alone.
        const bool overSource = node->band.isEmpty() ? bands.size() == 1 : bands.contains(node->band, Qt::CaseInsensitive);
        if (!overSource)
            continue;
        const QString function = node->name.toUpper();
        // COUNT is accepted and adds no field.
        if (function == QLatin1String("COUNT"))
            continue;
        const Expression::Node *arg = node->args.empty() ? nullptr : node->args.front().get();
        if (function != QLatin1String("SUM") || !arg || arg->kind != Expression::Node::Kind::Field
            || !sameName(arg->source, source))
            return false;
        addOnce(plan.sums, arg->name);
    }
    // Fields printed outside aggregates become keys, so the grouped rows must carry them.
    for (const auto &[fieldSource, field] : expression.fieldsOutsideAggregates())
        if (sameName(fieldSource, source))
            addOnce(plan.keys, field);
    return true;
}

bool printsLineNumbers(const QString &text)
{
    // Any "[Line" text, in any case, rules the plan out.
    return text.contains(QLatin1String("[Line"), Qt::CaseInsensitive);
}

} // namespace

std::optional<QStringList> TotalsPlan::groupFields(const ReportTemplate &report, const QString &source)
{
    QStringList fields;
    for (const PageDef &page : report.pages)
        for (const BandDef &band : page.bands) {
            // Every group header on every page of the template must group by one field of the
            // source; a single other header rules the plan out.
            if (band.type != BandType::GroupHeader)
                continue;
            try {
                const Expression condition = Expression::parse(band.condition);
                const Expression::Node *field = condition.singleField();
                if (!field || !sameName(field->source, source))
                    return std::nullopt;
                fields << field->name;
            } catch (const std::exception &) {
                return std::nullopt;
            }
        }
    return fields;
}

std::optional<TotalsPlan> TotalsPlan::of(const ReportTemplate &report, const QString &source)
{
    TotalsPlan plan;
    const std::optional<QStringList> groups = groupFields(report, source);
    // Without a group header there is nothing to group by, so there is no plan.
    if (!groups || groups->isEmpty())
        return std::nullopt;
    plan.groups = *groups;
    // Group fields are keys from the start; readExpression adds the others through addOnce, which
    // ignores case.
    plan.keys = *groups;
    bool any = false;
    for (const PageDef &page : report.pages) {
        const std::optional<QStringList> bands = summedBands(page, source);
        if (!bands)
            return std::nullopt;
        // Pages without summed bands are still checked, but at least one page must have one.
        any = any || !bands->isEmpty();
        for (const BandDef &band : page.bands)
            for (const ObjectDef &object : band.objects) {
                if (printsLineNumbers(object.text))
                    return std::nullopt;
                const MemoText memo = MemoText::parse(object.text);
                for (const MemoText::Segment &segment : memo.segments())
                    if (segment.expression && !readExpression(*segment.expression, source, *bands, plan))
                        return std::nullopt;
            }
    }
    if (!any)
        return std::nullopt;
    return plan;
}

} // namespace reportengine
