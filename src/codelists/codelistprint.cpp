/*
 * Prints a code list with exactly the rows its grid shows. print posts any pending edit, then a
 * scoped PrintRestore records the dataset's filter, order and bookmark and disables its controls.
 * The list's print variant decides which filter line goes into the PASS2Table row and whether the
 * grid condition replaces the kept filter or joins it. The print button may set an order for the
 * report, and then the report runs. When print returns or the report throws, PrintRestore's
 * destructor puts back order, filter and row and re-enables controls.
 */
#include "codelistprint.h"

#include "dataset/dataset.h"
#include "datastore/datamodule.h"

namespace codelists {

using namespace Qt::Literals::StringLiterals;
using Print = CodeListDecl::Print;

namespace {

// Puts a list back as it was before its print: controls, order (or the
// order a print button leaves), filter and row, whatever happened meanwhile.
class PrintRestore {
public:
    // The filter text is taken only while the filter is active, so an inactive filter is restored
    // as empty and unfiltered. orderAfter, when given, replaces the current order as the one to
    // restore.
    PrintRestore(dataset::Dataset &table, datastore::Session &session, const std::optional<QString> &orderAfter)
        : table_(table), session_(session)
    {
        keptFilter_ = table.isFiltered() ? table.filter() : QString();
        keptOrder_ = orderAfter.value_or(table.indexFieldNames());
        session_.TiskBookmark = table.bookmark();
        table.disableControls();
    }
    // Runs both on a normal return and while unwinding from a throwing report. The bookmark is
    // cleared and controls are re-enabled even when a restore step throws.
    ~PrintRestore()
    {
        try {
            table_.setIndexFieldNames(keptOrder_);
            table_.setFilter(keptFilter_);
            table_.setFiltered(!keptFilter_.isEmpty());
            table_.gotoBookmark(session_.TiskBookmark);
        } catch (...) {
            // The list stays as far as it could be restored.
        }
        session_.TiskBookmark = {};
        table_.enableControls();
    }
    PrintRestore(const PrintRestore &) = delete;
    PrintRestore &operator=(const PrintRestore &) = delete;

    const QString &keptFilter() const { return keptFilter_; }

private:
    dataset::Dataset &table_;
    datastore::Session &session_;
    QString keptFilter_;
    QString keptOrder_;
};

} // namespace

QString CodeListPrint::both(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() ? second : first;
    // For example, a and b give (a) And (b).
    return u"("_s + first + u")"_s + Joiner + u"("_s + second + u")"_s;
}

std::optional<QString> CodeListPrint::filterLine(CodeListDecl::Print variant, const QString &kept,
                                                 const GridFilter &grid)
{
    // The joiner appears only when both the kept filter and the grid condition are non-empty. With
    // kept DS=1, a non-empty condition and caption X, WithCentre gives DS=1 And X.
    const QString joiner = kept.isEmpty() || grid.condition.isEmpty() ? QString() : Joiner;
    switch (variant) {
    case Print::Filtered: return FilterPrefix + grid.caption;
    case Print::Readable: return grid.caption;
    case Print::WithCentre: return kept + joiner + grid.caption;
    case Print::Expressions: return FilterPrefix + kept + joiner + grid.condition;
    case Print::Unfiltered:
    case Print::None: break;
    }
    return std::nullopt;
}

void CodeListPrint::print(const CodeListDecl &decl, const GridFilter &grid)
{
    print(decl, grid, decl.commonPrint());
}

void CodeListPrint::print(const CodeListDecl &decl, const GridFilter &grid, const CodeListDecl::PrintButton &button)
{
    dataset::Dataset &table = decl.dataset(dm_);
    // Saves a pending edit before the bookmark is taken and the filter changes.
    if (table.isEditing())
        table.post();
    datastore::Session &session = dm_.session();
    PrintRestore restore(table, session, button.orderAfter);
    session.TiskFiltr = grid.condition;
    const QString kept = restore.keptFilter();
    if (const std::optional<QString> line = filterLine(decl.print, kept, grid))
        writeFilterLine(*line);
    // Unfiltered leaves the kept filter in force. WithCentre and Expressions add the grid
    // condition to it, and every other variant replaces it with the grid condition.
    if (decl.print != Print::Unfiltered) {
        const bool withCentre = decl.print == Print::WithCentre || decl.print == Print::Expressions;
        const QString filter = withCentre ? both(kept, grid.condition) : grid.condition;
        table.setFilter(filter);
        table.setFiltered(!filter.isEmpty());
    }
    if (!button.orderDuring.isEmpty())
        table.setIndexFieldNames(button.orderDuring);
    run_(button.report);
}

void CodeListPrint::writeFilterLine(const QString &text)
{
    dataset::Dataset &own = *dm_.PASS2Table;
    // Without an active, non-empty table there is no row for the line, and the report keeps its
    // previous text.
    if (!own.isActive() || own.recordCount() == 0)
        return;
    own.edit();
    own.fieldByName(u"Tisk"_s).setValue(text);
    own.post();
}

} // namespace codelists
