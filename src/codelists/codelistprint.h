#pragma once

#include "codelistdecl.h"

#include <QString>
#include <functional>
#include <optional>

namespace datastore {
class SQLDM1;
}

namespace codelists {

// Prints a code list through the report runner with exactly the rows its
// grid shows: the grid's filter becomes the dataset's filter for the length
// of the report and its readable text the report's filter line (the user's
// PASS row, field Tisk). Filter, order and row are restored whether the
// report ran or failed.
class CodeListPrint {
public:
    static inline const QString FilterPrefix = QStringLiteral("Filtr: ");
    static inline const QString Joiner = QStringLiteral(" And ");

    // Runs a report by number; may throw.
    using ReportRun = std::function<void(int report)>;

    // The grid's filter twice: as a condition for the dataset and as text.
    struct GridFilter {
        QString condition;
        QString caption;
    };

    CodeListPrint(datastore::SQLDM1 &dm, ReportRun run) : dm_(dm), run_(std::move(run)) {}

    // Prints by the list's common print button.
    void print(const CodeListDecl &decl, const GridFilter &grid);
    void print(const CodeListDecl &decl, const GridFilter &grid, const CodeListDecl::PrintButton &button);

    // Two conditions that must both hold, each in parentheses so that an "or"
    // inside one cannot widen the other; one alone when the other is empty.
    static QString both(const QString &first, const QString &second);

private:
    // The report's filter line of a print variant; none: the line stays.
    static std::optional<QString> filterLine(CodeListDecl::Print variant, const QString &kept, const GridFilter &grid);
    void writeFilterLine(const QString &text);

    datastore::SQLDM1 &dm_;
    ReportRun run_;
};

} // namespace codelists
