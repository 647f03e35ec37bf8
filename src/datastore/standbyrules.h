#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of staff standby and the standby schedule.
class StandbyRules final : public RuleSet {
public:
    explicit StandbyRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
