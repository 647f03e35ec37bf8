/*
 * Checks how SQLDM1 builds its datasets over a test database of each engine: the catalogue order
 * and which entries are open after creation, the whole-season views, detail rows following the
 * current shift, lookups and read-only computed fields, a failure while opening, and finding the
 * database through a data-link file. Each fixture test inserts its rows first and only then takes
 * the module, so what the datasets read includes them. The last test builds its own SQLite file
 * and needs no fixture.
 */
#include "rules_fixture.h"

#include "dataset/datalink.h"
#include "dataset/datetime.h"
#include "datastore/datamodule.h"
#include "datastore/schema.h"
#include "datastore/seed.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dataset::Dataset;
using dataset::DateTime;
using datastore::SQLDM1;
using namespace Qt::Literals::StringLiterals;

namespace {

// A database with the schema, the seed rows and a few rows per test.
class DataModuleTest : public testing_support::RulesTest {
protected:
    // The database assigns shift IDs, so tests look them up by centre and shift number. A missing
    // shift reads as 0.
    qlonglong shiftId(const QString &ds, int zaznam) const
    {
        return scalar(u"SELECT ID FROM Sluzba WHERE DS = ? AND Zaznam = ?"_s, {ds, zaznam}).toLongLong();
    }

    // Every shift starts at 6:00. Its computed DoHod is therefore 5:59 and its NDne is the next
    // day, as checked at the end of the lookups test.
    void addShift(const QString &ds, int zaznam, QDate day) const
    {
        insert(u"Sluzba"_s, {u"DS"_s, u"Zaznam"_s, u"ZDne"_s, u"OdHod"_s},
               {ds, zaznam, DateTime::fromDate(day), DateTime::fromTime(QTime(6, 0))});
    }

    // Tests call this only after their inserts, so the datasets it opens see those rows.
    SQLDM1 *createModule() { return &module(); }
};

TEST_P(DataModuleTest, CreationOpensTheNumberedDatasetsInCatalogueOrder)
{
    addShift(u"10"_s, 1, QDate(2008, 12, 1));
    auto dm = createModule();
    const QStringList expected{
        u"OSTable"_s,       u"CDTable"_s,        u"DSTable"_s,        u"MaterialTable"_s,  u"OkruhyTable"_s,
        u"LidiTable"_s,     u"SPZTable"_s,       u"CSilnicTable"_s,   u"MNaklTable"_s,     u"CPrubehTable"_s,
        u"PohotHTable"_s,   u"SrazkyDRTable"_s,  u"SrazkyCHTable"_s,  u"SrazkyINTable"_s,  u"OblacnoTable"_s,
        u"Vitr_smerTable"_s, u"VVQuery"_s,       u"OOQuery"_s,        u"Vitr_RYTable"_s,   u"OdberTable"_s,
        u"CPohotTable"_s,   u"InternetTable"_s,  u"MAXQuery"_s,       u"SluzbaTable"_s,    u"DispTable"_s,
        u"ExDispTable"_s,   u"PocasiTable"_s,    u"PrubehTable"_s,    u"VyjezdyTable"_s,   u"VykonyTable"_s,
        u"NakladkaTable"_s, u"PohotTable"_s,     u"PoznamkaTable"_s,  u"SjizdnostTable"_s, u"DilnyTable"_s,
        u"LOGTable"_s,      u"xUzivatelTable"_s, u"PASSTable"_s,      u"PASS2Table"_s,     u"PodnikTable"_s,
        u"NastavTable"_s,   u"PVyjezdyTable"_s,  u"TPohotQuery"_s,    u"PVykonyQuery"_s,   u"OblastTable"_s,
        u"TiskVVQuery"_s,   u"Nakl2Query"_s,     u"PPrubehTable"_s,   u"BackupQuery"_s,    u"Shadow2Table"_s,
        u"GramazPasmoTable"_s};
    QStringList names;
    for (const Dataset *ds : dm->catalogue())
        names << ds->name();
    EXPECT_EQ(names, expected);

    // Only the first NumberedCount catalogue entries are open after creation. An open dataset sits
    // on its first row (recNo 0), or on -1 when it has no rows.
    for (int i = 0; i < dm->catalogue().size(); ++i) {
        const Dataset *ds = dm->catalogue().at(i);
        EXPECT_EQ(ds->isActive(), i < SQLDM1::NumberedCount) << ds->name().toStdString();
        if (ds->isActive()) {
            EXPECT_EQ(ds->recNo(), ds->isEmpty() ? -1 : 0) << ds->name().toStdString();
        }
    }
    // Seed rows and the one shift are there to read.
    EXPECT_EQ(dm->MaterialTable->recordCount(), 7);
    EXPECT_EQ(dm->PASSTable->fieldByName(u"userr"_s).asString(), u"Admin"_s);
    EXPECT_EQ(dm->SluzbaTable->fieldByName(u"DS"_s).asString(), u"10"_s);
    EXPECT_TRUE(dm->NastavTable->fieldByName(u"xShadow"_s).asBoolean());
    // The lowercase name still finds SluzbaTable, so lookup by name ignores case.
    EXPECT_EQ(dm->dataset(u"sluzbatable"_s), dm->SluzbaTable);
}

TEST_P(DataModuleTest, TheWholeSeasonViewsOpenEmptyAndReadTheirRowsWhenAsked)
{
    addShift(u"10"_s, 1, QDate(2008, 12, 1));
    const qlonglong shift = shiftId(u"10"_s, 1);
    insert(u"Vyjezdy"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"Datum"_s},
           {u"10"_s, 1, shift, DateTime::fromDate(QDate(2008, 12, 1))});
    // The trip is tied to the shift by IDZ, and the work row is tied to both the shift and the
    // trip.
    const qlonglong trip = scalar(u"SELECT ID FROM Vyjezdy WHERE IDZ = ?"_s, {shift}).toLongLong();
    insert(u"Vykony"_s, {u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"IDV"_s}, {u"10"_s, 1, shift, trip});

