// A closed shift: read-only below level "2", its sealed printout checked
// against the stored bytes and the shift's data, the seal and the marker
// written together.
#include "rules_fixture.h"

#include "dataset/datetime.h"
#include "dataset/error.h"
#include "datastore/shiftseal.h"

using dataset::Dataset;
using dataset::DateTime;
using datastore::SealVerdict;
using datastore::ShiftKey;
using datastore::ShiftSeal;
using namespace Qt::Literals::StringLiterals;

// Readable strings in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

class ClosedShiftTest : public testing_support::RulesTest {
protected:
    // Seeds two shifts of centre 10: shift 1 on 14.12.2008 and shift 2 on 15.12.2008, both at
    // 6:00, each with two Prubeh entries. The tests seal only shift 1.
    void SetUp() override
    {
        RulesTest::SetUp();
        // If the base fixture has no database for this engine, there is nothing to seed.
        if (!ready())
            return;
        shiftId = insertShift(u"10"_s, 1, QDate(2008, 12, 14), QTime(6, 0));
        openShiftId = insertShift(u"10"_s, 2, QDate(2008, 12, 15), QTime(6, 0));
        // Each entry carries the shift number in Zaznam and the shift's row ID in IDZ. Both shifts
        // get the same two texts, so a change to one shift's rows shows only through the IDZ
        // filter.
        for (const auto &[shift, number] : {std::pair{shiftId, 1}, std::pair{openShiftId, 2}}) {
            const QStringList columns{u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"Datum"_s, u"Cas"_s, u"Popis"_s};
            insert(u"Prubeh"_s, columns,
                   {u"10"_s, number, shift, DateTime::fromDate(QDate(2008, 12, 14)), testing_support::at(8, 0),
                    u"Posyp silnice I/35"_s});
            insert(u"Prubeh"_s, columns,
                   {u"10"_s, number, shift, DateTime::fromDate(QDate(2008, 12, 14)), testing_support::at(9, 0),
                    u"Náledí u Hlinska"_s});
        }
    }

    // A printout as the closing stores it: a document carrying the
    // fingerprint of the shift's data in its metadata.
    QByteArray printoutOf(const ShiftKey &shift) const
    {
        // The fingerprint is computed at the moment of the call, so the printout matches only the
        // data as it stands then. The stale-printout case relies on this.
        return QByteArrayLiteral("%PDF-1.4\n")
               + ShiftSeal::metadata(u"Celý deník"_s, shift, ShiftSeal(*setup).dataFingerprint(shift))
               + QByteArrayLiteral("\n%%EOF\n");
    }

    // Seals shift 1/10 for the closer "Vedoucí" with a fresh printout; without an argument the
    // time is 15.12.2008 7:00.
    void seal(const QDateTime &when) { ShiftSeal(*setup).store(closed, u"Vedoucí"_s, when, printoutOf(closed)); }
    void seal() { seal(closedAt); }

    int count(const QString &sql, const QVariantList &params = {}) const { return scalar(sql, params).toInt(); }

    // The data module on the closed shift, logged in at a level.
    Dataset &onClosedShift(const QString &level)
    {
        login(u"Dispečer"_s, level, u"10"_s);
        module();
        // The shift dataset is moved to shift 1; the tests then act on the events dataset and
        // check shift 1's rows in Prubeh.
        EXPECT_TRUE(dm->SluzbaTable->locate(u"ID"_s, shiftId));
        return *dm->PrubehTable;
    }

    QString storedEvent(int position) const
    {
        return column(u"SELECT Popis FROM Prubeh WHERE IDZ = ? ORDER BY ID"_s, {shiftId}).value(position).toString();
    }

    SealVerdict verify() const { return ShiftSeal(*setup).verify(closed); }

    // Centre "10", shift number 1, the shift whose row ID is shiftId.
    const ShiftKey closed{u"10"_s, 1};
    const QDateTime closedAt = DateTime::make(QDate(2008, 12, 15), QTime(7, 0));
    qlonglong shiftId = 0;
    qlonglong openShiftId = 0;
};

// At levels 3 and 4, each of the four changes must abort at its first call (edit, append or
// remove, before any post). There must be exactly one message naming shift 1/10 as closed, neither
// dataset may be left editing, and both entries must still be stored.
TEST_P(ClosedShiftTest, DispatcherAndViewerAreRefusedAtTheFirstChangeWithAMessageAndNothingChanges)
{
    seal();
    const auto editEvent = [](Dataset &events) { events.edit(); };
    const auto insertEvent = [](Dataset &events) { events.append(); };
    const auto deleteEvent = [](Dataset &events) { events.remove(); };
    const auto editShift = [this](Dataset &) { dm->SluzbaTable->edit(); };
    const struct {
        const char *what;
        std::function<void(Dataset &)> change;
    } changes[] = {{"edit of an entry", editEvent},
                   {"new entry", insertEvent},
                   {"deleted entry", deleteEvent},
                   {"edit of the shift", editShift}};
    for (const char *level : {"3", "4"}) {
        for (const auto &change : changes) {
            SCOPED_TRACE(std::string(change.what) + " at level " + level);
            // A new module and an empty message list for each case, so no case inherits a dataset
            // state or a message from the one before.
            dm.reset();
            op.clear();
            Dataset &events = onClosedShift(QString::fromLatin1(level));
            EXPECT_THROW(change.change(events), dataset::Abort);
            ASSERT_EQ(op.messages.size(), 1);
            EXPECT_TRUE(op.messages.first().contains(u"Směna 1 / 10 je uzavřena"_s)) << op.messages.first().toStdString();
            EXPECT_FALSE(events.isEditing());
            EXPECT_FALSE(dm->SluzbaTable->isEditing());
            EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh WHERE IDZ = ?"_s, {shiftId}), 2);
        }
    }
}

