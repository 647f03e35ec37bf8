/*
 * Checks the statements SqlWriter builds to write one row. The tests look at which columns an
 * INSERT names, what an UPDATE sets and which values it checks, what a DELETE matches, and the
 * messages of a refused write. Each writer comes from writerFor over shiftFields, with its key
 * columns given by position, and every row is a list of values in field order. stored is the row
 * as it was read, and each test changes a copy of it. The SQL texts are compared exactly for each
 * dialect, and the values are compared through the params list.
 */
#include "dataset/sqlwriter.h"

#include <gtest/gtest.h>

#include <QDateTime>

using dataset::Engine;
using dataset::FieldDef;
using dataset::FieldType;
using dataset::SqlDialect;
using dataset::SqlText;
using dataset::SqlWriter;
using dataset::WriteFailure;
using namespace Qt::Literals::StringLiterals;

namespace {

// A shift-like table: a generated key, stored columns, a column the database
// computes and one the program calculates; neither of the last two is written.
const QList<FieldDef> shiftFields{FieldDef::autoInc(u"ID"_s),
                                  FieldDef::text(u"DS"_s, 2),
                                  FieldDef::integer(u"Zaznam"_s),
                                  FieldDef::text(u"Poznamka"_s, 50),
                                  FieldDef::computed(FieldDef::integer(u"Mesic"_s)),
                                  FieldDef::calculated(u"Popis"_s, FieldType::Text, 20)};

// keys holds positions in shiftFields, and {0} is ID. The converter ignores the column index and
// passes each value through the dialect's toParam.
SqlWriter writerFor(Engine engine, QVector<int> keys = {0}, const QString &table = u"Sluzba"_s)
{
    const SqlDialect &dialect = SqlDialect::of(engine);
    return SqlWriter(dialect, table, shiftFields, std::move(keys),
                     [&dialect](int, const QVariant &value) { return dialect.toParam(value); });
}

// By position these are ID 7, DS "11", Zaznam 3 and Poznamka "noc", then the computed Mesic and
// the calculated Popis.
const QVariantList stored{7, u"11"_s, 3, u"noc"_s, 12, u"11/3"_s};

// Names are quoted with grave accents on SQLite, lowercased inside double quotes on PostgreSQL,
// and in brackets on SQL Server, where the key comes back through OUTPUT INSERTED rather than
// RETURNING.
TEST(SqlWriter, InsertWritesTheStoredColumnsThatHaveAValue)
{
    struct Case {
        Engine engine;
        QString withKey, withoutKey;
    };
    const QList<Case> cases{
        {Engine::SQLite, u"INSERT INTO `Sluzba` (`DS`, `Zaznam`, `Poznamka`) VALUES (?, ?, ?) RETURNING `ID`"_s,
         u"INSERT INTO `Sluzba` (`DS`, `Zaznam`) VALUES (?, ?)"_s},
        {Engine::PostgreSQL,
         u"INSERT INTO \"sluzba\" (\"ds\", \"zaznam\", \"poznamka\") VALUES (?, ?, ?) RETURNING \"id\""_s,
         u"INSERT INTO \"sluzba\" (\"ds\", \"zaznam\") VALUES (?, ?)"_s},
        {Engine::SqlServer,
         u"INSERT INTO [Sluzba] ([DS], [Zaznam], [Poznamka]) OUTPUT INSERTED.[ID] VALUES (?, ?, ?)"_s,
         u"INSERT INTO [Sluzba] ([DS], [Zaznam]) VALUES (?, ?)"_s},
    };
    for (const Case &c : cases) {
        const SqlDialect &dialect = SqlDialect::of(c.engine);
        // A new row: the key is left to the database and comes back.
        const SqlWriter::Insert fresh =
            writerFor(c.engine).insert({QVariant(), u"11"_s, 3, u"noc"_s, 12, u"11/3"_s});
        EXPECT_EQ(fresh.statement.sql, c.withKey) << dialect.name().toStdString();
        // Mesic and Popis are never listed, and the null ID is left to the database, so only DS,
        // Zaznam and Poznamka are bound.
        EXPECT_EQ(fresh.statement.params, (QVariantList{u"11"_s, 3, u"noc"_s}));
        EXPECT_TRUE(fresh.returnsKey);
        // A composite key is written as given; a null column is left out.
        const SqlWriter::Insert keyed =
            writerFor(c.engine, {1, 2}).insert({QVariant(), u"11"_s, 3, QVariant(), 12, u"11/3"_s});
        // With DS and Zaznam as the key, the null ID is just a null column and is left out like
        // the null Poznamka, so no key comes back.
        EXPECT_EQ(keyed.statement.sql, c.withoutKey) << dialect.name().toStdString();
        EXPECT_FALSE(keyed.returnsKey);
    }
}

TEST(SqlWriter, UpdateSetsOnlyChangedColumnsWhileTheyStillHoldWhatWasRead)
{
    const SqlWriter writer = writerFor(Engine::SQLite);
    QVariantList now = stored;
    now[3] = u"den"_s;  // changed
    now[4] = 1;          // computed: never written
    now[5] = u"jiný"_s;  // calculated: never written
    const std::optional<SqlText> update = writer.update(now, stored);
    ASSERT_TRUE(update.has_value());
    // The WHERE holds the key and the value each changed column had when read, so a row that
    // someone else changed since then matches nothing. The values run in order: new values, key,
    // read values, which gives den, 7, noc.
    EXPECT_EQ(update->sql, u"UPDATE `Sluzba` SET `Poznamka` = ? WHERE `ID` = ? AND `Poznamka` = ?"_s);
    EXPECT_EQ(update->params, (QVariantList{u"den"_s, 7, u"noc"_s}));

    // A column that was null is checked with IS NULL, a value set to null is bound as null.
    QVariantList read = stored;
    read[3] = QVariant();
    QVariantList cleared = stored;
    cleared[1] = QVariant();
    cleared[3] = u"nová"_s;
    const std::optional<SqlText> both = writer.update(cleared, read);
    ASSERT_TRUE(both.has_value());
    // DS is set to a bound null and checked against its read value "11". Poznamka was read as
    // null, so it is checked with IS NULL and takes no value, which makes four values in all.
    EXPECT_EQ(both->sql, u"UPDATE `Sluzba` SET `DS` = ?, `Poznamka` = ? WHERE `ID` = ? AND `DS` = ? AND `Poznamka` IS NULL"_s);
    ASSERT_EQ(both->params.size(), 4);
    EXPECT_TRUE(both->params[0].isNull());
    EXPECT_EQ(both->params[1], u"nová"_s);
    EXPECT_EQ(both->params[2], 7);
    EXPECT_EQ(both->params[3], u"11"_s);
}

TEST(SqlWriter, AChangedKeyIsFoundByTheKeyThatWasRead)
{
    const SqlWriter writer = writerFor(Engine::PostgreSQL, {1, 2});
    QVariantList moved = stored;
    moved[2] = 4;
    const std::optional<SqlText> update = writer.update(moved, stored);
    ASSERT_TRUE(update.has_value());
    // Zaznam appears twice in the WHERE: once as the key that was read (3) and once as the changed
    // column's read value (3). The new value 4 appears only in SET.
    EXPECT_EQ(update->sql,
              u"UPDATE \"sluzba\" SET \"zaznam\" = ? WHERE \"ds\" = ? AND \"zaznam\" = ? AND \"zaznam\" = ?"_s);
    EXPECT_EQ(update->params, (QVariantList{4, u"11"_s, 3, 3}));
    // remove matches the key columns as read and nothing else.
    EXPECT_EQ(writer.remove(stored).sql, u"DELETE FROM \"sluzba\" WHERE \"ds\" = ? AND \"zaznam\" = ?"_s);
    EXPECT_EQ(writer.remove(stored).params, (QVariantList{u"11"_s, 3}));
}

TEST(SqlWriter, NothingChangedIsNoStatement)
{
    const SqlWriter writer = writerFor(Engine::SQLite);
    // When nothing has changed, update returns no statement at all rather than an UPDATE with an
    // empty SET.
    EXPECT_FALSE(writer.update(stored, stored).has_value());
    // The same value in another type is no change: 3 read as text "3".
    QVariantList sameInText = stored;
    sameInText[2] = u"3"_s;
    EXPECT_FALSE(writer.update(sameInText, stored).has_value());
}

TEST(SqlWriter, HostileTextsAreBoundNeverWritten)
{
    // The table name is quoted but not checked; its closing bracket is doubled, so the rest of the
    // name stays inside the brackets.
    const SqlWriter writer = writerFor(Engine::SqlServer, {0}, u"Sluzba]; DROP TABLE PASS; --"_s);
    QVariantList now = stored;
    now[3] = u"'); DELETE FROM PASS; --"_s;
    const std::optional<SqlText> update = writer.update(now, stored);
    ASSERT_TRUE(update.has_value());
    // The hostile value travels only as the first bound value, so the SQL text itself holds no
    // DELETE.
    EXPECT_FALSE(update->sql.contains(u"DELETE"_s));
    EXPECT_TRUE(update->sql.startsWith(u"UPDATE [Sluzba]]; DROP TABLE PASS; --] SET"_s)) << update->sql.toStdString();
    EXPECT_EQ(update->params.first(), now[3]);
}

TEST(SqlWriter, RefusalsNameTheTableInCzechAndKeepTheProvidersText)
{
    const SqlWriter writer = writerFor(Engine::SQLite);
    struct Case {
        WriteFailure failure;
        QString message;
    };
    const QList<Case> cases{
        {WriteFailure::DuplicateKey, u"Záznam se stejným klíčem už v tabulce „Sluzba“ je, zápis nebyl proveden."_s},
        {WriteFailure::MissingValue, u"Záznamu v tabulce „Sluzba“ chybí povinný údaj, zápis nebyl proveden."_s},
        {WriteFailure::Other, u"Databáze odmítla zápis do tabulky „Sluzba“: disk I/O error"_s},
    };
    for (const Case &c : cases) {
        // Each failure kind has its own message naming the table. Only Other puts the provider's
        // text into the message, while detail keeps it in all three cases.
        const dataset::PostError error = writer.refusal(c.failure, u"disk I/O error"_s);
        EXPECT_EQ(error.failure, c.failure);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.detail, u"disk I/O error"_s);
    }
    EXPECT_EQ(writer.changedByOtherUser().failure, WriteFailure::ChangedByOtherUser);
    EXPECT_TRUE(writer.changedByOtherUser().message.contains(u"jiný uživatel"_s));
    // deleteRefusal returns only the message text, with the provider's text at the end.
    EXPECT_EQ(writer.deleteRefusal(u"locked"_s), u"Databáze odmítla smazat záznam z tabulky „Sluzba“: locked"_s);
}

} // namespace
