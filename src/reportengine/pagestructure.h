#pragma once

#include "memotext.h"
#include "reporttemplate.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace reportengine {

// A band with the parsed texts of its memos (one per object, in order).
struct CompiledBand {
    const BandDef *def = nullptr;
    QList<MemoText> memos;
};

struct GroupLevel {
    CompiledBand *header = nullptr;
    CompiledBand *footer = nullptr;
    std::optional<Expression> condition;
};

// A data band with what belongs to it: its column header and footer, the
// groups around it (outermost first) and the detail bands under it.
struct DataBlock {
    CompiledBand *data = nullptr;
    CompiledBand *header = nullptr;
    CompiledBand *footer = nullptr;
    QList<GroupLevel> groups;
    QList<DataBlock> details;
};

// The bands of a template page sorted into the report's structure. Bands
// are read in the order of their Top: group headers and a header before a
// master band belong to it, detail bands after it hang under it, group
// footers after it close its groups from the innermost out, and a footer
// closes the last data band that has none.
class PageStructure {
public:
    PageStructure(const PageDef &page, QStringList &problems);

    const PageDef &page() const { return page_; }
    CompiledBand *title = nullptr;
    CompiledBand *pageHeader = nullptr;
    CompiledBand *pageFooter = nullptr;
    CompiledBand *summary = nullptr;
    QList<DataBlock> blocks;

    // Every band, in the order of the page.
    const std::vector<std::unique_ptr<CompiledBand>> &bands() const { return bands_; }
    // The data block (master or detail) a band belongs to, or nullptr.
    const DataBlock *blockOf(const CompiledBand *band) const;

private:
    CompiledBand *compile(const BandDef &def, QStringList &problems);
    void attachFooter(CompiledBand *footer, QStringList &problems);
    void closeGroup(CompiledBand *footer, QStringList &problems);

    const PageDef &page_;
    std::vector<std::unique_ptr<CompiledBand>> bands_;
    QList<CompiledBand *> pendingGroups_;
    CompiledBand *pendingHeader_ = nullptr;
    int footersClosed_ = 0;
};

} // namespace reportengine
