#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of the shift record: confirmation, numbering, stamping, re-dating, deletion.
class ShiftRules final : public RuleSet {
public:
    explicit ShiftRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
