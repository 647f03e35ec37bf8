/*
 * Runs SQL statements that use "?" markers over a libpq connection as server-side prepared
 * statements. Each distinct SQL text is prepared once, up to Kept names. Later runs of the same
 * text reuse the stored name and send only the values. Each outcome, success or failure, is handed
 * back as a PgResult inside the caller's QSqlQuery.
 */
#include "pgstatements.h"

#include "datetime.h"
#include "pgresult.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QVarLengthArray>

#include <libpq-fe.h>

#include <cmath>

namespace dataset {

namespace {

// A bounded set: a statement built from a filter the user typed is seldom
// repeated; past the bound the statements run unnamed.
constexpr int Kept = 200;

// The failure a result (or, without one, the connection) tells.
QSqlError failureOf(PGconn *connection, PGresult *result)
{
    // The SQLSTATE comes only from a result. Without a result, the connection's error message is
    // used and the state is left empty.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *message = result && *PQresultErrorMessage(result) ? PQresultErrorMessage(result)
                                                                   : PQerrorMessage(connection);
    return PgResult::errorOf(QString::fromUtf8(message), QString::fromLatin1(state ? state : ""));
}

bool succeeded(PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

} // namespace

// Rewrites each "?" outside quotes as $1, $2 and so on, in order, and returns the count found. For
// example, "a = ? AND b = '?'" becomes "a = $1 AND b = '?'" with count 1.
QByteArray PgStatements::numberedMarkers(const QString &sql, int &count)
{
    QString out;
    out.reserve(sql.size() + 64);
    count = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote closes and opens again
            out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++count);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

// Every value is sent in text format except byte arrays. Those are flagged binary and sent raw, so
// they need no escaping.
QByteArray PgStatements::valueText(const QVariant &value, bool &binary)
{
    binary = false;
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong: return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QByteArray::number(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return QByteArrayLiteral("NaN");
        if (std::isinf(number))
            return number > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        // The shortest representation that reads back to the same double, so no digits are lost.
        return QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime: return DateTime::toStorage(value.toDateTime()).toLatin1();
    case QMetaType::QByteArray: binary = true; return value.toByteArray();
    default: return value.toString().toUtf8();
    }
}

bool PgStatements::run(PGconn *connection, const QSqlDriver *driver, const SqlText &statement, QSqlQuery &query,
                       quint64 &prepared)
{
    const auto fail = [&](const QSqlError &error) {
        query = QSqlQuery(new PgResult(driver, nullptr, statement.sql, error));
        return false;
    };
    const auto failWith = [&](PGresult *result) {
        const QSqlError error = failureOf(connection, result);
        PQclear(result);
        return fail(error);
    };
    const int count = int(statement.params.size());
    // Statements are cached by their full SQL text. An empty name means that text has not been
    // prepared on this connection.
    QByteArray name = names_.value(statement.sql);
    if (name.isEmpty()) {
        int markers = 0;
        const QByteArray text = numberedMarkers(statement.sql, markers);
        // A mismatch is refused before anything reaches the server.
        if (markers != count)
            return fail(PgResult::errorOf(
                QStringLiteral("příkaz má %1 míst pro hodnoty, hodnot je %2").arg(markers).arg(count), {}));
        // Past the bound the statement goes unnamed, good for this run alone.
        if (names_.size() < Kept)
            name = "denik_" + QByteArray::number(++made_);
        // This counts every prepare sent to the server, including ones that then fail.
        ++prepared;
        PGresult *done = PQprepare(connection, name.constData(), text.constData(), count, nullptr);
        if (!done || !succeeded(done))
            return failWith(done);
        PQclear(done);
        // An unnamed statement is not cached, so the same text is prepared again on its next run.
        if (!name.isEmpty())
            names_.insert(statement.sql, name);
    }
    // Each array holds one entry per value. texts must outlive PQexecPrepared, because values
    // points into its buffers. A null value gets a null pointer, which libpq sends as SQL NULL.
    QVarLengthArray<QByteArray, 48> texts(count);
    QVarLengthArray<const char *, 48> values(count);
    QVarLengthArray<int, 48> lengths(count);
    QVarLengthArray<int, 48> formats(count);
    for (int i = 0; i < count; ++i) {
        const QVariant &value = statement.params.at(i);
        bool binary = false;
        if (!value.isNull())
            texts[i] = valueText(value, binary);
        values[i] = value.isNull() ? nullptr : texts[i].constData();
        lengths[i] = int(texts[i].size());
        formats[i] = binary ? 1 : 0;
    }
    // The final 0 asks for every result column in text format, which is what PgResult's valueOf
    // parses.
    PGresult *result = PQexecPrepared(connection, name.constData(), count, values.constData(), lengths.constData(),
                                      formats.constData(), 0);
    if (!result || !succeeded(result)) {
        // A statement the server no longer knows (its session was reset)
        // is prepared anew next time.
        if (result && qstrcmp(PQresultErrorField(result, PG_DIAG_SQLSTATE), "26000") == 0)
            names_.remove(statement.sql);
        return failWith(result);
    }
    // The PgResult takes ownership of the result and frees it with PQclear.
    query = QSqlQuery(new PgResult(driver, result, statement.sql, {}));
    return true;
}

} // namespace dataset
