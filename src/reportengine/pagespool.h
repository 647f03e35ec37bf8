#pragma once

#include "preparedreport.h"

#include <QTemporaryFile>
#include <vector>

namespace reportengine {

// Finished pages of a prepared report kept in a temporary file instead of
// memory: written once in page order, read back one at a time by number.
// The file goes away with the spool.
class PageSpool {
public:
    PageSpool();
    PageSpool(const PageSpool &) = delete;
    PageSpool &operator=(const PageSpool &) = delete;

    // Throws dataset::Error with a Czech message when the file cannot be
    // written (a full disk).
    void write(const PreparedPage &page);
    PreparedPage read(int index) const;
    int count() const { return int(offsets_.size()); }

private:
    void open();

    mutable QTemporaryFile file_;
    std::vector<qint64> offsets_;
};

} // namespace reportengine
