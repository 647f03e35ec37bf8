/*
 * Tests YearTransfer, which copies chosen code lists and the user accounts from a previous season
 * into the current database. SetUp builds the previous season as a fresh SQLite database with the
 * schema and the 2007 seed, and writes a data-link file that points at it. transfer() creates a
 * single YearTransfer the first time it is called and connects it through that file, so later
 * calls in the same test reuse that connection. rows() turns a query result into "a|b" strings, so
 * a whole table can be compared in one check. The tests cover which tables are replaced, copying
 * twice, failures part way through, the user table, and a previous season with no accounts.
 */
#include "maintenancefixture.h"

#include "maintenance/yeartransfer.h"

using dataset::Engine;
using maintenance::YearTransfer;

namespace {

// The current season on the engine of the parameter, the previous season
// in a SQLite database of its own reached through its data-link file: a
// SQLite season copied into PostgreSQL is the case of a real move.
class TransferTest : public testing_support::MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        // When the base fixture is not ready, no previous season is built.
        if (!ready())
            return;
        previousDb = std::make_unique<testing_support::TestDatabase>(Engine::SQLite);
        previous = previousDb->connect();
        datastore::Schema(*previous).create();
        datastore::Seed(*previous).insert(2007);
        // The data-link file carries the init string of the previous SQLite database, and
        // YearTransfer connects through that string.
        udl = file(QStringLiteral("Ledan2007.UDL"));
        testing_support::writeDataLink(udl, testing_support::initStringOf(*previousDb, Engine::SQLite));
    }

    void insertPrevious(const QString &table, const QStringList &columns, const QVariantList &values) const
    {
        testing_support::insertRow(*previous, table, columns, values);
    }

    // Creates and connects the transfer on the first call only; a failed connect is reported but
    // the object is still returned.
    YearTransfer &transfer()
    {
        if (!transfer_) {
            transfer_ = std::make_unique<YearTransfer>(module(), op);
            EXPECT_TRUE(transfer_->connect(udl));
        }
        return *transfer_;
    }

    // Joins each row's columns with '|' and keeps the rows in the order the query gives them.
    QStringList rows(const QString &sql) const
    {
        QStringList list;
        QSqlQuery q = setup->exec(sql);
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            list << values.join(QLatin1Char('|'));
        }
        return list;
    }

    // Members are destroyed in reverse order, so the transfer goes first and the connection goes
    // before the database it points at.
    std::unique_ptr<testing_support::TestDatabase> previousDb;
    std::unique_ptr<dataset::Connection> previous;
    QString udl;
    std::unique_ptr<YearTransfer> transfer_;
};

TEST_P(TransferTest, CopiesTheTickedTablesAndLeavesTheOthersAlone)
{
    insertVehicle(QStringLiteral("CUR"));
    // This current OS row disappears: the copy replaces the table's rows instead of adding to
    // them.
    insert(QStringLiteral("OS"), {QStringLiteral("OS"), QStringLiteral("Sidlo")}, {QStringLiteral("99"), QStringLiteral("Staré")});
    // The previous season has a vehicle too, but Vozidla is not ticked, so only CUR may remain.
    insertPrevious(QStringLiteral("Ciselnik"), {QStringLiteral("SPZ"), QStringLiteral("DS")}, {QStringLiteral("OLD"), QStringLiteral("20")});
    insertPrevious(QStringLiteral("OS"), {QStringLiteral("OS"), QStringLiteral("Sidlo"), QStringLiteral("ID")},
                   {QStringLiteral("11"), QStringLiteral("Kolín"), 500});
    insertPrevious(QStringLiteral("Odber"), {QStringLiteral("ODB"), QStringLiteral("Odberatel")},
                   {QStringLiteral("O1"), QStringLiteral("Obec Lhota")});

    // The status after a successful connect must match this exact text.
    EXPECT_EQ(transfer().status(), QStringLiteral(" Připojeno k DB = test.db !!!"));
    transfer().copyTables({QStringLiteral("OS"), QStringLiteral("Odber")});

    EXPECT_EQ(vehicles(), QStringList{"CUR"}); // "Vozidla" cleared
    EXPECT_EQ(rows(QStringLiteral("SELECT OS, Sidlo FROM OS")), QStringList{"11|Kolín"});
    // The key comes from the current database.
    EXPECT_NE(scalar(QStringLiteral("SELECT ID FROM OS")).toLongLong(), 500);
    EXPECT_EQ(rows(QStringLiteral("SELECT ODB, Odberatel FROM Odber")), QStringList{"O1|Obec Lhota"});
    // The table name before each table, one beep per table and one at the end.
    EXPECT_EQ(op.messages, (QStringList{"OS", "Odber"}));
    EXPECT_EQ(op.beeps, 3);
}

