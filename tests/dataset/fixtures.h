/*
 * Shared support for the dataset tests: one schema written with placeholders and rendered for
 * SQLite or PostgreSQL, field lists for the Sluzba and Disp tables, helpers that read back what a
 * dataset shows, and a base fixture run once per engine. EngineTest::SetUp makes a database for
 * the engine parameter, skips the test when that engine is unavailable, creates the schema and
 * then opens the connection the datasets use. A derived fixture must call it first and return when
 * ready() is false. insertRow and scalar each open a further connection, so what they write or
 * read arrives as from another workstation. DENIK_ON_BOTH_ENGINES instantiates a suite for both
 * engines, named by engineParamName.
 */
#pragma once

#include "testdb.h"

#include "dataset/dataset.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

// DDL written once with placeholders and turned into each engine's words:
// {KEY} auto-numbered primary key, {TS} date-time, {BOOL} Boolean,
// {GEN} the keyword that ends a generated column.
inline QString ddl(dataset::Engine engine, QString text)
{
    // Any engine other than SQLite gets the second spelling, which with the two engines
    // instantiated below is always the PostgreSQL text.
    const bool sqlite = engine == dataset::Engine::SQLite;
    text.replace(QStringLiteral("{KEY}"), sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                                 : QStringLiteral("SERIAL PRIMARY KEY"));
    // TIMESTAMP(3) keeps milliseconds on PostgreSQL; SQLite takes any declared type name, so it
    // needs no precision.
    text.replace(QStringLiteral("{TS}"), sqlite ? QStringLiteral("TIMESTAMP") : QStringLiteral("TIMESTAMP(3)"));
    text.replace(QStringLiteral("{BOOL}"), QStringLiteral("BOOLEAN"));
    // Each engine gets its own keyword for the generated Celkem column of Sluzba, the only column
    // here that uses {GEN}.
    text.replace(QStringLiteral("{GEN}"), sqlite ? QStringLiteral("VIRTUAL") : QStringLiteral("STORED"));
    return text;
}

// A shift table and its detail tables, small enough to read in a test.
inline QStringList diarySchema(dataset::Engine engine)
{
    QStringList out;
    // Every statement is rendered on its own and returned in order, so the index on Disp follows
    // its table; the Disp_link columns are the ones the master-detail tests link Disp by.
    for (const char *statement : {
             "CREATE TABLE Sluzba (ID {KEY}, DS VARCHAR(2) NOT NULL, Zaznam INTEGER NOT NULL, "
             "ZDne {TS}, Poznamka VARCHAR(10), Pocet INTEGER, "
             "Celkem INTEGER GENERATED ALWAYS AS (Pocet * 2) {GEN}, UNIQUE (DS, Zaznam))",
             "CREATE TABLE Disp (ID {KEY}, DS VARCHAR(2), Zaznam INTEGER, IDZ INTEGER, "
             "OsCislo VARCHAR(4), Jmeno VARCHAR(20), DISP {BOOL})",
             "CREATE INDEX Disp_link ON Disp (DS, Zaznam, IDZ)",
             "CREATE TABLE Vyjezdy (ID {KEY}, DS VARCHAR(2), Zaznam INTEGER, IDZ INTEGER, SPZ VARCHAR(10), "
             "SUS {BOOL}, CV VARCHAR(3), Od {TS})",
             "CREATE TABLE Vykony (ID {KEY}, DS VARCHAR(2), Zaznam INTEGER, IDZ INTEGER, IDV INTEGER, "
             "cSilnice INTEGER, km DECIMAL(10,3))",
             "CREATE TABLE Prubeh (ID {KEY}, DS VARCHAR(2), Zaznam INTEGER, IDZ INTEGER, IDV INTEGER, "
             "Text VARCHAR(50))",
         })
        out << ddl(engine, QString::fromUtf8(statement));
    return out;
}