    auto dm = createModule();
    // Both season views are open but read nothing until requery(). Afterwards each sees the one
    // trip or work row inserted above.
    for (dataset::Dataset *season : {dm->PVyjezdyTable, dm->PVykonyQuery}) {
        SCOPED_TRACE(season->name().toStdString());
        EXPECT_TRUE(season->isActive());
        EXPECT_TRUE(season->isEmpty()) << "nothing read at creation";
        season->requery();
        EXPECT_EQ(season->recordCount(), 1);
    }
    // The diary's own trips are read as before.
    EXPECT_EQ(dm->VyjezdyTable->recordCount(), 1);
}

TEST_P(DataModuleTest, EntriesFollowTheCurrentShiftByAllThreeLinks)
{
    addShift(u"10"_s, 1, QDate(2008, 12, 1));
    addShift(u"10"_s, 2, QDate(2008, 12, 2));
    const qlonglong first = shiftId(u"10"_s, 1);
    const qlonglong second = shiftId(u"10"_s, 2);
    const QStringList columns{u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"OsCislo"_s};
    insert(u"Disp"_s, columns, {u"10"_s, 1, first, u"0001"_s});
    insert(u"Disp"_s, columns, {u"10"_s, 1, first, u"0002"_s});
    insert(u"Disp"_s, columns, {u"10"_s, 2, second, u"0003"_s});
    insert(u"Disp"_s, columns, {u"10"_s, 2, first, u"0099"_s}); // IDZ of the first shift, number of the second
    insert(u"Disp"_s, columns, {u"20"_s, 1, first, u"0098"_s}); // same IDZ and number, other centre

    auto dm = createModule();
    // Reads every DispTable row by position and sorts the staff numbers, so the checks do not
    // depend on row order.
    const auto staffNumbers = [&] {
        QStringList out;
        for (int p = 0; p < dm->DispTable->recordCount(); ++p)
            out << dm->DispTable->valueAt(p, dm->DispTable->fieldIndex(u"OsCislo"_s)).toString();
        out.sort();
        return out;
    };
    ASSERT_EQ(dm->SluzbaTable->fieldByName(u"Zaznam"_s).asInteger(), 1);
    EXPECT_EQ(staffNumbers(), (QStringList{u"0001"_s, u"0002"_s}));
    // Moving to shift 2 refilters the entries. 0099 has shift 2's number but shift 1's IDZ, so
    // only 0003 remains.
    dm->SluzbaTable->next();
    EXPECT_EQ(staffNumbers(), QStringList{u"0003"_s});
    // A new entry takes IDZ and Zaznam from the current shift. cancel() keeps it from being
    // written.
    dm->DispTable->append();
    EXPECT_EQ(dm->DispTable->fieldByName(u"IDZ"_s).value().toLongLong(), second);
    EXPECT_EQ(dm->DispTable->fieldByName(u"Zaznam"_s).asInteger(), 2);
    dm->DispTable->cancel();
    dm->SluzbaTable->first();
    EXPECT_EQ(staffNumbers(), (QStringList{u"0001"_s, u"0002"_s}));
}

