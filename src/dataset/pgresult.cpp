/*
 * Wraps a libpq result, already fully received, as a forward-only QSqlResult so QSqlQuery can read
 * it. The constructor records the row count and each column's type number once. fetch only moves
 * the row index. data converts the text libpq returns into a QVariant of the type metaTypeOf gives
 * that column. A null result carries only the error handed in, and reads then return nothing.
 */
#include "pgresult.h"

#include "datetime.h"

#include <QDate>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>

#include <libpq-fe.h>

#include <cmath>
#include <limits>

namespace dataset {

namespace {

// The type numbers of the server's catalogue (pg_type.oid) read here.
enum PgType : unsigned int {
    Bool = 16,
    Bytea = 17,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    Oid = 26,
    Float4 = 700,
    Float8 = 701,
    Date = 1082,
    Time = 1083,
    Timestamp = 1114,
    Numeric = 1700,
};

// Maps a column's type number to the QMetaType used both for typed nulls in data and for field
// types in record. These must agree with what valueOf returns. Any type not listed is read as a
// string.
QMetaType metaTypeOf(unsigned int type)
{
    switch (type) {
    case Bool: return QMetaType::fromType<bool>();
    case Bytea: return QMetaType::fromType<QByteArray>();
    case Int8: return QMetaType::fromType<qlonglong>();
    case Int2:
    case Int4: return QMetaType::fromType<int>();
    case Oid: return QMetaType::fromType<uint>();
    case Float4:
    case Float8:
    case Numeric: return QMetaType::fromType<double>();
    case Date: return QMetaType::fromType<QDate>();
    case Time: return QMetaType::fromType<QTime>();
    case Timestamp: return QMetaType::fromType<QDateTime>();
    default: return QMetaType::fromType<QString>();
    }
}

double numberOf(QByteArrayView text)
{
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return text.toDouble();
}

// Converts one non-null value, given in the server's text format, to the same type metaTypeOf
// names for that column type.
QVariant valueOf(unsigned int type, const char *text, int length)
{
    const QByteArrayView bytes(text, length);
    switch (type) {
    // Booleans arrive as "t" or "f", so only the first byte is checked, and an empty value reads
    // as false.
    case Bool: return QVariant(length > 0 && text[0] == 't');
    case Int8: return QVariant(bytes.toLongLong());
    case Int2:
    case Int4: return QVariant(bytes.toInt());
    case Oid: return QVariant(bytes.toUInt());
    case Float4:
    case Float8:
    case Numeric: return QVariant(numberOf(bytes));
    case Date: return QVariant(QDate::fromString(QLatin1String(text, length), Qt::ISODate));
    case Time: return QVariant(QTime::fromString(QLatin1String(text, length), Qt::ISODate));
    case Timestamp: {
        const std::optional<QDateTime> stored = DateTime::fromStorage(QString::fromLatin1(text, length));
        // A timestamp that DateTime::fromStorage cannot read becomes a null QDateTime rather than
        // an invalid one.
        return stored ? QVariant(*stored) : QVariant(QMetaType::fromType<QDateTime>());
    }
    // The escaped text is decoded by libpq into its own buffer, which is copied into a QByteArray
    // and then freed with PQfreemem.
    case Bytea: {
        size_t size = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray data(reinterpret_cast<const char *>(raw), qsizetype(size));
        PQfreemem(raw);
        return QVariant(data);
    }
    default: return QVariant(QString::fromUtf8(text, length));
    }
}

} // namespace

void PgResult::Clear::operator()(pg_result *result) const
{
    PQclear(result);
}

PgResult::PgResult(const QSqlDriver *driver, pg_result *result, const QString &query, const QSqlError &error)
    : QSqlResult(driver), result_(result)
{
    QSqlResult::setQuery(query);
    setForwardOnly(true);
    if (!result_) {
        setLastError(error);
        setActive(false);
        return;
    }
    rows_ = PQntuples(result_.get());
    const int columns = PQnfields(result_.get());
    types_.reserve(columns);
    for (int c = 0; c < columns; ++c)
        types_ << PQftype(result_.get(), c);
    // Only a result that returns rows and has columns counts as a select. An INSERT or UPDATE with
    // RETURNING also qualifies. size() reports -1 for anything else.
    setSelect(PQresultStatus(result_.get()) == PGRES_TUPLES_OK && columns > 0);
    setActive(true);
    setAt(QSql::BeforeFirstRow);
}

PgResult::~PgResult() = default;

QSqlError PgResult::errorOf(const QString &message, const QString &sqlState)
{
    QString text = message;
    // For example, message "x" with state "23505" gives the text "x(23505)".
    if (!sqlState.isEmpty())
        text += QStringLiteral("(%1)").arg(sqlState);
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"), text, QSqlError::StatementError, sqlState);
}

bool PgResult::onValue(int column) const
{
    return result_ && column >= 0 && column < types_.size() && at() >= 0 && at() < rows_;
}

QVariant PgResult::data(int column)
{
    if (!onValue(column))
        return {};
    const unsigned int type = types_[column];
    // A null keeps its column's type, so callers can still tell a null date from a null number.
    if (PQgetisnull(result_.get(), at(), column))
        return QVariant(metaTypeOf(type));
    return valueOf(type, PQgetvalue(result_.get(), at(), column), PQgetlength(result_.get(), at(), column));
}

bool PgResult::isNull(int column)
{
    if (!onValue(column))
        return true;
    return PQgetisnull(result_.get(), at(), column);
}

bool PgResult::reset(const QString &)
{
    return false; // a result of one run; the connection runs the next
}

bool PgResult::fetch(int row)
{
    // An index out of range parks the position before the first row or after the last, as
    // QSqlResult expects, and reports no row.
    if (row < 0 || row >= rows_) {
        setAt(row < 0 ? int(QSql::BeforeFirstRow) : int(QSql::AfterLastRow));
        return false;
    }
    setAt(row);
    return true;
}

bool PgResult::fetchFirst()
{
    return fetch(0);
}

bool PgResult::fetchLast()
{
    return fetch(rows_ - 1);
}

int PgResult::size()
{
    return result_ && isSelect() ? rows_ : -1;
}

int PgResult::numRowsAffected()
{
    if (!result_)
        return -1;
    const char *count = PQcmdTuples(result_.get());
    // PQcmdTuples gives an empty string for commands with no row count, and that case is reported
    // as -1.
    return count && *count ? QByteArrayView(count).toInt() : -1;
}

QSqlRecord PgResult::record() const
{
    QSqlRecord record;
    if (!result_)
        return record;
    for (int c = 0; c < types_.size(); ++c)
        record.append(QSqlField(QString::fromUtf8(PQfname(result_.get(), c)), metaTypeOf(types_[c])));
    return record;
}

} // namespace dataset
