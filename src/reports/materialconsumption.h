#pragma once

#include "dataset/sqldialect.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QSqlQuery;

namespace dataset {
class Connection;
}

namespace reports {

// The season's consumption of spreading material as the database adds it
// up: per day, per centre and road class, and the spreading density per
// material, for a period and one centre or all, by a few grouped selects
// with bound values (the work rows themselves never leave the database).
class MaterialConsumption {
public:
    // The materials 1..7 in code order, as the work rows' computed columns
    // name them, and as the dispatcher reads them.
    static constexpr int MaterialCount = 7;
    static const std::array<QString, MaterialCount> &materialColumns();
    static const std::array<QString, MaterialCount> &materialNames();
    using Amounts = std::array<double, MaterialCount>;

    struct Period {
        QDate from; // first day, inclusive
        QDate to;   // last day, inclusive
        QString centre; // a centre code; empty for every centre
    };

    struct Day {
        QDate date;
        Amounts amounts{};
        qint64 workRows = 0;
        qint64 trips = 0;
    };

    struct CentreClass {
        QString centre;
        int roadClass = 0; // 1 first class, 2 second and third
        Amounts amounts{};
        qint64 workRows = 0;
    };

    // How many work rows of one material spread at one whole g/m² value.
    struct DensityCount {
        int material = 0;
        qint64 gramaz = 0;
        qint64 rows = 0;
    };

    struct Totals {
        QList<Day> days;                 // by date, only days with trips or work
        QList<CentreClass> centreClasses; // by centre, then class
        QMap<QString, qint64> tripsPerCentre;
        QList<DensityCount> density;     // by material, then g/m²
    };

    // A work row whose density lies outside its material's band.
    struct OutlierRow {
        QString centre;
        qint64 shift = 0; // Zaznam
        QDate date;
        QString vehicle;  // SPZ
        QString road;     // cSilnice
        qint64 gramaz = 0;
        qint64 workRowId = 0;
    };

    explicit MaterialConsumption(dataset::Connection &connection);

    // Every aggregate of the dashboard for the period; `step` hears the
    // number of each statement done (1, 2, 3), so a window shows progress.
    Totals totals(const Period &period, const std::function<void(int)> &step = {}) const;
    // The first and last day with a trip, if any (the season at a glance).
    std::optional<std::pair<QDate, QDate>> tripDays() const;
    // The rows of `material` with a density below `from` or above `to` (an
    // empty bound is open), by date, at most `limit` of them.
    QList<OutlierRow> outliers(const Period &period, int material, std::optional<double> from,
                               std::optional<double> to, int limit) const;

    // The statements totals() runs, for the benchmark's floor.
    QList<dataset::SqlText> statements(const Period &period) const;

    // The class of a road number as the work rows compute it: 1 for a
    // number above 0 ("I."), 2 otherwise ("II.-III.").
    static QString roadClassName(int roadClass);

private:
    QString q(const QString &name) const;
    dataset::SqlText condition(const Period &period, const QString &centreColumn) const;
    dataset::SqlText materialsStatement(const Period &period) const;
    dataset::SqlText tripsStatement(const Period &period) const;
    QString densityRows(const QStringList &extraColumns) const;
    QString truncated(const QString &expression) const;
    dataset::SqlText densityStatement(const Period &period) const;
    bool readsBeside() const;
    static QList<DensityCount> densityCounts(QSqlQuery &query);
    QDate dateOf(const QVariant &value) const;

    dataset::Connection &connection_;
};

} // namespace reports