TEST_P(DataModuleTest, LookupsOfOwnersRecipientsAndShiftFields)
{
    insert(u"OS"_s, {u"OS"_s, u"Sidlo"_s}, {u"01"_s, u"Středisko Chrudim"_s});
    insert(u"CV"_s, {u"CD"_s, u"Vlastnik"_s}, {u"01"_s, u"Novák s.r.o."_s});
    insert(u"DS"_s, {u"DS"_s, u"Sidlo"_s}, {u"10"_s, u"Chrudim"_s});
    insert(u"Odber"_s, {u"ODB"_s, u"Odberatel"_s}, {u"10"_s, u"Obec Slatiňany"_s});
    const QStringList vehicle{u"SPZ"_s, u"DS"_s, u"SUS"_s, u"CV"_s};
    insert(u"Ciselnik"_s, vehicle, {u"1A01"_s, u"10"_s, true, u"01"_s});
    insert(u"Ciselnik"_s, vehicle, {u"1A02"_s, u"10"_s, false, u"01"_s});
    insert(u"Ciselnik"_s, vehicle, {u"1A03"_s, u"10"_s, false, u"77"_s});
    addShift(u"10"_s, 1, QDate(2008, 12, 1));
    const qlonglong shift = shiftId(u"10"_s, 1);
    const QStringList loading{u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"SUS"_s, u"ODB"_s, u"Mnozstvi"_s};
    // One loading is for the maintenance company itself (SUS true) and one is for the recipient
    // with code 10.
    insert(u"Nakladka"_s, loading, {u"10"_s, 1, shift, true, u"10"_s, 2.5});
    insert(u"Nakladka"_s, loading, {u"10"_s, 1, shift, false, u"10"_s, 1.5});

    login(u"Admin"_s, u"1"_s, u"10"_s);
    auto dm = createModule();
    struct Owner {
        const char *spz;
        QString owner;
    };
    // A company vehicle (SUS true) takes its owner from OS, and any other vehicle takes it from CV
    // by its CV code. With code 77 there is no CV row, so the owner is empty. All three share
    // centre 10's seat.
    for (const Owner &o : {Owner{"1A01", u"Středisko Chrudim"_s}, Owner{"1A02", u"Novák s.r.o."_s}, Owner{"1A03", {}}}) {
        ASSERT_TRUE(dm->SPZTable->locate(u"SPZ"_s, QString::fromLatin1(o.spz))) << o.spz;
        EXPECT_EQ(dm->SPZTable->fieldByName(u"Vlastnik"_s).asString(), o.owner) << o.spz;
        EXPECT_EQ(dm->SPZTable->fieldByName(u"DS_Popis"_s).asString(), u"Chrudim"_s) << o.spz;
    }

    // The SUS loading shows the centre's seat "Chrudim". The other shows the Odber recipient's
    // name.
    QStringList recipients;
    for (dm->NakladkaTable->first(); !dm->NakladkaTable->eof(); dm->NakladkaTable->next())
        recipients << dm->NakladkaTable->fieldByName(u"Odber"_s).asString();
    recipients.sort();
    EXPECT_EQ(recipients, (QStringList{u"Chrudim"_s, u"Obec Slatiňany"_s}));

    // The supplier's audit user keeps one character of the user's name.
    dm->CDTable->edit();
    dm->CDTable->fieldByName(u"Vlastnik"_s).setValue(u"Novák a syn"_s);
    dm->CDTable->fieldByName(u"sUser"_s).setValue(u"Admin"_s);
    // Posting "Admin" as the audit user stores only "A" in CV.
    dm->CDTable->post();
    EXPECT_EQ(scalar(u"SELECT sUser FROM CV"_s).toString(), u"A"_s);

    // Columns the database computes cannot be written through the datasets.
    dm->SluzbaTable->edit();
    // Each of these is computed by the database, and setting it throws even while the shift is in
    // edit mode.
    for (const char *name : {"NDne", "DoHod", "Mesic", "Oblast"})
        EXPECT_THROW(dm->SluzbaTable->fieldByName(QString::fromLatin1(name)).setValue(1), dataset::Error) << name;
    dm->SluzbaTable->cancel();
    // The shift starts at 6:00, not midnight, so its next day is 2 December. One minute before
    // 6:00 is 5:59.
    EXPECT_EQ(dm->SluzbaTable->fieldByName(u"NDne"_s).asDateTime(), DateTime::fromDate(QDate(2008, 12, 2)));
    EXPECT_EQ(dm->SluzbaTable->fieldByName(u"DoHod"_s).asString(), u"5:59:00"_s);
}

