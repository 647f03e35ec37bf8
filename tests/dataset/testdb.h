#pragma once

#include "dataset/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing_support {

// A throwaway database for one test: a SQLite file in a temporary folder,
// or a fresh database on the PostgreSQL server that scripts/test started
// (DENIK_PG_HOST, DENIK_PG_PORT, DENIK_PG_USER). Without a server the
// PostgreSQL cases are skipped, unless DENIK_REQUIRE_PG=1 (scripts/test and
// CI set it): then they fail.
class TestDatabase {
public:
    explicit TestDatabase(dataset::Engine engine);
    ~TestDatabase();

    // False when the engine is not reachable and not required; the test
    // should GTEST_SKIP(). Fails the test fatally when required and
    // unreachable: a SetUp that made it stops the test before its body.
    bool available() const { return available_; }
    QString skipReason() const { return skipReason_; }

    // Connection parameters of this database; every call of connect() opens
    // a new, independent connection (a second workstation).
    const dataset::ConnectionInfo &info() const { return info_; }
    std::unique_ptr<dataset::Connection> connect() const;

    // Runs statements on a setup connection (schema of the test).
    void execute(const QStringList &statements) const;

private:
    dataset::Engine engine_;
    dataset::ConnectionInfo info_;
    QTemporaryDir dir_;
    QString pgDatabase_;
    bool available_ = false;
    QString skipReason_;
};

QString engineName(dataset::Engine engine);

// Inserts one row with bound values.
void insertRow(const dataset::Connection &connection, const QString &table, const QStringList &columns,
               const QVariantList &values);
// The first column of every row a statement returns, and the first of them.
QVariantList column(const dataset::Connection &connection, const QString &sql, const QVariantList &params = {});
QVariant scalar(const dataset::Connection &connection, const QString &sql, const QVariantList &params = {});

} // namespace testing_support

// Parameterised suites run on both engines.
#define DENIK_SKIP_UNLESS_AVAILABLE(db)                                                            \
    do {                                                                                           \
        if (!(db).available())                                                                     \
            GTEST_SKIP() << (db).skipReason().toStdString();                                       \
    } while (0)
