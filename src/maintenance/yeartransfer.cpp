/*
 * Copies code lists and user accounts from the previous season's database into the current one.
 * connect() opens the previous connection from a data-link file and keeps it only when its PASS
 * table has rows; both copy methods refuse to run without it. copiedColumns() picks the current
 * columns to fill and checks that the previous table has them. refill() selects those columns
 * there, converts each value to the current column's type and replaces the current rows in one
 * transaction.
 */
#include "yeartransfer.h"

#include "dataset/datalink.h"
#include "dataset/datetime.h"
#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>

namespace maintenance {

namespace {

QString quoted(const dataset::Connection &connection, const QString &name)
{
    return connection.dialect().quoteIdentifier(name);
}

// The columns of a table as the engine lists them, in their order.
QStringList columnsOf(const dataset::Connection &connection, const QString &table)
{
    // WHERE 1 = 0 returns no rows, only the record that carries the column names.
    QSqlQuery q = connection.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quoted(connection, table)));
    const QSqlRecord record = q.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QStringList generatedOf(const dataset::Connection &connection, const QString &table)
{
    QStringList names;
    // Lower-cased so copiedColumns() can compare them with its own lower-cased names.
    QSqlQuery q = connection.exec(connection.dialect().generatedColumns(table));
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

// The types of the given columns of the current table, as its driver reports them.
QList<QMetaType> columnTypes(const dataset::Connection &connection, const QString &table, const QStringList &columns)
{
    QSqlQuery q = connection.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quoted(connection, table)));
    const QSqlRecord record = q.record();
    QList<QMetaType> types;
    for (const QString &column : columns)
        types << record.field(record.indexOf(column)).metaType();
    return types;
}

// A value of the previous season's engine in the form the current column
// takes: SQLite hands Booleans over as numbers and date-times as text.
QVariant converted(const QVariant &value, QMetaType type)
{
    if (value.isNull())
        return value;
    // A stored 1 becomes true. A date text that dataset::DateTime cannot read becomes an invalid
    // QDateTime rather than an error.
    if (type.id() == QMetaType::Bool)
        return value.toBool();
    if ((type.id() == QMetaType::QDateTime || type.id() == QMetaType::QDate) && value.typeId() == QMetaType::QString)
        return dataset::DateTime::fromStorage(value.toString()).value_or(QDateTime());
    return value;
}

} // namespace

const QList<YearTransfer::Table> &YearTransfer::tables()
{
    // copyTables() matches the names it is given against name, not caption.
    static const QList<Table> list{
        {QStringLiteral("OS"), QStringLiteral("OS")},
        {QStringLiteral("DS"), QStringLiteral("DS")},
        {QStringLiteral("Vlastníci"), QStringLiteral("CV")},
        {QStringLiteral("Vozidla"), QStringLiteral("Ciselnik")},
        {QStringLiteral("Pracovníci"), QStringLiteral("Mzdykmen")},
        {QStringLiteral("Oblasti"), QStringLiteral("Oblast")},
        {QStringLiteral("Okruhy"), QStringLiteral("Okruhy")},
        {QStringLiteral("Silnice"), QStringLiteral("cSilnic")},
        {QStringLiteral("Odběratelé"), QStringLiteral("Odber")},
        {QStringLiteral("Sklady"), QStringLiteral("MNakl")},
        {QStringLiteral("Internet"), QStringLiteral("Internet")},
        {QStringLiteral("Průběh"), QStringLiteral("CPrubeh")},
        {QStringLiteral("čas pohotovostí"), QStringLiteral("CPohot")},
    };
    return list;
}

YearTransfer::YearTransfer(datastore::SQLDM1 &dm, datastore::OperatorInterface &op) : dm_(dm), op_(op) {}

YearTransfer::~YearTransfer() = default;

QString YearTransfer::connectionString() const
{
    return QStringLiteral("FILE NAME=") + dataLinkFile_;
}

QString YearTransfer::previousDatabaseName() const
{
    const dataset::ConnectionInfo &info = previous_->info();
    if (info.engine == dataset::Engine::SQLite)
        return QFileInfo(info.dataSource).fileName();
    return info.database;
}

bool YearTransfer::connect(const QString &dataLinkFile)
{
    datastore::BusyScope busy(op_);
    // The old connection is dropped and the failure status set before trying, so an exception
    // while reading the file or opening leaves the transfer unconnected with that status.
    previous_.reset();
    dataLinkFile_ = dataLinkFile;
    status_ = QStringLiteral(" Nelze připojit !!!");
    auto connection = std::make_unique<dataset::Connection>(dataset::DataLink::readFile(dataLinkFile));
    connection->open();
    QSqlQuery q = connection->exec(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(*connection, QStringLiteral("PASS"))));
    // An empty PASS table, or a count that cannot be read, counts as a failed login.
    if (!q.next() || q.value(0).toLongLong() == 0) {
        op_.message(invalidLoginMessage());
        return false;
    }
    previous_ = std::move(connection);
    status_ = QStringLiteral(" Připojeno k DB = ") + previousDatabaseName() + QStringLiteral(" !!!");
    return true;
}

