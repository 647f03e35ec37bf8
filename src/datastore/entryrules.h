#pragma once

#include "datamodule.h"
#include "diaryrules_common.h"

namespace datastore {

// Record rules of duties, external dispatchers, weather, course of duty, passability, notes, workshops.
class EntryRules final : public RuleSet {
public:
    explicit EntryRules(SQLDM1 &dm);

private:
    void DispTableNewRecord(dataset::Dataset &ds);
    void ExDispTableNewRecord(dataset::Dataset &ds);
    void PocasiTableNewRecord(dataset::Dataset &ds);
    void PrubehTableNewRecord(dataset::Dataset &ds);
    void SjizdnostTableNewRecord(dataset::Dataset &ds);
    void DilnyTableNewRecord(dataset::Dataset &ds);
    void PoznamkaTableNewRecord(dataset::Dataset &ds);

    void DispTableCalcFields(dataset::Dataset &ds);
    void PeriodCalcFields(dataset::Dataset &ds, const QString &hoursField);
    void PocasiTableCalcFields(dataset::Dataset &ds);
    void ExDispTableOsCisloChange(dataset::Field field);
    void DispTablePostError(dataset::Dataset &ds, const dataset::PostError &error, dataset::ErrorAction &action);

    // The centre of the current shift.
    QVariant shiftCentre() const;

    SQLDM1 &dm_;
    EntryCommon common_;
};

} // namespace datastore
