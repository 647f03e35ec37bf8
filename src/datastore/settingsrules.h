#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of the settings and organisation rows.
class SettingsRules final : public RuleSet {
public:
    explicit SettingsRules(SQLDM1 &dm);

private:
    SQLDM1 &dm_;
};

} // namespace datastore