TEST_P(TransferTest, CopyingTwiceLeavesOneCopyOfEachRowWithItsValues)
{
    insertPrevious(QStringLiteral("Ciselnik"),
                   {QStringLiteral("SPZ"), QStringLiteral("DS"), QStringLiteral("SUS"), QStringLiteral("Typ_Vozidla"),
                    QStringLiteral("sDatumP"), QStringLiteral("Osobni")},
                   {QStringLiteral("T1"), QStringLiteral("20"), true, QStringLiteral("Tatra 815"),
                    dataset::DateTime::make(QDate(2007, 11, 3), QTime(8, 15)), true});
    insertPrevious(QStringLiteral("Ciselnik"), {QStringLiteral("SPZ"), QStringLiteral("DS"), QStringLiteral("SUS")},
                   {QStringLiteral("T2"), QStringLiteral("30"), false});
    // The second copy replaces the rows of the first, so each vehicle appears once.
    for (int run = 0; run < 2; ++run)
        transfer().copyTables({QStringLiteral("Ciselnik")});
    EXPECT_EQ(vehicles(), (QStringList{"T1", "T2"}));
    const QVariantList sus = column(QStringLiteral("SELECT SUS FROM Ciselnik ORDER BY SPZ"));
    ASSERT_EQ(sus.size(), 2);
    // Rows are ordered by SPZ: T1 keeps true and T2 keeps false.
    EXPECT_TRUE(sus[0].toBool());
    EXPECT_FALSE(sus[1].toBool());
    EXPECT_EQ(testing_support::momentOf(scalar(QStringLiteral("SELECT sDatumP FROM Ciselnik WHERE SPZ = 'T1'"))),
              QDateTime(QDate(2007, 11, 3), QTime(8, 15)));
    // The area is the current database's own; the last column is left out.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Oblast FROM Ciselnik WHERE SPZ = 'T1'")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Osobni FROM Ciselnik WHERE SPZ = 'T1'")).isNull());
}

TEST_P(TransferTest, ATableMissingInThePreviousSeasonStaysAsItWas)
{
    insert(QStringLiteral("Odber"), {QStringLiteral("ODB"), QStringLiteral("Odberatel")}, {QStringLiteral("C1"), QStringLiteral("Současný")});
    insertPrevious(QStringLiteral("OS"), {QStringLiteral("OS")}, {QStringLiteral("11")});
    // Odber is dropped from the previous season, so copying that table throws, while OS, which
    // comes before it, stays copied.
    previous->exec(QStringLiteral("DROP TABLE Odber"));
    EXPECT_THROW(transfer().copyTables({QStringLiteral("OS"), QStringLiteral("Odber"), QStringLiteral("Internet")}),
                 dataset::Error);
    // The current Odber keeps its row, so the failing table is not emptied.
    EXPECT_EQ(rows(QStringLiteral("SELECT ODB FROM Odber")), QStringList{"C1"});
    // The tables before the failing one stay copied.
    EXPECT_EQ(rows(QStringLiteral("SELECT OS FROM OS")), QStringList{"11"});

    // A row the current table refuses half way: the table keeps its rows.
    insertVehicle(QStringLiteral("CUR"));
    // With the index dropped, the previous table takes the same SPZ twice; the current table
    // refuses the second copy, and CUR remaining shows the table's emptying was undone.
    previous->exec(QStringLiteral("DROP INDEX Ciselnik_SPZ"));
    for (int i = 0; i < 2; ++i)
        insertPrevious(QStringLiteral("Ciselnik"), {QStringLiteral("SPZ")}, {QStringLiteral("DVA")});
    EXPECT_THROW(transfer().copyTables({QStringLiteral("Ciselnik")}), dataset::Error);
    EXPECT_EQ(vehicles(), QStringList{"CUR"});
}

TEST_P(TransferTest, UsersCopyKeepsTheCurrentAdminAndReplacesTheRest)
{
    // The current Admin hash is read first so that it can be checked after the copy.
    const QString adminHash = scalar(QStringLiteral("SELECT heslo FROM PASS WHERE userr = 'Admin'")).toString();
    // This current account is not in the previous season and must be gone after the copy.
    insert(QStringLiteral("PASS"), {QStringLiteral("userr"), QStringLiteral("kod"), QStringLiteral("heslo")},
           {QStringLiteral("novak"), 3, QStringLiteral("x")});
    // The previous Admin gets a different hash, so keeping the current one can be seen.
    previous->exec(QStringLiteral("UPDATE PASS SET heslo = 'stare' WHERE userr = 'Admin'"));
    insertPrevious(QStringLiteral("PASS"),
                   {QStringLiteral("userr"), QStringLiteral("kod"), QStringLiteral("heslo"), QStringLiteral("DS"),
                    QStringLiteral("JenDS"), QStringLiteral("sID")},
                   {QStringLiteral("dispecer"), 3, QStringLiteral("hash-d"), QStringLiteral("20"), true, 77});
    transfer().copyUsers();
    EXPECT_EQ(rows(QStringLiteral("SELECT userr, kod, heslo FROM PASS ORDER BY userr")),
              (QStringList{"Admin|1|" + adminHash, "dispecer|3|hash-d"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DS FROM PASS WHERE userr = 'dispecer'")).toString(), QStringLiteral("20"));
    // The account's second number is the current database's own.
    EXPECT_NE(scalar(QStringLiteral("SELECT sID FROM PASS WHERE userr = 'dispecer'")).toLongLong(), 77);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT JenDS FROM PASS WHERE userr = 'dispecer'")).toBool());
    // The data module's users table shows the new accounts.
    EXPECT_EQ(dm->PASSTable->recordCount(), 2);
}

TEST_P(TransferTest, AnEmptyPreviousUserTableIsNoValidLogin)
{
    // With no accounts in the previous season, connect fails with one message and a failure
    // status, and copying then throws.
    previous->exec(QStringLiteral("DELETE FROM PASS"));
    YearTransfer transfer(module(), op);
    EXPECT_FALSE(transfer.connect(udl));
    EXPECT_FALSE(transfer.connected());
    EXPECT_EQ(op.messages, QStringList{YearTransfer::invalidLoginMessage()});
    EXPECT_EQ(transfer.status(), QStringLiteral(" Nelze připojit !!!"));
    EXPECT_THROW(transfer.copyTables({QStringLiteral("OS")}), dataset::Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return testing_support::engineName(info.param).toStdString(); });

} // namespace