TEST_P(DataModuleTest, AFailureWhileOpeningEndsCreationWithTheProviderText)
{
    // Dropping the table makes opening PohotTable fail partway through creation.
    setup->exec(u"DROP TABLE Pohot"_s);
    SQLDM1 dm(session);
    try {
        dm.create(db->info());
        FAIL() << "creation went through without the Pohot table";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(u"pohot"_s, Qt::CaseInsensitive)) << e.message().toStdString();
    }
    // The catalogue still holds all 51 entries even though creation stopped.
    ASSERT_EQ(dm.catalogue().size(), 51);
    EXPECT_TRUE(dm.NakladkaTable->isActive()) << "datasets before the failing one are open";
    EXPECT_FALSE(dm.PohotTable->isActive());
    EXPECT_FALSE(dm.PoznamkaTable->isActive()) << "datasets after the failing one stay closed";
}

// Each fixture test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, DataModuleTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

// Finding the database through the data-link file beside the executable.
TEST(DataModuleConnection, ReadsTheDataLinkFileBesideTheExecutable)
{
    QTemporaryDir folder;
    const QString database = folder.filePath(u"denik.sqlite"_s);
    {
        dataset::ConnectionInfo info;
        info.engine = dataset::Engine::SQLite;
        info.dataSource = database;
        info.createIfMissing = true;
        dataset::Connection connection(info);
        connection.open();
        datastore::Schema(connection).create();
        datastore::Seed(connection).insert(2008);
    }
    QFile udl(folder.filePath(u"Ledan2008.UDL"_s));
    ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
    // The data source is given relative to the folder, and the module must resolve it beside the
    // data-link file.
    udl.write("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
              "Provider=SQLite;Data Source=denik.sqlite\r\n");
    udl.close();

    datastore::Session session;
    SQLDM1 dm(session);
    // The executable's folder is passed with a trailing slash, and the data-link file is looked
    // for inside it.
    dm.create(folder.path() + QLatin1Char('/'));
    // After reading the file, the connection string names the data-link file rather than the
    // provider settings.
    EXPECT_EQ(dm.connectionString(), u"FILE NAME="_s + folder.filePath(u"Ledan2008.UDL"_s));
    EXPECT_EQ(dm.MaterialTable->recordCount(), 7);

    // Without the file the built-in connection string is used, and it names
    // a file this machine does not have.
    QTemporaryDir empty;
    SQLDM1 fallback(session);
    try {
        // This path has no trailing slash and no data-link file, so the built-in string is used
        // and opening fails.
        fallback.create(empty.path());
        FAIL() << "connected without a data-link file";
    } catch (const dataset::Error &e) {
        // The failure still leaves the built-in string recorded, and the error names the data-link
        // file it expected.
        EXPECT_EQ(fallback.connectionString(), QString::fromLatin1(dataset::ConnectionResolver::BuiltInConnectionString));
        EXPECT_TRUE(e.message().contains(u"ledan2008.udl"_s, Qt::CaseInsensitive)) << e.message().toStdString();
    }
}

} // namespace
