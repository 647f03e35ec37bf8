#pragma once

#include "datamodule.h"
#include "diaryrules_common.h"

namespace datastore {

// Record rules of staff standby (Pohot, under the shift) and of the
// standby schedule (PohotH, planned by each centre ahead of time).
class StandbyRules final : public RuleSet {
public:
    explicit StandbyRules(SQLDM1 &dm);

private:
    // Pohot
    void PohotTableNewRecord(dataset::Dataset &ds);
    void PohotTableOsCisloChange(dataset::Dataset &ds);
    static void PohotTableCalcFields(dataset::Dataset &ds);

    // PohotH
    void PohotHTableNewRecord(dataset::Dataset &ds);
    void PohotHTableBeforeEdit(dataset::Dataset &ds);
    void PohotHTableBeforePost(dataset::Dataset &ds);
    void PohotHTableAfterPost(dataset::Dataset &ds);
    static void PohotHTableCalcFields(dataset::Dataset &ds);

    // The usual times of a kind of standby from the code list CPohot into
    // the row's period fields. An empty code or one not in the code list
    // leaves the times as they are.
    void TakeKindTimes(dataset::Dataset &ds, const QString &kindField, const QString &fromField,
                       const QString &toField, bool timeOfDayOnly);

    SQLDM1 &dm_;
    EntryCommon common_;
};

// T1/PHod/PMin-style length fields of one period of a row; all three stay
// empty when either end is empty.
void setPeriodFields(dataset::Dataset &ds, const QString &from, const QString &to, const QString &length,
                     const QString &hours, const QString &minutes);

} // namespace datastore
