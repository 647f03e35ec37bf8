#pragma once

#include <QString>

namespace maintenance {

// Where a long maintenance operation reports how far it has got, and how it
// learns between its steps that the operator wants it to stop. The windows
// show it in their labels and keep painting; tools and tests ignore it.
class Progress {
public:
    virtual ~Progress() = default;

    // The upper label: the shift being processed.
    virtual void upper(const QString &) {}
    // The lower label: the table, file or count being processed.
    virtual void lower(const QString &) {}
    // How much of the whole is done; total 0 when nobody knows.
    virtual void fraction(qint64, qint64) {}
    // Asked between steps; true ends the operation there.
    virtual bool cancelled() { return false; }
};

// The progress of an operation nobody watches.
inline Progress &noProgress()
{
    static Progress none;
    return none;
}

} // namespace maintenance
