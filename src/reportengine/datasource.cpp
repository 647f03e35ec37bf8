/*
 * Forward reading built on random access: position_ tracks the row and moveTo makes it current.
 */
#include "datasource.h"

namespace reportengine {

bool DataSource::next()
{
    if (position_ + 1 >= rowCount())
        return false;
    moveTo(++position_);
    return true;
}

void DataSource::showPrevious(bool previous)
{
    if (position_ >= 0)
        moveTo(previous && position_ > 0 ? position_ - 1 : position_);
}

} // namespace reportengine