QStringList YearTransfer::copiedColumns(const QString &table, const QStringList &skipped) const
{
    const dataset::Connection &current = dm_.connection();
    QStringList columns = columnsOf(current, table);
    if (!columns.isEmpty())
        columns.removeLast();
    const QStringList generated = generatedOf(current, table);
    QStringList previousColumns;
    for (const QString &name : columnsOf(*previous_, table))
        previousColumns << name.toLower();
    QStringList copied;
    for (const QString &column : columns) {
        const QString lower = column.toLower();
        // OblastDsp is always left out, and Oblast is left out everywhere except in the Oblast
        // table. Like generated and skipped columns, these columns are not inserted.
        const bool regional = lower == QLatin1String("oblastdsp")
                              || (lower == QLatin1String("oblast") && table.compare(QLatin1String("Oblast"), Qt::CaseInsensitive) != 0);
        if (regional || generated.contains(lower) || skipped.contains(lower))
            continue;
        // Compared in lower case, so a difference in case alone still matches. A missing column
        // stops the table before anything is deleted.
        if (!previousColumns.contains(lower))
            throw dataset::Error(QStringLiteral("V tabulce %1 databáze minulého období chybí sloupec %2.").arg(table, column));
        copied << column;
    }
    return copied;
}

void YearTransfer::refill(const QString &table, const QStringList &columns, const QString &deleteWhere,
                          const QVariantList &deleteParams, const QString &skipUser)
{
    dataset::Connection &current = dm_.connection();
    QStringList selected;
    for (const QString &column : columns)
        selected << quoted(*previous_, column);
    // Columns are selected in the order of columns, so value i of a row belongs to column i of the
    // insert and of types.
    QSqlQuery rows = previous_->exec(
        QStringLiteral("SELECT %1 FROM %2").arg(selected.join(QStringLiteral(", ")), quoted(*previous_, table)));
    const QString insert = current.dialect().insert(table, columns);
    const QList<QMetaType> types = columnTypes(current, table, columns);
    // This is an exact, case-sensitive match, which is why copyUsers() lowers that column's name.
    // A result of -1 turns the user filter off.
    const int userColumn = int(columns.indexOf(QStringLiteral("userr")));

    dataset::Transaction transaction(current);
    // The delete and every insert share the transaction; nothing in the table changes unless
    // commit is reached.
    current.exec(QStringLiteral("DELETE FROM %1%2").arg(quoted(current, table), deleteWhere), deleteParams);
    while (rows.next()) {
        // In PASS the current Admin row survives the delete, so the previous season's Admin row is
        // skipped here instead of being inserted beside it.
        if (!skipUser.isEmpty() && userColumn >= 0 && rows.value(userColumn).toString() == skipUser)
            continue;
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << current.dialect().toParam(converted(rows.value(i), types.at(i)));
        current.exec(insert, values);
    }
    transaction.commit();
}

void YearTransfer::copyTables(const QStringList &names)
{
    if (!previous_)
        throw dataset::Error(QStringLiteral("Nejprve vyberte databázi minulého období."));
    datastore::BusyScope busy(op_);
    // Walks tables() rather than names, so the copy order is fixed whatever order the names come
    // in. Names are matched ignoring case, and unknown names are ignored.
    for (const Table &table : tables()) {
        if (!names.contains(table.name, Qt::CaseInsensitive))
            continue;
        op_.message(table.name);
        refill(table.name, copiedColumns(table.name, {QStringLiteral("id")}), {}, {}, {});
        op_.beep();
    }
    // A final beep, so any copied table ends the run with two beeps in a row.
    op_.beep();
}

void YearTransfer::copyUsers()
{
    if (!previous_)
        throw dataset::Error(QStringLiteral("Nejprve vyberte databázi minulého období."));
    datastore::BusyScope busy(op_);
    const QString admin = QStringLiteral("Admin");
    const QString table = QStringLiteral("PASS");
    QStringList columns = copiedColumns(table, {QStringLiteral("id"), QStringLiteral("sid")});
    for (QString &column : columns)
        if (column.compare(QLatin1String("userr"), Qt::CaseInsensitive) == 0)
            column = QStringLiteral("userr");
    refill(table, columns, QStringLiteral(" WHERE %1 <> ?").arg(quoted(dm_.connection(), QStringLiteral("userr"))),
           {admin}, admin);
    // Closed and reopened so the data module's PASS table shows the replaced accounts.
    dm_.PASSTable->close();
    dm_.PASSTable->open();
    op_.beep();
}

} // namespace maintenance