TEST_P(ClosedShiftTest, AShiftWithAnEmptyMarkerStaysOpenToTheDispatcher)
{
    // Only shift 1 is sealed, so shift 2's XHeslo marker stays empty and a level-3 edit there
    // posts with no message.
    seal();
    login(u"Dispečer"_s, u"3"_s, u"10"_s);
    module();
    ASSERT_TRUE(dm->SluzbaTable->locate(u"ID"_s, openShiftId));
    Dataset &events = *dm->PrubehTable;
    events.edit();
    events.fieldByName(u"Popis"_s).setValue(u"Pluhování"_s);
    events.post();
    EXPECT_TRUE(op.messages.isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh WHERE IDZ = ? AND Popis = 'Pluhování'"_s, {openShiftId}), 1);
}

TEST_P(ClosedShiftTest, DeletingAClosedShiftIsRefusedEvenToTheAdministrator)
{
    // Level 1 logs in, yet removing the sealed shift aborts with one message, and the shift and
    // both of its entries stay.
    seal();
    onClosedShift(u"1"_s);
    EXPECT_THROW(dm->SluzbaTable->remove(), dataset::Abort);
    EXPECT_EQ(op.messages, QStringList{u"Nemáte oprávnění smazat uzavřený záznam ! -> Nelze smazat !"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Sluzba WHERE ID = ?"_s, {shiftId}), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh WHERE IDZ = ?"_s, {shiftId}), 2);
}

// A level-1 edit and a level-2 deletion both go through on the closed shift. Each writes one copy
// with the case's marker under the logged-in dispatcher, appends the correction note to the state
// text, and makes verify answer "neshoda" because the shift's data no longer match the
// fingerprint.
TEST_P(ClosedShiftTest, AdministratorsCorrectionsGoToHistoryAndMarkTheShiftAsCorrected)
{
    const auto editEvent = [](Dataset &events) {
        events.edit();
        events.fieldByName(u"Popis"_s).setValue(u"Posyp silnice I/34"_s);
        events.post();
    };
    const auto deleteEvent = [](Dataset &events) {
        events.last();
        events.remove();
    };
    const struct {
        const char *what;
        const char *level;
        std::function<void(Dataset &)> correct;
        const char *marker;
        QDateTime closedAt;
        const char *sealed;
    } corrections[] = {{"edit", "1", editEvent, "0", closedAt, "Uzavřeno Vedoucí 15.12.2008 7:00:00"},
                       {"deletion", "2", deleteEvent, "-", closedAt.addDays(1), "Uzavřeno Vedoucí 16.12.2008 7:00:00"}};
    for (const auto &correction : corrections) {
        SCOPED_TRACE(correction.what);
        // Removing every seal and clearing every XHeslo marker, together with a new module,
        // reopens shift 1. Without this the second case's store would be refused as a second
        // closing.
        setup->exec(u"DELETE FROM UzavreniSmeny"_s);
        setup->exec(u"UPDATE Sluzba SET XHeslo = NULL"_s);
        dm.reset();
        seal(correction.closedAt);
        const QString sealed = QString::fromUtf8(correction.sealed);
        // The state text is the closed word, the closer and the time in d.M.yyyy H:mm:ss, for
        // example 15.12.2008 7:00:00 in the first case.
        EXPECT_EQ(ShiftSeal(*setup).stateText(closed), sealed);
        EXPECT_TRUE(verify().matches());

        // The clock is set one hour after the sealing, so the correction comes after the closing
        // time.
        clock.set(correction.closedAt.addSecs(3600));
        Dataset &events = onClosedShift(QString::fromLatin1(correction.level));
        correction.correct(events);
        EXPECT_TRUE(op.messages.isEmpty());
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM Prubeh_Shadow WHERE sUPD = ? AND sUser = 'Dispečer'"_s,
                        {QString::fromLatin1(correction.marker)}),
                  1);
        EXPECT_EQ(ShiftSeal(*setup).stateText(closed), sealed + u", opraveno po uzavření"_s);
        const SealVerdict verdict = verify();
        EXPECT_EQ(verdict.word(), u"neshoda"_s);
        EXPECT_TRUE(verdict.reason.contains(u"Data směny se od uzavření změnila"_s)) << verdict.reason.toStdString();
    }
}