inline QList<dataset::FieldDef> sluzbaFields()
{
    using dataset::FieldDef;
    // Celkem is marked computed to match the GENERATED ALWAYS column in the Sluzba DDL, whose
    // value the database derives as Pocet * 2.
    return {FieldDef::autoInc(QStringLiteral("ID")),
            FieldDef::text(QStringLiteral("DS"), 2).makeRequired(),
            FieldDef::integer(QStringLiteral("Zaznam")),
            FieldDef::dateTime(QStringLiteral("ZDne"), QStringLiteral("Začátek")),
            FieldDef::text(QStringLiteral("Poznamka"), 10),
            FieldDef::integer(QStringLiteral("Pocet")),
            FieldDef::computed(FieldDef::integer(QStringLiteral("Celkem")))};
}

inline QList<dataset::FieldDef> dispFields()
{
    using dataset::FieldDef;
    return {FieldDef::autoInc(QStringLiteral("ID")),      FieldDef::text(QStringLiteral("DS"), 2),
            FieldDef::integer(QStringLiteral("Zaznam")),  FieldDef::integer(QStringLiteral("IDZ")),
            FieldDef::text(QStringLiteral("OsCislo"), 4), FieldDef::text(QStringLiteral("Jmeno"), 20),
            FieldDef::boolean(QStringLiteral("DISP"))};
}

// The texts of one field over the rows a dataset shows, sorted.
inline QStringList sortedTexts(dataset::Dataset &ds, const QString &fieldName)
{
    QStringList out;
    // The field is looked up once by name, then read by position over the rows the dataset shows,
    // so rows hidden by a filter or by a master link are left out.
    const int field = ds.fieldIndex(fieldName);
    for (int p = 0; p < ds.recordCount(); ++p)
        out << ds.valueAt(p, field).toString();
    // Sorting makes the result independent of the dataset's order; a null value becomes an empty
    // string and sorts first, e.g. null and "2155" give {"", "2155"}.
    out.sort();
    return out;
}

// Every field of every row a dataset shows, in its order.
inline QList<QVariantList> shownRows(dataset::Dataset &ds)
{
    QList<QVariantList> rows;
    // Unlike sortedTexts this keeps the dataset's row order and every field, calculated ones
    // included, so two datasets compare equal only when they show the same rows in the same order.
    for (int r = 0; r < ds.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < ds.fieldCount(); ++f)
            row << ds.valueAt(r, f);
        rows << row;
    }
    return rows;
}

// Every test of the dataset layer runs on both engines.
class EngineTest : public ::testing::TestWithParam<dataset::Engine> {
protected:
    void SetUp() override
    {
        db_ = std::make_unique<TestDatabase>(GetParam());
        // GTEST_SKIP leaves only this SetUp, so connection_ stays null; that is what ready()
        // reports to the derived fixture.
        if (!db_->available())
            GTEST_SKIP() << db_->skipReason().toStdString();
        // Each test gets a fresh database, so the schema is created before the connection opens.
        db_->execute(diarySchema(GetParam()));
        connection_ = db_->connect();
    }

    // False when SetUp skipped or failed for want of the engine.
    bool ready() const { return connection_ != nullptr; }

    // Inserts a row with bound values on a separate connection, as another
    // workstation would.
    void insertRow(const QString &table, const QStringList &columns, const QVariantList &values) const
    {
        // A new connection on every call keeps these rows out of connection_, so a dataset sees
        // them only when it reads again.
        testing_support::insertRow(*db_->connect(), table, columns, values);
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {}) const
    {
        return testing_support::scalar(*db_->connect(), sql, params);
    }

    std::unique_ptr<dataset::Dataset> table(const QString &name, const QList<dataset::FieldDef> &fields = {})
    {
        // The dataset is named after the table with "Table" appended; an empty field list is
        // passed on unchanged.
        auto ds = std::make_unique<dataset::Dataset>(*connection_, name + QStringLiteral("Table"));
        ds->setTableName(name);
        ds->setFieldDefs(fields);
        return ds;
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<dataset::Connection> connection_;
};

// Each instance is named after its engine, so a test's full name ends with the engine it ran on.
inline std::string engineParamName(const ::testing::TestParamInfo<dataset::Engine> &info)
{
    return engineName(info.param).toStdString();
}

#define DENIK_ON_BOTH_ENGINES(Suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL), \
                             testing_support::engineParamName)

} // namespace testing_support
