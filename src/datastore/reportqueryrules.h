#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of the calculated fields of the report queries.
class ReportQueryRules final : public RuleSet {
public:
    explicit ReportQueryRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
