#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of the code lists: levels, defaults, required fields, re-reading, history, post errors.
class CodeListRules final : public RuleSet {
public:
    explicit CodeListRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
