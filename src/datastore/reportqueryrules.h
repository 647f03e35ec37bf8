#pragma once

#include "datamodule.h"

namespace datastore {

// The calculated fields of the report queries: the trips with their work
// rows for the printouts (TiskVVQuery) and for the work overview
// (PVykonyQuery), the standby rows (TPohotQuery) and the loadings
// (Nakl2Query).
class ReportQueryRules final : public RuleSet {
public:
    explicit ReportQueryRules(SQLDM1 &dm);

    static void TiskVVQueryCalcFields(dataset::Dataset &ds);
    static void PVykonyQueryCalcFields(dataset::Dataset &ds);
    static void TPohotQueryCalcFields(dataset::Dataset &ds);
    static void Nakl2QueryCalcFields(dataset::Dataset &ds);
};

} // namespace datastore
