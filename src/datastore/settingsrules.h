#pragma once

#include "datamodule.h"

namespace datastore {

// Record rules of the settings and organisation rows: only levels "1" and
// "2" change them; KonDS is the end of the duty day.
class SettingsRules final : public RuleSet {
public:
    explicit SettingsRules(SQLDM1 &dm);

private:
    void refuseBelowManager();
    void NastavTableBeforeEdit(dataset::Dataset &ds);
    void PodnikTableBeforeEdit(dataset::Dataset &ds);
    static void NastavTableCalcFields(dataset::Dataset &ds);

    SQLDM1 &dm_;
};

} // namespace datastore