TEST_P(ClosedShiftTest, VerifySaysShodaForAnUntouchedShiftAndNeshodaOnceTheStoredPrintoutIsAltered)
{
    seal();
    // Another shift's rows and a re-read change nothing.
    setup->exec(u"UPDATE Prubeh SET Popis = 'Jiná směna' WHERE IDZ = ?"_s, {openShiftId});
    EXPECT_EQ(verify().word(), u"shoda"_s);

    QByteArray altered = ShiftSeal(*setup).pdf(closed);
    // printoutOf put this text into the metadata. Lengthening it changes the stored bytes while
    // the shift's data stay the same, so the reason names the printout rather than the data.
    altered.replace(QByteArrayLiteral("Celý deník"), QByteArrayLiteral("Celý deník - opis"));
    setup->exec(u"UPDATE UzavreniSmeny SET Pdf = ? WHERE DS = ? AND Zaznam = ?"_s, {altered, u"10"_s, 1});
    const SealVerdict verdict = verify();
    EXPECT_EQ(verdict.word(), u"neshoda"_s);
    EXPECT_TRUE(verdict.reason.contains(u"byl po uzavření změněn"_s)) << verdict.reason.toStdString();
}

TEST_P(ClosedShiftTest, ShiftsWithoutASealHaveNothingToCompare)
{
    // Shift 2 exists but is unsealed, and shift 77 does not exist. Both give NotClosed, each with
    // its own reason, and both have an empty state text.
    const struct {
        ShiftKey shift;
        const char *reason;
    } cases[] = {{{u"10"_s, 2}, "Směna 2 / 10 není uzavřena."}, {{u"10"_s, 77}, "Směna 77 / 10 neexistuje."}};
    for (const auto &c : cases) {
        const SealVerdict verdict = ShiftSeal(*setup).verify(c.shift);
        EXPECT_EQ(verdict.outcome, SealVerdict::Outcome::NotClosed);
        EXPECT_EQ(verdict.reason, QString::fromUtf8(c.reason));
        EXPECT_TRUE(ShiftSeal(*setup).stateText(c.shift).isEmpty());
    }
}

TEST_P(ClosedShiftTest, ClosingTwiceIsRefusedAndTheFirstSealStays)
{
    seal();
    try {
        // A second closer one minute later; the error message must start with the first closer and
        // time.
        ShiftSeal(*setup).store(closed, u"Druhý"_s, closedAt.addSecs(60), printoutOf(closed));
        ADD_FAILURE() << "a second seal was stored";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Směna je již uzavřena (1 / 10, uzavřel Vedoucí 15.12.2008 7:00:00)"_s))
            << e.message().toStdString();
    }
    // The only row left in UzavreniSmeny is that of the first closer.
    EXPECT_EQ(column(u"SELECT Kdo FROM UzavreniSmeny"_s), QVariantList{u"Vedoucí"_s});
}

TEST_P(ClosedShiftTest, ThePrintoutAndTheMarkerAreStoredTogetherOrNotAtAll)
{
    // The database refuses the marker: the printout must not stay behind.
    if (GetParam() == dataset::Engine::SQLite) {
        // SQLite raises the abort inside the trigger body. PostgreSQL needs a plpgsql function for
        // its trigger and uses lowercase names because unquoted identifiers fold to lowercase.
        setup->exec(u"CREATE TRIGGER RefuseMarker BEFORE UPDATE OF XHeslo ON Sluzba "
                    "BEGIN SELECT RAISE(ABORT, 'marker refused'); END"_s);
    } else {
        setup->exec(u"CREATE FUNCTION refuse_marker() RETURNS trigger AS $$ BEGIN "
                    "RAISE EXCEPTION 'marker refused'; END $$ LANGUAGE plpgsql"_s);
        setup->exec(u"CREATE TRIGGER refuse_marker BEFORE UPDATE OF xheslo ON sluzba "
                    "FOR EACH ROW EXECUTE FUNCTION refuse_marker()"_s);
    }
    // The marker update fails, and the printout row written with it must be gone too.
    EXPECT_THROW(seal(), dataset::Error);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UzavreniSmeny"_s), 0);
    EXPECT_TRUE(scalar(u"SELECT XHeslo FROM Sluzba WHERE ID = ?"_s, {shiftId}).isNull());

    // A printout of data that changed meanwhile is not sealed either.
    const QByteArray stale = printoutOf(closed);
    setup->exec(u"UPDATE Prubeh SET Popis = 'Dopsáno jinde' WHERE IDZ = ?"_s, {shiftId});
    try {
        ShiftSeal(*setup).store(closed, u"Vedoucí"_s, closedAt, stale);
        ADD_FAILURE() << "a printout of other data was sealed";
    } catch (const dataset::Error &e) {
        EXPECT_TRUE(e.message().contains(u"se během uzavírání změnila"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UzavreniSmeny"_s), 0);
}

// Runs every ClosedShiftTest once on SQLite and once on PostgreSQL; engineParamName names the
// instances.
INSTANTIATE_TEST_SUITE_P(Engines, ClosedShiftTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
