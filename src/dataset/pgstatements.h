#pragma once

#include "sqldialect.h"

#include <QByteArray>
#include <QHash>
#include <QSqlQuery>
#include <QString>

struct pg_conn;
class QSqlDriver;

namespace dataset {

// The statements a PostgreSQL connection keeps prepared by the protocol
// itself: each is parsed and planned by the server once, and every run
// sends only its values, apart from its text (no EXECUTE statement with the
// values written into it for the server to parse again), and gets its rows
// back read whole (PgResult).
class PgStatements {
public:
    // Runs `statement` on `connection` (idle: no command of the driver's
    // still in progress). `query` gets the rows or the error; false when
    // the statement failed. `prepared` counts a statement prepared anew.
    bool run(pg_conn *connection, const QSqlDriver *driver, const SqlText &statement, QSqlQuery &query,
             quint64 &prepared);
    // Whether `sql` is one of the kept statements.
    bool holds(const QString &sql) const { return names_.contains(sql); }
    // The connection closed: its statements with it.
    void forget() { names_.clear(); }

    // The text with the positional markers ("?") numbered as the server
    // reads them ("$1", "$2", ...), markers inside quoted texts and names
    // left as they are; `count` gets the number of markers.
    static QByteArray numberedMarkers(const QString &sql, int &count);
    // A bound value as the text (or, for binary data, the bytes) the
    // server reads for it; `binary` tells which.
    static QByteArray valueText(const QVariant &value, bool &binary);

private:
    QHash<QString, QByteArray> names_;
    quint64 made_ = 0;
};

} // namespace dataset
