/*
 * Lays out one template page's bands into prepared pages. run() opens the first page and prints
 * the title and page header. It then walks each data block (header, group headers, data rows with
 * nested details, group footers, footer) and ends with the summary and the last page footer. Every
 * band goes through print(), which lays it out, breaks the page when needed, places its items at
 * y_, and feeds and resets the aggregates. Expressions evaluate against this object, which answers
 * fields from the sources' current rows, page and line variables, and aggregate slots.
 */
#include "bandengine.h"

#include "textmeasure.h"
#include "valueformatter.h"

namespace reportengine {

// Members initialise in declaration order, so structure_ is compiled before aggregates_ numbers
// the calls in its bands.
BandEngine::BandEngine(const PageDef &page, const QHash<QString, DataSource *> &sources, PreparedReport &output,
                       QStringList &problems)
    : structure_(page, problems), sources_(sources), output_(output), problems_(problems),
      aggregates_(structure_, problems)
{
}

DataSource *BandEngine::source(const QString &name) const
{
    // Names are looked up lower-cased, so the map's keys must be lower-case; an unknown name gives
    // null.
    return sources_.value(name.toLower(), nullptr);
}

void BandEngine::checkReferences()
{
    // Each distinct message is reported once, even when several bands or fields repeat it.
    QSet<QString> reported;
    const auto report = [&](const QString &text) {
        if (!reported.contains(text)) {
            reported.insert(text);
            problems_ << text;
        }
    };
    for (const auto &band : structure_.bands()) {
        const BandDef &def = *band->def;
        if ((def.type == BandType::MasterData || def.type == BandType::DetailData) && !source(def.dataSource))
            report(QStringLiteral("Pás „%1“: zdroj dat „%2“ není připojen.").arg(def.name, def.dataSource));
        for (const MemoText &memo : band->memos)
            for (const MemoText::Segment &segment : memo.segments()) {
                if (!segment.expression)
                    continue;
                for (const auto &[sourceName, fieldName] : segment.expression->fields()) {
                    const DataSource *s = source(sourceName);
                    if (!s)
                        report(QStringLiteral("Zdroj dat „%1“ není připojen.").arg(sourceName));
                    else if (!s->hasField(fieldName))
                        report(QStringLiteral("Zdroj dat „%1“ nemá pole „%2“.").arg(sourceName, fieldName));
                }
            }
    }
}

void BandEngine::run()
{
    // Problems are only recorded and printing goes on: runBlock skips missing sources, and field()
    // returns an invalid value for a missing source.
    checkReferences();
    // The title comes first on the first page, the page header under it.
    pageNumber_ = 1;
    const PageDef &page = structure_.page();
    PreparedPage first;
    first.sizeMm = QSizeF(page.width, page.height);
    first.landscape = page.landscape;
    output_.addPage(first);
    // y_ is in pixels: the top margin in millimetres times PixelsPerMm.
    y_ = page.topMargin * PixelsPerMm;
    print(structure_.title);
    if (structure_.pageHeader && structure_.pageHeader->def->printOnFirstPage) {
        // As on every other page, the page header is no content of its own: a
        // group that starts a new page does not leave the first one empty.
        const bool hadData = pageHasData_;
        print(structure_.pageHeader);
        pageHasData_ = hadData;
    }
    for (const DataBlock &block : structure_.blocks)
        runBlock(block);
    // The summary follows all blocks; finishPage(true) then decides whether the last page gets its
    // footer.
    print(structure_.summary);
    finishPage(true);
}

QList<QVariant> BandEngine::groupValues(const DataBlock &block) const
{
    QList<QVariant> values;
    for (const GroupLevel &level : block.groups)
        values << (level.condition ? level.condition->evaluate(*this) : QVariant());
    return values;
}

void BandEngine::runBlock(const DataBlock &block)
{
    DataSource *src = source(block.data->def->dataSource);
    if (!src)
        return;
    src->start();
    // A source with no rows prints nothing of the block, not even its header or footer.
    if (!src->next())
        return;
    if (block.header) {
        print(block.header);
        if (block.header->def->reprintOnNewPage)
            reprinted_ << block.header;
    }
    QList<QVariant> previous;
    int r = 0;
    do {
        const QList<QVariant> current = groupValues(block);
        int changed = 0;
        // changed becomes the outermost level whose value differs from the previous row, or the
        // level count when none differs. For example, with groups [country, city] and rows (CZ,
        // Brno) then (CZ, Praha), changed is 1: only the city footer closes and the city header
        // reopens. On the first row changed stays 0, so every header opens.
        if (r > 0) {
            changed = int(block.groups.size());
            for (int g = 0; g < block.groups.size(); ++g)
                if (current.at(g) != previous.at(g)) {
                    changed = g;
                    break;
                }
            if (changed < block.groups.size()) {
                src->showPrevious(true); // footers show the group's last row
                closeGroups(block, changed);
                src->showPrevious(false);
            }
        }
        openGroups(block, changed);
        previous = current;
        // line_ is shared, so a nested detail's runBlock overwrites it until the next row of this
        // block.
        line_ = ++r;
        // Passing src makes the aggregates add this row with the source's weight.
        print(block.data, src);
        // Details run after each master row while the master source still stands on that row.
        for (const DataBlock &detail : block.details)
            runBlock(detail);
    } while (src->next());
    // After the last row, which stays current, every group footer closes, innermost first.
    closeGroups(block, 0);
    // The block header leaves reprinted_ before the footer prints, so a break caused by the footer
    // does not repeat it.
    if (block.header)
        reprinted_.removeAll(block.header);
    print(block.footer);
}

void BandEngine::openGroups(const DataBlock &block, int from)
{
    // Headers open outer to inner from level from. Those marked reprintOnNewPage are kept so that
    // startPage repeats them.
    for (int g = from; g < block.groups.size(); ++g) {
        const CompiledBand *header = block.groups.at(g).header;
        print(header);
        if (header->def->reprintOnNewPage)
            reprinted_ << header;
    }
}

void BandEngine::closeGroups(const DataBlock &block, int downTo)
{
    // Footers close innermost first, down to level downTo. Each header is dropped from reprinted_
    // before its footer prints.
    for (int g = int(block.groups.size()) - 1; g >= downTo; --g) {
        reprinted_.removeAll(block.groups.at(g).header);
        print(block.groups.at(g).footer);
    }
}

PreparedItem BandEngine::makeItem(const ObjectDef &object, const MemoText &memo) const
{
    PreparedItem item;
    // Every kind other than Line and Shape becomes Text.
    item.kind = object.kind == ObjectKind::Line    ? PreparedItem::Kind::Line
                : object.kind == ObjectKind::Shape ? PreparedItem::Kind::Shape
                                                   : PreparedItem::Kind::Text;
    item.rect = object.rect;
    item.font = TextMeasure::resolve(object.font);
    item.textColor = object.textColor;
    item.alignment = object.alignment;
    item.wordWrap = object.wordWrap;
    item.frameSides = object.frameSides;
    item.frameWidth = object.frameWidth;
    item.frameColor = object.frameColor;
    item.fill = object.fill;
    item.shape = object.shape;
    item.format = object.format;
    if (item.kind != PreparedItem::Kind::Text)
        return item;
    for (const MemoText::Segment &segment : memo.segments())
        item.text += segment.expression ? ValueFormatter::format(segment.expression->evaluate(*this), object.format)
                                        : segment.literal;
    // The raw value is kept only when the memo consists of a single expression.
    if (const Expression *sole = memo.soleExpression())
        item.value = sole->evaluate(*this);
    return item;
}

BandEngine::LaidOut BandEngine::layout(const CompiledBand &band) const
{
    const BandDef &def = *band.def;
    LaidOut laid;
    laid.height = def.height;
    for (int i = 0; i < def.objects.size(); ++i) {
        const ObjectDef &object = def.objects.at(i);
        if (!object.visible)
            continue;
        PreparedItem item = makeItem(object, band.memos.at(i));
        if (def.stretched && object.stretch != StretchMode::None && item.kind == PreparedItem::Kind::Text) {
            // The text is measured in the width minus the horizontal gaps, plus the vertical gaps.
            // The object only grows, never shrinks.
            const double needed = TextMeasure::height(item.text, item.font, item.rect.width() - 2 * TextMeasure::GapX,
                                                      item.wordWrap)
                                  + 2 * TextMeasure::GapY;
            item.rect.setHeight(std::max(item.rect.height(), needed));
        }
        if (def.stretched)
            laid.height = std::max(laid.height, item.rect.bottom());
        laid.items << item;
    }
    // k indexes laid.items, which skips invisible objects, while i walks def.objects. MaxHeight
    // objects reach the final band height, which is known only after the first pass.
    for (int i = 0, k = 0; i < def.objects.size(); ++i) {
        if (!def.objects.at(i).visible)
            continue;
        if (def.stretched && def.objects.at(i).stretch == StretchMode::MaxHeight)
            laid.items[k].rect.setBottom(laid.height);
        ++k;
    }
    return laid;
}

double BandEngine::bottomLimit() const
{
    const PageDef &page = structure_.page();
    // The page footer's defined height is reserved above the bottom margin on every page.
    double limit = (page.height - page.bottomMargin) * PixelsPerMm;
    if (structure_.pageFooter)
        limit -= structure_.pageFooter->def->height;
    return limit;
}

void BandEngine::print(const CompiledBand *band, const DataSource *rows)
{
    if (!band || !band->def->visible)
        return;
    LaidOut laid = layout(*band);
    // A break happens only when the page already holds content, so a band taller than the page is
    // placed anyway instead of breaking again and again.
    const bool breakBefore = band->def->startNewPage && pageHasData_;
    if (breakBefore || (y_ + laid.height > bottomLimit() && pageHasData_)) {
        newPage();
        // Layout is redone after the break because values such as the page number change.
        laid = layout(*band);
    }
    place(laid);
    pageHasData_ = true;
    // The band's expressions were evaluated during layout, before this row is added. The slots
    // shown in this band then restart for the next time it prints.
    if (rows)
        aggregates_.accumulate(*band, *this, rows->weight());
    aggregates_.reset(*band);
}

void BandEngine::place(const LaidOut &laid)
{
    const double left = structure_.page().leftMargin * PixelsPerMm;
    PreparedPage &page = output_.lastPage();
    // Items are copied and shifted by the left margin and the current y_.
    for (PreparedItem item : laid.items) {
        item.rect.translate(left, y_);
        page.items << item;
    }
    y_ += laid.height;
}

void BandEngine::startPage()
{
    const PageDef &page = structure_.page();
    PreparedPage fresh;
    fresh.sizeMm = QSizeF(page.width, page.height);
    fresh.landscape = page.landscape;
    output_.addPage(fresh);
    ++pageNumber_;
    y_ = page.topMargin * PixelsPerMm;
    // Page header and repeated headers do not count as content, so the next band cannot break this
    // page again.
    pageHasData_ = false;
    if (structure_.pageHeader)
        place(layout(*structure_.pageHeader));
    // Repeated headers go straight to place(), bypassing print(), so they neither break pages nor
    // touch the aggregates.
    for (const CompiledBand *header : std::as_const(reprinted_))
        place(layout(*header));
}

void BandEngine::finishPage(bool last)
{
    const CompiledBand *footer = structure_.pageFooter;
    // The footer is skipped on the last page without printOnLastPage and on the first page
    // (pageNumber_ 1) without printOnFirstPage.
    const bool show = footer && (!last || footer->def->printOnLastPage)
                      && (pageNumber_ > 1 || footer->def->printOnFirstPage);
    if (show) {
        // The footer sits exactly in the space bottomLimit() reserved for it.
        y_ = bottomLimit();
        place(layout(*footer));
        aggregates_.reset(*footer);
    }
    if (progress_)
        progress_(pageOffset_ + pageNumber_);
}

void BandEngine::newPage()
{
    finishPage(false);
    startPage();
}

QVariant BandEngine::field(const QString &sourceName, const QString &fieldName) const
{
    const DataSource *s = source(sourceName);
    return s ? s->value(fieldName) : QVariant();
}

QVariant BandEngine::variable(const QString &name) const
{
    const QString n = name.toUpper();
    // Variable names are case-insensitive, and each is accepted with or without '#'.
    if (n == QLatin1String("PAGE#") || n == QLatin1String("PAGE"))
        return pageOffset_ + pageNumber_;
    // The total is not known while pages are still being made, so PreparedReport's marker is
    // returned instead of a count.
    if (n == QLatin1String("TOTALPAGES#") || n == QLatin1String("TOTALPAGES"))
        return PreparedReport::totalPagesMarker();
    if (n == QLatin1String("LINE#") || n == QLatin1String("LINE"))
        return line_;
    if (n == QLatin1String("DATE"))
        return QDateTime(now_.date(), QTime(0, 0));
    if (n == QLatin1String("TIME"))
        return QDateTime(QDate(1899, 12, 30), now_.time());
    return {};
}

QVariant BandEngine::aggregate(int slot) const
{
    return aggregates_.value(slot);
}

} // namespace reportengine
