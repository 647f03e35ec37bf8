#pragma once

#include <QString>

namespace dataset {
class Dataset;
}

namespace diary {

// What the other centres recorded during one shift: the condition over the
// shift's span (both ends included) and other centres, and the showing of
// an external dataset under it. The condition is pushed to SQL with its
// values bound, so the dataset reads only the rows it shows; the way the
// dataset was found (open, rows deferred) comes back when it is left.
class ExternalSpan {
public:
    explicit ExternalSpan(dataset::Dataset &external);

    // "(Datum>='<start date> <start time>') AND (Datum<='<end date> <end
    // time>') AND (DS<>'<centre>')" from the shift row's ZDne, OdHod, NDne
    // and DoHod, dates and times in the workstation formats; empty without
    // a shift.
    static QString condition(dataset::Dataset &shift, const QString &ownCentre);

    // Closes the dataset, sets the condition as its filter and its
    // statement's condition, switches filtering on and opens it.
    void show(const QString &condition);
    // Closes the dataset, clears the condition and filter and switches
    // filtering off; reopens it when it was open before it was shown.
    void leave();
    bool isShown() const { return shown_; }
    // The condition shown; empty when none.
    const QString &shownCondition() const { return condition_; }

private:
    dataset::Dataset &external_;
    QString condition_;
    bool shown_ = false;
    bool wasActive_ = false;
    bool wasDeferred_ = false;
};

} // namespace diary
