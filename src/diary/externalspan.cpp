/*
 * Shows the other centres' rows of an external dataset for the time span of the current shift,
 * then restores that dataset. condition() builds a Datum range from ZDne with OdHod to NDne with
 * DoHod that excludes the own centre. show() applies this as both where clause and filter and then
 * reopens the dataset, and leave() undoes it. The dataset's active and deferred-fetch states are
 * saved only on the first show after a leave, so repeated shows still restore the original state.
 */
#include "externalspan.h"

#include "dataset/condition.h"
#include "dataset/dataset.h"
#include "dataset/datetime.h"

namespace diary {

using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

ExternalSpan::ExternalSpan(dataset::Dataset &external) : external_(external) {}

QString ExternalSpan::condition(dataset::Dataset &shift, const QString &ownCentre)
{
    // With no current shift, the empty result makes show() close the dataset and leave it closed.
    if (!shift.isActive() || shift.isEmpty() || shift.fieldByName(u"ZDne"_s).isNull())
        return {};
    const auto moment = [&](const QString &day, const QString &time) {
        // Each bound joins the date part of one field and the time part of another with a single
        // space.
        return DateTime::shortDate(shift.fieldByName(day).asDateTime().date()) + u' '
               + DateTime::longTime(shift.fieldByName(time).asDateTime().time());
    };
    const QString start = moment(u"ZDne"_s, u"OdHod"_s);
    const QString end = moment(u"NDne"_s, u"DoHod"_s);
    return u"(Datum>="_s + dataset::Condition::quotedText(start) + u") AND (Datum<="_s
           + dataset::Condition::quotedText(end) + u") AND (DS<>"_s + dataset::Condition::quotedText(ownCentre)
           + u')';
}

void ExternalSpan::show(const QString &condition)
{
    if (!shown_) {
        wasActive_ = external_.isActive();
        wasDeferred_ = external_.isFetchDeferred();
    }
    external_.close();
    shown_ = true;
    condition_ = condition;
    if (condition.isEmpty())
        return; // no shift: nothing to show
    external_.setWhere(condition);
    external_.setFilter(condition);
    external_.setFiltered(true);
    external_.open();
}

void ExternalSpan::leave()
{
    if (!shown_)
        return;
    shown_ = false;
    condition_.clear();
    external_.close();
    external_.setWhere(QString());
    external_.setFilter(QString());
    external_.setFiltered(false);
    // Restores the fetch mode before reopening, and reopens only if the dataset was active before
    // the first show.
    if (wasDeferred_)
        external_.setFetchDeferred(true);
    if (wasActive_)
        external_.open();
}

} // namespace diary
