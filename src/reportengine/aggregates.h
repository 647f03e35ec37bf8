#pragma once

#include "expression.h"
#include "pagestructure.h"

#include <QVariant>
#include <vector>

namespace reportengine {

// The SUM/COUNT/MIN/MAX/AVG calls of a page. Each call adds up the rows of
// its data band as they are printed and shows its value in the band that
// holds it (a group footer, a footer, the summary, a page footer); after
// that band is printed it starts again.
class Aggregates {
public:
    // Numbers the calls of every memo of the structure and finds their bands.
    Aggregates(const PageStructure &structure, QStringList &problems);

    // A row of the data band was printed; it stands for weight rows of the
    // data (a row the database summed up for a group: its values are sums).
    void accumulate(const CompiledBand &dataBand, const EvalContext &context, int weight = 1);
    // The band holding calls was printed: its calls start again.
    void reset(const CompiledBand &container);
    QVariant value(int slot) const;

private:
    struct Slot {
        QString function;
        const Expression::Node *node = nullptr;
        const CompiledBand *container = nullptr;
        QString dataBand;
        double sum = 0;
        int count = 0;
        QVariant min, max;
    };
    static QString defaultDataBand(const PageStructure &structure, const CompiledBand *container);

    std::vector<Slot> slots_;
};

} // namespace reportengine
