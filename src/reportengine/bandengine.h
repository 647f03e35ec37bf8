#pragma once

#include "aggregates.h"
#include "datasource.h"
#include "expression.h"
#include "pagestructure.h"
#include "preparedreport.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <functional>

namespace reportengine {

// Prepares one template page into prepared pages: the title, the page
// header and footer on every page, the data bands row by row with their
// groups, headers, footers and details, the summary, page breaks, memo
// stretching and the aggregates.
class BandEngine : public EvalContext {
public:
    using Progress = std::function<void(int pages)>;

    BandEngine(const PageDef &page, const QHash<QString, DataSource *> &sources, PreparedReport &output,
               QStringList &problems);

    void setNow(const QDateTime &now) { now_ = now; }
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // Page numbers continue from this count (earlier pages of the report).
    void setPageOffset(int pages) { pageOffset_ = pages; }
    void run();

    QVariant field(const QString &source, const QString &field) const override;
    QVariant variable(const QString &name) const override;
    QVariant aggregate(int slot) const override;

private:
    struct LaidOut {
        double height = 0;
        QList<PreparedItem> items; // relative to the band's top left
    };

    void checkReferences();
    DataSource *source(const QString &name) const;
    void runBlock(const DataBlock &block);
    void openGroups(const DataBlock &block, int from);
    void closeGroups(const DataBlock &block, int downTo);
    QList<QVariant> groupValues(const DataBlock &block) const;

    LaidOut layout(const CompiledBand &band) const;
    PreparedItem makeItem(const ObjectDef &object, const MemoText &memo) const;
    // rows: the source of a data band's row, which the aggregates add up.
    void print(const CompiledBand *band, const DataSource *rows = nullptr);
    void place(const LaidOut &laid);
    void startPage();
    void finishPage(bool last);
    void newPage();
    double bottomLimit() const;

    PageStructure structure_;
    const QHash<QString, DataSource *> &sources_;
    PreparedReport &output_;
    QStringList &problems_;
    Aggregates aggregates_;
    QDateTime now_ = QDateTime::currentDateTime();
    Progress progress_;
    int pageOffset_ = 0;

    int pageNumber_ = 0;
    double y_ = 0;
    bool pageHasData_ = false;
    int line_ = 0;
    QList<const CompiledBand *> reprinted_; // headers open across a page break
};

} // namespace reportengine
