#pragma once

#include "datamodule.h"
#include "diaryrules_common.h"

namespace datastore {

// Record rules of the shift record: confirmation, numbering, stamping, re-dating, deletion.
class ShiftRules final : public RuleSet {
public:
    explicit ShiftRules(SQLDM1 &dm);

    // After the start of the current shift changed: every entry of the
    // shift is dated again from its time of day and posted.
    void RedateShiftEntries();

private:
    void SluzbaTableBeforeInsert(dataset::Dataset &ds);
    void SluzbaTableNewRecord(dataset::Dataset &ds);
    void SluzbaTableAfterInsert(dataset::Dataset &ds);
    void SluzbaTableBeforeEdit(dataset::Dataset &ds);
    void SluzbaTableBeforePost(dataset::Dataset &ds);
    void SluzbaTableAfterPost(dataset::Dataset &ds);
    void SluzbaTablePostError(dataset::Dataset &ds, const dataset::PostError &error, dataset::ErrorAction &action);
    void SluzbaTableBeforeDelete(dataset::Dataset &ds);
    void SluzbaTableAfterDelete(dataset::Dataset &ds);
    void SluzbaTableCalcFields(dataset::Dataset &ds);
    void SluzbaTableStartChange(dataset::Field field);

    // The question window DotazForm: shows QuestionText, answers into ShiftConfirmed.
    void askShiftQuestion(const QString &caption, ShiftQuestion::Picture picture);
    int nextShiftNumber();
    void deleteEntriesOfShift();
    void emptyDataset(dataset::Dataset &ds);

    SQLDM1 &dm_;
    EntryCommon common_;
    bool postingNewRecord_ = false; // the new-record step posts the new shift
};

} // namespace datastore
