#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of trips, their work rows and loading.
class TripRules final : public RuleSet {
public:
    explicit TripRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
