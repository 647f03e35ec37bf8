#pragma once

#include "dataset/connection.h"

#include <QDate>

namespace datastore {

// A season of any size for benchmarks: shifts of the demo centres day after
// day, each with its dispatcher duty and a weather report, and the requested
// number of trips spread evenly over the shifts, each trip with the same
// number of work rows. Deterministic; written in one transaction with
// prepared statements.
class SeasonGenerator {
public:
    static constexpr int SeasonDays = 151; // November to March

    struct Result {
        int shifts = 0;
        qlonglong trips = 0;
        qlonglong workRows = 0;
        qlonglong rows = 0; // every row written
        QDate firstDay;
        QDate lastDay;
    };

    explicit SeasonGenerator(dataset::Connection &connection);

    // Adds the season after the last shift in the database (or from
    // 1.11.2008 in an empty diary). The code lists of the demo are loaded
    // first when the database has no dispatch centres. Throws dataset::Error.
    Result generate(qlonglong trips, int workRowsPerTrip);

private:
    QDate firstFreeDay() const;
    int nextShiftNumber(const QString &ds) const;
    qlonglong rows(const QString &table) const;

    dataset::Connection &connection_;
};

} // namespace datastore
