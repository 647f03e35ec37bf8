#pragma once

#include "dataset/fixtures.h"
#include "scriptedoperator.h"

#include "dataset/datetime.h"
#include "datastore/clock.h"
#include "datastore/datamodule.h"
#include "datastore/schema.h"
#include "datastore/seed.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace testing_support {

// A stored date-time as the engine hands it back (storage text on SQLite).
inline QDateTime momentOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return dataset::DateTime::fromStorage(value.toString()).value_or(QDateTime());
    return dataset::DateTime::naive(value.toDateTime());
}

inline QDate dayOf(const QVariant &value)
{
    return momentOf(value).date();
}

// A time of day as the diary stores it.
inline QDateTime at(int h, int m, int s = 0)
{
    return dataset::DateTime::fromTime(QTime(h, m, s));
}

// A database with the schema and seed rows, and a data module over it with
// a scripted operator, a fixed clock and a logged-in user (level "1",
// centre "10" unless a test says otherwise). Parameterised on both engines.
class RulesTest : public ::testing::TestWithParam<dataset::Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(GetParam());
        if (!db->available())
            GTEST_SKIP() << db->skipReason().toStdString();
        setup = db->connect();
        datastore::Schema(*setup).create();
        datastore::Seed(*setup).insert(2008);
        login(QStringLiteral("Novák"), QStringLiteral("1"), QStringLiteral("10"));
    }

    bool ready() const { return setup != nullptr; }

    void login(const QString &user, const QString &level, const QString &centre)
    {
        session.LoginUser = user;
        session.LoginKod = level;
        session.LoginDS = centre;
    }

    // Creates the data module (call after the rows a test needs are in).
    datastore::SQLDM1 &module()
    {
        if (!dm) {
            dm = std::make_unique<datastore::SQLDM1>(session);
            dm->setOperator(&op);
            dm->setClock(&clock);
            dm->create(db->info());
        }
        return *dm;
    }

    // A second workstation on the same database.
    std::unique_ptr<datastore::SQLDM1> secondModule(datastore::Session &otherSession, ScriptedOperator &otherOp)
    {
        auto other = std::make_unique<datastore::SQLDM1>(otherSession);
        other->setOperator(&otherOp);
        other->setClock(&clock);
        other->create(db->info());
        return other;
    }

    // Inserts a row with bound values on the setup connection.
    void insert(const QString &table, const QStringList &columns, const QVariantList &values) const
    {
        insertRow(*setup, table, columns, values);
    }

    // A shift of a centre stored by SQL; returns its key.
    qlonglong insertShift(const QString &centre, int number, QDate day, QTime start) const
    {
        insert(QStringLiteral("Sluzba"), {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("ZDne"),
                                          QStringLiteral("OdHod")},
               {centre, number, dataset::DateTime::fromDate(day), dataset::DateTime::fromTime(start)});
        return scalar(QStringLiteral("SELECT ID FROM Sluzba WHERE DS = ? AND Zaznam = ?"), {centre, number})
            .toLongLong();
    }

    // The first column of every row of a SELECT on the setup connection.
    QVariantList column(const QString &sql, const QVariantList &params = {}) const
    {
        return testing_support::column(*setup, sql, params);
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {}) const
    {
        return testing_support::scalar(*setup, sql, params);
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<dataset::Connection> setup;
    datastore::Session session;
    ScriptedOperator op;
    datastore::FixedClock clock{dataset::DateTime::make(QDate(2008, 12, 15), QTime(10, 30))};
    std::unique_ptr<datastore::SQLDM1> dm;
};

} // namespace testing_support
