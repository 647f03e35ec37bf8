#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of duties, external dispatchers, weather, course of duty, passability, notes, workshops.
class EntryRules final : public RuleSet {
public:
    explicit EntryRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
