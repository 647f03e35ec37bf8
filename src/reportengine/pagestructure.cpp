/*
 * Sorts a template page's bands into title, page header, page footer, summary and a tree of data
 * blocks. The constructor walks the bands in page order and compiles each into a CompiledBand
 * owned by bands_. A header and group headers wait as pending until the next master band claims
 * them, and footers go to the latest block as they come. Problems are appended to the caller's
 * list and do not stop the build.
 */
#include "pagestructure.h"

#include <stdexcept>

namespace reportengine {

namespace {

const DataBlock *findBlock(const QList<DataBlock> &blocks, const CompiledBand *band)
{
    // Depth first: a band of a master block or of its groups yields the master, and a detail's
    // band yields that detail.
    for (const DataBlock &block : blocks) {
        if (block.data == band || block.header == band || block.footer == band)
            return &block;
        for (const GroupLevel &g : block.groups)
            if (g.header == band || g.footer == band)
                return &block;
        if (const DataBlock *inner = findBlock(block.details, band))
            return inner;
    }
    return nullptr;
}

} // namespace

PageStructure::PageStructure(const PageDef &page, QStringList &problems) : page_(page)
{
    for (const BandDef &def : page.bands) {
        CompiledBand *band = compile(def, problems);
        switch (def.type) {
        case BandType::ReportTitle: title = band; break;
        case BandType::PageHeader: pageHeader = band; break;
        case BandType::PageFooter: pageFooter = band; break;
        case BandType::ReportSummary: summary = band; break;
        case BandType::Header: pendingHeader_ = band; break;
        case BandType::GroupHeader: pendingGroups_ << band; break;
        case BandType::MasterData: {
            DataBlock block;
            block.data = band;
            block.header = pendingHeader_;
            for (CompiledBand *g : std::as_const(pendingGroups_)) {
                GroupLevel level;
                level.header = g;
                try {
                    // A group whose condition fails to parse is kept without a condition, and the
                    // error is reported.
                    level.condition = Expression::parse(g->def->condition);
                } catch (const std::invalid_argument &error) {
                    problems << QString::fromStdString(error.what());
                }
                block.groups << std::move(level);
            }
            blocks << block;
            pendingHeader_ = nullptr;
            pendingGroups_.clear();
            // Group footers after this band count again from its innermost group.
            footersClosed_ = 0;
            break;
        }
        case BandType::DetailData:
            if (blocks.isEmpty()) {
                problems << QStringLiteral("Pás „%1“ nemá nad sebou hlavní pás dat.").arg(def.name);
                break;
            }
            // A detail takes the pending header but not pending group headers, which wait for the
            // next master band.
            blocks.last().details << DataBlock{band, pendingHeader_, nullptr, {}, {}};
            pendingHeader_ = nullptr;
            break;
        case BandType::GroupFooter: closeGroup(band, problems); break;
        case BandType::Footer: attachFooter(band, problems); break;
        }
    }
    // Headers still pending at the end of the page belong to no data band and are dropped.
    if (!pendingGroups_.isEmpty() || pendingHeader_)
        problems << QStringLiteral("Stránka „%1“: hlavička bez pásu dat byla vynechána.").arg(page.name);
}

CompiledBand *PageStructure::compile(const BandDef &def, QStringList &problems)
{
    auto band = std::make_unique<CompiledBand>();
    band->def = &def;
    for (const ObjectDef &o : def.objects)
        band->memos << ((o.kind == ObjectKind::Memo || o.kind == ObjectKind::SysMemo) ? MemoText::parse(o.text, &problems)
                                                                                      : MemoText());
    // Each band lives on the heap, so the raw pointers handed out stay valid as bands_ grows.
    bands_.push_back(std::move(band));
    return bands_.back().get();
}

void PageStructure::closeGroup(CompiledBand *footer, QStringList &problems)
{
    if (blocks.isEmpty()) {
        problems << QStringLiteral("Patička skupiny „%1“ nemá pás dat.").arg(footer->def->name);
        return;
    }
    QList<GroupLevel> &groups = blocks.last().groups;
    // With three groups, successive footers go to groups 2, 1 and 0; a fourth footer gives -1 and
    // is reported.
    const int index = int(groups.size()) - 1 - footersClosed_;
    if (index < 0) {
        problems << QStringLiteral("Patička skupiny „%1“ nemá hlavičku skupiny.").arg(footer->def->name);
        return;
    }
    groups[index].footer = footer;
    ++footersClosed_;
}

void PageStructure::attachFooter(CompiledBand *footer, QStringList &problems)
{
    if (blocks.isEmpty()) {
        problems << QStringLiteral("Patička „%1“ nemá pás dat.").arg(footer->def->name);
        return;
    }
    DataBlock &master = blocks.last();
    // The latest detail without a footer takes it first, then the master; a footer after both is
    // reported.
    if (!master.details.isEmpty() && !master.details.last().footer)
        master.details.last().footer = footer;
    else if (!master.footer)
        master.footer = footer;
    else
        problems << QStringLiteral("Patička „%1“ nemá pás dat.").arg(footer->def->name);
}

const DataBlock *PageStructure::blockOf(const CompiledBand *band) const
{
    return findBlock(blocks, band);
}

} // namespace reportengine
