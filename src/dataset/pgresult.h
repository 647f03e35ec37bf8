#pragma once

#include <QSqlResult>
#include <QString>
#include <QVector>

#include <memory>

struct pg_result;

namespace dataset {

// A PostgreSQL result read whole by the client library, or the error that
// took its place, handed to the data layer as the result behind a QSqlQuery.
// Values come in the types the rest of the layer reads (numbers, texts,
// dates; a timestamp as the naive date-time it stores), without the text
// round trip of the driver.
class PgResult final : public QSqlResult {
public:
    // Takes `result` over (null: `error` tells what failed).
    PgResult(const QSqlDriver *driver, pg_result *result, const QString &query, const QSqlError &error);
    ~PgResult() override;

    // The error of a failed statement as Qt's PostgreSQL driver words it:
    // the server's message with its SQLSTATE after it, the SQLSTATE as the
    // native code.
    static QSqlError errorOf(const QString &message, const QString &sqlState);

protected:
    QVariant data(int column) override;
    bool isNull(int column) override;
    bool reset(const QString &query) override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;

private:
    // Whether `column` of the current row is there to read.
    bool onValue(int column) const;

    struct Clear {
        void operator()(pg_result *result) const;
    };
    std::unique_ptr<pg_result, Clear> result_;
    int rows_ = 0;
    QVector<unsigned int> types_;
};

} // namespace dataset
