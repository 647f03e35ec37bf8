#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace reports {

// One numbered report: its template in "frf", the data module's datasets
// bound as "frxDBDataset1" (and "frxDBDataset4"), and which source prints
// only its current row.
struct ReportEntry {
    enum class Limit { None, CurrentShift, CurrentRow };

    int number = 0;
    QString templateFile;    // empty for the composite report 30
    QString mainData;        // dataset name in SQLDM1
    QString secondData;      // "frxDBDataset4", or empty
    Limit limit = Limit::None;
    QString title;           // the Czech title the template prints
    bool ofCurrentShift = false; // the diary prints the shift's own rows
    QString order;           // ORDER BY of the print command that fills a report query
};

// The numbers 1 to 90 the program prints; the others in that range print
// nothing.
class ReportCatalogue {
public:
    static constexpr int Composite = 30;
    static constexpr int Highest = 90;

    static const QList<ReportEntry> &entries();
    static std::optional<ReportEntry> find(int number);
    // The templates report 30 puts together, in order.
    static QStringList compositeTemplates();
};

} // namespace reports
