#pragma once

#include "datamodule.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace datastore {

// CodeListRefresh, the before-refresh rule of the code lists and of the
// standby schedule: posts a pending change, re-runs the table's query (rows
// other users added or deleted appear and disappear), returns to the row
// that was current, and ends the refresh with the silent abort. Errors on
// the way are not shown.
[[noreturn]] void CodeListRefresh(dataset::Dataset &ds);

// Record rules of the code lists: levels, defaults, required fields,
// re-reading, stamping and history, post errors, refresh.
class CodeListRules final : public RuleSet {
public:
    explicit CodeListRules(SQLDM1 &dm);

    // How one code list behaves; the rules are the same for all of them
    // apart from these details.
    struct Table {
        dataset::Dataset *ds = nullptr;
        bool audited = false;            // stamps, keeps history, raises CiselnikZmena
        QString requiredField;           // empty: none
        QString requiredMessage;
        bool requiredFirst = false;      // the required test before the level test
        bool levelAndReread = true;      // the level test and the re-read around a post
        bool ownCentreOnly = false;      // level "3" edits the rows of LoginDS only (staff, vehicles, circuits)
        std::function<void(dataset::Dataset &)> defaults;
        QString postErrorPrefix;         // empty: the error takes its normal course
    };

private:
    void install(const Table &table);

    void BeforeEdit(const Table &table, dataset::Dataset &ds);
    void BeforePost(const Table &table, dataset::Dataset &ds);
    void AfterPost(const Table &table, dataset::Dataset &ds);
    void BeforeDelete(const Table &table, dataset::Dataset &ds);

    SQLDM1 &dm_;
    std::vector<Table> tables_;
};

// The rest of a refused write's message after the table's prefix: the
// kind of failure in words, never the server's own text.
QString postErrorDetail(const dataset::PostError &error);

} // namespace datastore
