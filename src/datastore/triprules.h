#pragma once

#include "datamodule.h"
#include "diaryrules_common.h"

namespace datastore {

// Record rules of trips, their work rows and loading.
class TripRules final : public RuleSet {
public:
    explicit TripRules(SQLDM1 &dm);

private:
    void VyjezdyTableNewRecord(dataset::Dataset &ds);
    void VyjezdyTableSPZChange(dataset::Field field);
    void VyjezdyTableOkruhChange(dataset::Field field);
    void VyjezdyTableCheckBoxChange(dataset::Field box, const QString &timeField);

    void VykonyTableNewRecord(dataset::Dataset &ds);
    void VykonyTableAfterPost(dataset::Dataset &ds);
    void VykonyTableAfterDelete(dataset::Dataset &ds);
    void VykonyTableCalcFields(dataset::Dataset &ds);

    void NakladkaTableNewRecord(dataset::Dataset &ds);
    void NakladkaTableCalcFields(dataset::Dataset &ds);

    // The trip's PocetV := the number of work rows shown under it (stored
    // with the trip's next post).
    void CountWorkRowsOfTrip();

    SQLDM1 &dm_;
    EntryCommon common_;
};

} // namespace datastore
