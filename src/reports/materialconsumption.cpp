/*
 * Builds and runs the SQL behind the consumption dashboard: material sums per day, centre and road
 * class, trips per day and centre, and counts of work rows per material and whole density. Each
 * statement built for a period uses the same date and optional centre condition. When readsBeside
 * allows it, totals runs the density and trip statements on a second connection in another thread
 * while it reads the material sums; otherwise it runs them one after another on the same
 * connection. outliers reuses the density subquery to list the rows outside a band.
 */
#include "materialconsumption.h"

#include "dataset/connection.h"
#include "dataset/datetime.h"

#include <QSqlQuery>

#include <future>
#include <tuple>

namespace reports {

using dataset::SqlText;
using namespace Qt::Literals::StringLiterals;

namespace {

// Grams of one quantity: litres of brine or CaCl2 ("2", "7") count 220 g
// each, anything else is in tonnes; as the diary computes its g/m2.
QString gramsOf(const QString &quantity, const QString &material)
{
    // The material code is compared as text; 0.6 of any other material gives 600000 g.
    return u"CASE WHEN %2 IN ('2', '7') THEN %1 * 220 ELSE %1 * 1000000 END"_s.arg(quantity, material);
}

} // namespace

// Column names in the order of the material codes; materialsStatement sums them in this order, and
// totals reads the sums back from result column 4 + m.
const std::array<QString, MaterialConsumption::MaterialCount> &MaterialConsumption::materialColumns()
{
    static const std::array<QString, MaterialCount> columns{u"Sul"_s, u"Solanka"_s, u"Struska"_s, u"Skvara"_s,
                                                             u"Drt"_s, u"Pisek"_s,   u"CaCl2"_s};
    return columns;
}

// Display names, kept index for index with materialColumns.
const std::array<QString, MaterialConsumption::MaterialCount> &MaterialConsumption::materialNames()
{
    static const std::array<QString, MaterialCount> names{u"Sůl"_s,  u"Solanka"_s, u"Struska"_s, u"Škvára"_s,
                                                           u"Drť"_s, u"Písek"_s,   u"CaCl2"_s};
    return names;
}

QString MaterialConsumption::roadClassName(int roadClass)
{
    // Road class 1 is 'I.'; every other value, 0 included, is 'II.-III.'.
    return roadClass == 1 ? u"I."_s : u"II.-III."_s;
}

MaterialConsumption::MaterialConsumption(dataset::Connection &connection) : connection_(connection) {}

QString MaterialConsumption::q(const QString &name) const
{
    return connection_.dialect().quoteIdentifier(name);
}

// The end date is made exclusive by binding the start of the day after period.to, so rows at any
// time on that last day still count. An empty centre means all centres.
SqlText MaterialConsumption::condition(const Period &period, const QString &centreColumn) const
{
    const dataset::SqlDialect &dialect = connection_.dialect();
    SqlText where;
    where.append(u" WHERE "_s + q(u"Vyjezdy.Datum"_s) + u" >= "_s)
        .bind(dialect.toParam(dataset::DateTime::fromDate(period.from)))
        .append(u" AND "_s + q(u"Vyjezdy.Datum"_s) + u" < "_s)
        .bind(dialect.toParam(dataset::DateTime::fromDate(period.to.addDays(1))));
    if (!period.centre.isEmpty())
        where.append(u" AND "_s + q(centreColumn) + u" = "_s).bind(period.centre);
    return where;
}

// The result columns are day, centre, road class and row count, then one sum per material column;
// totals reads them by these positions.
SqlText MaterialConsumption::materialsStatement(const Period &period) const
{
    QString sums;
    for (const QString &column : materialColumns())
        sums += u", SUM("_s + q(u"Vykony."_s + column) + u")"_s;
    const QString keys = q(u"Vyjezdy.Datum"_s) + u", "_s + q(u"Vykony.DS"_s) + u", "_s + q(u"Vykony.TridaC"_s);
    SqlText sql;
    sql.append(u"SELECT "_s + keys + u", COUNT(*)"_s + sums + u" FROM "_s + q(u"Vykony"_s) + u" JOIN "_s
               + q(u"Vyjezdy"_s) + u" ON "_s + q(u"Vyjezdy.ID"_s) + u" = "_s + q(u"Vykony.IDV"_s))
        .append(condition(period, u"Vykony.DS"_s))
        .append(u" GROUP BY "_s + keys);
    return sql;
}

// The result columns are day, centre and trip count; rows are grouped by the centre column of the
// trips themselves, not of the work rows.
SqlText MaterialConsumption::tripsStatement(const Period &period) const
{
    const QString keys = q(u"Vyjezdy.Datum"_s) + u", "_s + q(u"Vyjezdy.DS"_s);
    SqlText sql;
    sql.append(u"SELECT "_s + keys + u", COUNT(*) FROM "_s + q(u"Vyjezdy"_s))
        .append(condition(period, u"Vyjezdy.DS"_s))
        .append(u" GROUP BY "_s + keys);
    return sql;
}

QString MaterialConsumption::truncated(const QString &expression) const
{
    // Each engine gets a cast that cuts toward zero; SQL Server reaches the statement after the
    // switch, where ROUND with a nonzero third argument truncates.
    switch (connection_.engine()) {
    case dataset::Engine::SQLite: return u"CAST(%1 AS INTEGER)"_s.arg(expression);
    case dataset::Engine::PostgreSQL: return u"CAST(trunc(%1) AS BIGINT)"_s.arg(expression);
    case dataset::Engine::SqlServer: break;
    }
    return u"CAST(ROUND(%1, 0, 1) AS BIGINT)"_s.arg(expression);
}

// The work rows with their density: the row's grams of both materials over
// the area spread, (km + PoPl) x 1000 x the circuit's width, cut to whole
// g/m2 as the diary shows it. Rows with nothing spread, no distance or no
// width have no density (null).
QString MaterialConsumption::densityRows(const QStringList &extraColumns) const
{
    const QString km = q(u"Vykony.km"_s), poPl = q(u"Vykony.PoPl"_s), width = q(u"Okruhy.Sirka"_s);
    const QString tuny = q(u"Vykony.Tuny"_s), tuny2 = q(u"Vykony.Tuny2"_s);
    const QString grams = u"("_s + gramsOf(tuny, q(u"Vykony.Mat"_s)) + u" + "_s
                          + gramsOf(tuny2, q(u"Vykony.Mat2"_s)) + u")"_s;
    // For example, 0.6 t of salt over 3 km with no PoPl on a circuit of width 10 gives 600000 /
    // 30000 = 20 g/m².
    const QString area = u"((%1 + %2) * 1000 * %3)"_s.arg(km, poPl, width);
    // A whole rate must not lose one to a quotient a hair below it.
    const QString rate = truncated(grams + u" / "_s + area + u" * 1.000000001 + 0.000000001"_s);
    // Every operand must be present and the width, the distance and the grams must be positive, so
    // a zero divisor never reaches the division.
    const QString density = u"CASE WHEN %1 IS NOT NULL AND %2 IS NOT NULL AND %3 IS NOT NULL AND %4 IS NOT NULL "
                            "AND %5 > 0 AND %1 + %2 > 0 AND %6 > 0 THEN %7 END"_s
                                .arg(km, poPl, tuny, tuny2, width, grams, rate);
    // m is only the code of the first material, while g uses the grams of both; extraColumns are
    // appended as given, so callers add their own aliases.
    QString columns = q(u"Vykony.Mat"_s) + u" AS m, "_s + density + u" AS g"_s;
    for (const QString &extra : extraColumns)
        columns += u", "_s + extra;
    // The LEFT JOIN keeps trips without a matching circuit; their width is null, so their density
    // is null too.
    return u"SELECT "_s + columns + u" FROM "_s + q(u"Vykony"_s) + u" JOIN "_s + q(u"Vyjezdy"_s) + u" ON "_s
           + q(u"Vyjezdy.ID"_s) + u" = "_s + q(u"Vykony.IDV"_s) + u" LEFT JOIN "_s + q(u"Okruhy"_s) + u" ON "_s
           + q(u"Okruhy.Okruh"_s) + u" = "_s + q(u"Vyjezdy.Okruh"_s);
}

SqlText MaterialConsumption::densityStatement(const Period &period) const
{
    SqlText sql;
    // The period condition goes inside the subquery, where the Vyjezdy and Vykony names are in
    // scope; outside it, only m and g exist.
    sql.append(u"SELECT m, g, COUNT(*) FROM ("_s + densityRows({}))
        .append(condition(period, u"Vykony.DS"_s))
        .append(u") rates WHERE g IS NOT NULL GROUP BY m, g ORDER BY m, g"_s);
    return sql;
}

QList<SqlText> MaterialConsumption::statements(const Period &period) const
{
    // The order is material sums, then trips, then density.
    return {materialsStatement(period), tripsStatement(period), densityStatement(period)};
}

QDate MaterialConsumption::dateOf(const QVariant &value) const
{
    // The day may come back as a QDateTime, a QDate or stored text; text that cannot be parsed
    // gives an invalid QDate.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    const auto parsed = dataset::DateTime::fromStorage(value.toString());
    return parsed ? parsed->date() : QDate();
}

std::optional<std::pair<QDate, QDate>> MaterialConsumption::tripDays() const
{
    QSqlQuery span = connection_.exec(u"SELECT MIN(%1), MAX(%1) FROM %2"_s.arg(q(u"Datum"_s), q(u"Vyjezdy"_s)));
    // When there are no trips, MIN is null, so no span is returned.
    if (!span.next() || span.value(0).isNull())
        return std::nullopt;
    return std::pair{dateOf(span.value(0)), dateOf(span.value(1))};
}

// Another connection, in another thread, reads what this one reads: not an
// in-memory SQLite database (each connection has its own), not inside a
// transaction (its writes are this connection's alone until it commits).
bool MaterialConsumption::readsBeside() const
{
    if (connection_.transactionDepth() > 0)
        return false;
    const dataset::ConnectionInfo &info = connection_.info();
    if (info.engine != dataset::Engine::SQLite)
        return true;
    // A file database can be shared between connections; an empty name or a memory name cannot.
    return !info.dataSource.isEmpty() && !info.dataSource.startsWith(u":memory:"_s)
           && !info.dataSource.contains(u"mode=memory"_s);
}

QList<MaterialConsumption::DensityCount> MaterialConsumption::densityCounts(QSqlQuery &query)
{
    QList<DensityCount> out;
    while (query.next()) {
        bool isCode = false;
        // The code is read as trimmed text, so '3 ' counts as 3; codes that are not numeric or lie
        // outside 1..MaterialCount are dropped.
        const int material = query.value(0).toString().trimmed().toInt(&isCode);
        if (isCode && material >= 1 && material <= MaterialCount)
            out.append({material, query.value(1).toLongLong(), query.value(2).toLongLong()});
    }
    return out;
}

MaterialConsumption::Totals MaterialConsumption::totals(const Period &period, const std::function<void(int)> &step) const
{
    // step is optional; it receives 1 after the sums, 2 after the other pass and 3 after merging.
    const auto done = [&step](int statement) {
        if (step)
            step(statement);
    };
    // The density is a second pass over the period's work rows: it runs, and
    // the trips after it, on a connection of their own beside the material
    // sums, the two passes at once.
    struct Beside {
        QList<DensityCount> density;
        QList<std::tuple<QVariant, QString, qint64>> trips; // day, centre, trips
    };
    // Both statements are made here: the other thread touches nothing but
    // its own connection.
    const dataset::SqlText densitySql = densityStatement(period);
    const dataset::SqlText tripsSql = tripsStatement(period);
    // Captures the statements by reference. The future is collected in this method, and a
    // std::async future also waits in its destructor, so the statements outlive the thread even if
    // reading the sums throws.
    const auto readBeside = [&densitySql, &tripsSql](const dataset::Connection &connection) {
        Beside beside;
        QSqlQuery density = connection.exec(densitySql);
        beside.density = densityCounts(density);
        QSqlQuery trips = connection.exec(tripsSql);
        while (trips.next())
            beside.trips.append({trips.value(0), trips.value(1).toString(), trips.value(2).toLongLong()});
        return beside;
    };
    std::future<Beside> besideRead;
    if (readsBeside())
        besideRead = std::async(std::launch::async, [info = connection_.info(), &readBeside] {
            dataset::Connection own(info);
            own.open();
            return readBeside(own);
        });
    Totals out;
    QMap<QDate, Day> days;
    QMap<std::pair<QString, int>, CentreClass> centreClasses;
    QSqlQuery materials = connection_.exec(materialsStatement(period));
    while (materials.next()) {
        const QDate date = dateOf(materials.value(0));
        const QString centre = materials.value(1).toString();
        const int roadClass = materials.value(2).toInt();
        // Several groups share a day, one per centre and road class, so their amounts add up in
        // the map; QMap keeps days and centre classes sorted for the values() calls below.
        Day &day = days[date];
        day.date = date;
        CentreClass &cc = centreClasses[{centre, roadClass}];
        cc.centre = centre;
        cc.roadClass = roadClass;
        const qint64 rows = materials.value(3).toLongLong();
        day.workRows += rows;
        cc.workRows += rows;
        for (int m = 0; m < MaterialCount; ++m) {
            const double amount = materials.value(4 + m).toDouble();
            day.amounts[m] += amount;
            cc.amounts[m] += amount;
        }
    }
    done(1);
    // get waits for the other thread and rethrows any exception it raised; without a thread, both
    // statements run here, after the sums.
    const Beside beside = besideRead.valid() ? besideRead.get() : readBeside(connection_);
    done(2);
    // A day that had trips but no work rows is added here with zero amounts.
    for (const auto &[value, centre, trips] : beside.trips) {
        const QDate date = dateOf(value);
        Day &day = days[date];
        day.date = date;
        day.trips += trips;
        out.tripsPerCentre[centre] += trips;
    }
    out.density = beside.density;
    done(3);
    out.days = days.values();
    out.centreClasses = centreClasses.values();
    return out;
}

QList<MaterialConsumption::OutlierRow> MaterialConsumption::outliers(const Period &period, int material,
                                                                   std::optional<double> from,
                                                                   std::optional<double> to, int limit) const
{
    QList<OutlierRow> out;
    // Without a bound, nothing can lie outside the band.
    if (!from && !to)
        return out;
    const QStringList extra{q(u"Vyjezdy.DS"_s) + u" AS ds"_s, q(u"Vyjezdy.Zaznam"_s) + u" AS zaznam"_s,
                            q(u"Vyjezdy.Datum"_s) + u" AS datum"_s, q(u"Vyjezdy.SPZ"_s) + u" AS spz"_s,
                            q(u"Vykony.cSilnice"_s) + u" AS silnice"_s, q(u"Vykony.ID"_s) + u" AS id"_s};
    SqlText sql;
    // The material is bound as its decimal text and compared with m.
    sql.append(u"SELECT ds, zaznam, datum, spz, silnice, g, id FROM ("_s + densityRows(extra))
        .append(condition(period, u"Vykony.DS"_s))
        .append(u") rates WHERE g IS NOT NULL AND m = "_s)
        .bind(QString::number(material));
    sql.append(u" AND ("_s);
    // The edges belong to the band, so only strictly lower or strictly higher densities are
    // listed; the bounds are cast so that they compare as numbers.
    if (from)
        sql.append(u"g < CAST("_s).bind(*from).append(u" AS NUMERIC)"_s);
    if (from && to)
        sql.append(u" OR "_s);
    if (to)
        sql.append(u"g > CAST("_s).bind(*to).append(u" AS NUMERIC)"_s);
    // Sorted so that the limit keeps the earliest rows; firstRowsClause adds the engine's own row
    // limit.
    sql.append(u") ORDER BY datum, ds, zaznam, id"_s + connection_.dialect().firstRowsClause(limit));
    QSqlQuery rows = connection_.exec(sql);
    // Values are read in the SELECT order ds, zaznam, datum, spz, silnice, g, id.
    while (rows.next())
        out.append({rows.value(0).toString(), rows.value(1).toLongLong(), dateOf(rows.value(2)),
                    rows.value(3).toString(), rows.value(4).toString(), rows.value(5).toLongLong(),
                    rows.value(6).toLongLong()});
    return out;
}

} // namespace reports
