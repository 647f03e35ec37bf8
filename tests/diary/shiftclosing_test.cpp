// Closing a shift from the diary window: the whole diary printed and sealed
// in the database, who may close, the closed shift read-only to the
// dispatcher, corrections shown, the seal verified in the window and by
// denik-admin.
#include "diaryfixture.h"

#include "dataset/testdatalink.h"
#include "datastore/shiftseal.h"
#include "reportengine/exporter.h"
#include "reports/shiftclosing.h"
#include "widgets/datalineedit.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using dataset::DateTime;
using diary::Denik2007Form;
using testing_support::at;
using namespace Qt::Literals::StringLiterals;

// The exact text a dispatcher sees on touching closed shift 1 of centre 10; tests compare the
// whole message, so a change in wording must be made here too.
const QString ClosedToDispatcher = u"Směna 1 / 10 je uzavřena - její záznamy smí opravit jen administrátor nebo "
                                   "správce !"_s;

// One row of UzavreniSmeny as storedSeal reads it: Kdo, Kdy, Digest and Pdf.
struct Seal {
    QString who;
    QDateTime when;
    QString digest;
    QByteArray pdf;
};

// Shift 10/1 with two trips, an event under each, and two dispatcher duties:
// the later one (the dispatcher who hands the shift over, account
// "dispecer") was entered first.
class ShiftClosingTest : public diary_testing::DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // When the base fixture did not come up, no rows are written.
        if (!ready())
            return;
        const QDateTime day = DateTime::fromDate(QDate(2008, 1, 10));
        const QStringList trip{u"SPZ"_s, u"DSP"_s, u"Datum"_s, u"Od"_s};
        // Two trips of the same vehicle and centre on one day; their IDs tie each event below to
        // its trip.
        const qlonglong morning = addEntry(u"Vyjezdy"_s, firstShift, trip, {u"1A01"_s, u"10"_s, day, at(7, 45)});
        const qlonglong afternoon = addEntry(u"Vyjezdy"_s, firstShift, trip, {u"1A01"_s, u"10"_s, day, at(14, 0)});
        const QStringList event{u"IDV"_s, u"Datum"_s, u"Cas"_s, u"Popis"_s};
        // One event per trip; both texts must later appear in the sealed printout.
        addEntry(u"Prubeh"_s, firstShift, event, {morning, day, at(8, 0), u"Náledí u Hlinska"_s});
        addEntry(u"Prubeh"_s, firstShift, event, {afternoon, day, at(15, 0), u"Sněhové jazyky"_s});
        const QStringList duty{u"OsCislo"_s, u"Datum"_s, u"Od"_s, u"Do"_s, u"sUser"_s};
        // The duty entered first runs from 18:00 to 6:00 and so ends the shift; it is written by
        // "dispecer". The later-entered one, 6:00 to 18:00 by "jiny", is earlier in time, so a
        // check that took the last-inserted duty would pick "jiny" and fail the cases below.
        addEntry(u"Disp"_s, firstShift, duty, {u"0002"_s, day, at(18, 0), at(6, 0), u"dispecer"_s});
        addEntry(u"Disp"_s, firstShift, duty, {u"0001"_s, day, at(6, 0), at(18, 0), u"jiny"_s});
    }

    void TearDown() override
    {
        // Restores the default opener, so a test's capturing lambda, which refers to that test's
        // locals, is not called after the test has ended.
        reportengine::Exporter::setOpener(nullptr);
        DiaryTest::TearDown();
    }

    // The test binary's folder, passed to ShiftClosing and used to start denik-admin.
    static QString programFolder() { return QCoreApplication::applicationDirPath(); }

    // Closes shift 10/1 on the data module as the logged-in user.
    bool closeFirstShift()
    {
        // Builds the data module without the window; SluzbaTable is positioned on the first shift
        // because closeCurrentShift acts on the current row. EXPECT rather than ASSERT, as the
        // helper returns a value.
        module();
        EXPECT_TRUE(dm->SluzbaTable->locate(u"ID"_s, firstShift));
        return reports::ShiftClosing(*dm, programFolder()).closeCurrentShift();
    }

    std::optional<Seal> storedSeal() const
    {
        // The seal of centre 10, record 1; nullopt when none is stored, which tests use to check
        // that nothing was sealed.
        QSqlQuery query = setup->exec(u"SELECT Kdo, Kdy, Digest, Pdf FROM UzavreniSmeny WHERE DS = ? AND Zaznam = ?"_s,
                                      {u"10"_s, 1});
        if (!query.next())
            return std::nullopt;
        return Seal{query.value(0).toString(), testing_support::momentOf(query.value(1)), query.value(2).toString(),
                    query.value(3).toByteArray()};
    }

    // Sluzba.XHeslo of the first shift: NULL before closing and set once a close succeeds.
    QVariant marker() const { return scalar(u"SELECT XHeslo FROM Sluzba WHERE ID = ?"_s, {firstShift}); }

    void alterStoredPrintout() const
    {
        QByteArray pdf = storedSeal()->pdf;
        // Flips the lowest bit of the middle byte: the length stays the same but the content
        // differs, so the stored digest no longer matches.
        pdf[pdf.size() / 2] = char(pdf.at(pdf.size() / 2) ^ 0x01);
        setup->exec(u"UPDATE UzavreniSmeny SET Pdf = ? WHERE DS = ? AND Zaznam = ?"_s, {pdf, u"10"_s, 1});
    }

    // Writes the PDF to a temporary file and extracts its text with pdftotext to standard output
    // ("-"); the file goes when the QTemporaryDir leaves scope. If the tool fails, the text comes
    // back empty and the contains checks fail.
    static QString textOf(const QByteArray &pdf)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"smena.pdf"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        QProcess reader;
        reader.start(u"pdftotext"_s, {path, u"-"_s});
        EXPECT_TRUE(reader.waitForFinished(30000));
        return QString::fromUtf8(reader.readAllStandardOutput());
    }

    // An empty string when nothing was shown, so startsWith checks fail instead of reading past an
    // empty list.
    QString lastMessage() const { return op.messages.isEmpty() ? QString() : op.messages.last(); }
};

TEST_P(ShiftClosingTest, TheCommandSealsTheWholeDiaryOfTheShiftAndTheLabelShowsIt)
{
    Denik2007Form &w = form();
    w.chooseShift(u"1"_s);
    // The window shows the events of one trip only, which makes the printout check below
    // meaningful.
    ASSERT_TRUE(w.courseUnderTrips()); // the diary shows the events of one trip
    // Before closing there is no label, and verification is disabled.
    EXPECT_TRUE(w.closingLabel().text().isEmpty());
    EXPECT_FALSE(w.verifyClosingAction().isEnabled());

    w.closeShiftAction().trigger();

    // The label names the closing user and the fixture clock's time, with day and month written
    // without leading zeros.
    EXPECT_EQ(w.closingLabel().text(), u"Uzavřeno Novák 11.1.2008 10:30:00"_s);
    EXPECT_FALSE(w.closeShiftAction().isEnabled());
    EXPECT_TRUE(w.verifyClosingAction().isEnabled());
    EXPECT_TRUE(w.openPrintoutAction().isEnabled());
    const std::optional<Seal> seal = storedSeal();
    ASSERT_TRUE(seal);
    EXPECT_EQ(seal->who, u"Novák"_s);
    // The time stored is the fixture's clock, not the wall clock.
    EXPECT_EQ(seal->when, clock.now());
    // The digest is the lowercase hex SHA-256 of exactly the stored PDF bytes.
    EXPECT_EQ(seal->digest,
              QString::fromLatin1(QCryptographicHash::hash(seal->pdf, QCryptographicHash::Sha256).toHex()));
    EXPECT_TRUE(seal->pdf.startsWith("%PDF"));
    // The marker is set to a value that is not NULL yet reads as false.
    EXPECT_FALSE(marker().toBool());
    EXPECT_FALSE(marker().isNull());
    // The three parts of the whole diary, with the events of both trips.
    const QString text = textOf(seal->pdf);
    // A staff name, the events of both trips and the vehicle must all be printed, so the printout
    // covers the whole diary and not just the trip shown on screen.
    for (const QString &printed : {u"Beneš Petr"_s, u"Náledí u Hlinska"_s, u"Sněhové jazyky"_s, u"1A01"_s})
        EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << "\n" << text.toStdString();
    // Closing does not change the window's trip-events view.
    EXPECT_TRUE(w.courseUnderTrips());
    // The seal also verifies through ShiftSeal on the setup connection, independently of the
    // window, keyed by centre and record.
    EXPECT_EQ(datastore::ShiftSeal(*setup).verify({u"10"_s, 1}).word(), u"shoda"_s);

    // The label follows the shift shown.
    w.chooseShift(u"2"_s);
    // Shift 2 is not closed: its label is empty and it can be closed.
    EXPECT_TRUE(w.closingLabel().text().isEmpty());
    EXPECT_TRUE(w.closeShiftAction().isEnabled());
}

TEST_P(ShiftClosingTest, TheWindowVerifiesTheSealAndOpensTheStoredPrintout)
{
    Denik2007Form &w = form();
    w.chooseShift(u"1"_s);
    w.closeShiftAction().trigger();
    w.verifyClosingAction().trigger();
    // The message starts with the verdict followed by \r; only this start is compared.
    EXPECT_TRUE(lastMessage().startsWith(u"Ověření uzavřené směny 1 / 10: shoda\r"_s)) << lastMessage().toStdString();

    // With the stored PDF changed, the same command reports "neshoda".
    alterStoredPrintout();
    w.verifyClosingAction().trigger();
    EXPECT_TRUE(lastMessage().startsWith(u"Ověření uzavřené směny 1 / 10: neshoda\r"_s)) << lastMessage().toStdString();

    QString opened;
    // Instead of opening a viewer, the opener records the path it is given and reports success.
    reportengine::Exporter::setOpener([&](const QString &path) {
        opened = path;
        return true;
    });
    w.openPrintoutAction().trigger();
    ASSERT_FALSE(opened.isEmpty());
    QFile file(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file opened holds exactly the stored bytes, including the altered byte, so it is the
    // stored printout and not a fresh print.
    EXPECT_EQ(file.readAll(), storedSeal()->pdf);
    file.remove();
}

TEST_P(ShiftClosingTest, ADispatcherIsStoppedAtTheFirstKeyInAClosedShift)
{
    // The shift is closed as the fixture's logged-in user before the dispatcher logs in at level 3
    // for centre 10.
    ASSERT_TRUE(closeFirstShift());
    login(u"dispecer"_s, u"3"_s, u"10"_s);
    op.clear();
    Denik2007Form &w = form();
    w.chooseShift(u"1"_s);
    EXPECT_EQ(w.closingLabel().text(), u"Uzavřeno Novák 11.1.2008 10:30:00"_s);

    widgets::DataGrid &trips = grid(Denik2007Form::TripGrid);
    focus(trips);
    trips.focusCell(0, u"Poznamka"_s);
    type(u"N"_s);
    // The first key in the trip grid shows the message once and puts no dataset into edit.
    EXPECT_EQ(op.messages, QStringList{ClosedToDispatcher});
    EXPECT_FALSE(dm->VyjezdyTable->isEditing());

    op.clear();
    widgets::DataLineEdit *forecast = w.headerEditor(u"NOC"_s);
    forecast->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    type(u"M"_s);
    // The same message for the header's forecast line, and Sluzba stays out of edit.
    EXPECT_EQ(op.messages, QStringList{ClosedToDispatcher});
    EXPECT_FALSE(dm->SluzbaTable->isEditing());
    // Nothing reached the database: both trips' Poznamka and the shift's Noc are still NULL.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vyjezdy WHERE IDZ = ? AND Poznamka IS NULL"_s, {firstShift}), 2);
    EXPECT_TRUE(scalar(u"SELECT Noc FROM Sluzba WHERE ID = ?"_s, {firstShift}).isNull());
}

TEST_P(ShiftClosingTest, AnAdministratorsCorrectionIsKeptInHistoryAndTheLabelSaysSo)
{
    Denik2007Form &w = form();
    w.chooseShift(u"1"_s);
    w.closeShiftAction().trigger();
    // Moves the clock 600 seconds on, so the correction comes later than the closing.
    clock.set(clock.now().addSecs(600));

    dataset::Dataset &trips = *dm->VyjezdyTable;
    trips.first();
    trips.edit();
    trips.fieldByName(u"Poznamka"_s).setValue(u"Oprava po uzavření"_s);
    // Posted as the fixture's user, who may correct a closed shift.
    trips.post();
    QApplication::processEvents();

    // The label keeps the original closing and adds that the shift was corrected after it.
    EXPECT_EQ(w.closingLabel().text(), u"Uzavřeno Novák 11.1.2008 10:30:00, opraveno po uzavření"_s);
    // The correction also has a row in Vyjezdy_Shadow with sUPD '0'.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Vyjezdy_Shadow WHERE Poznamka = 'Oprava po uzavření' AND sUPD = '0'"_s),
              1);
    w.verifyClosingAction().trigger();
    // Verification now reports "neshoda" with a line saying the shift's data changed, so it checks
    // the data as well as the stored PDF.
    EXPECT_TRUE(lastMessage().contains(u": neshoda\rData směny se od uzavření změnila"_s)) << lastMessage().toStdString();
}

TEST_P(ShiftClosingTest, LevelsOneAndTwoAndTheDispatcherWhoHandsTheShiftOverMayClose)
{
    const struct {
        const char *user;
        const char *level;
        const char *centre;
        bool allowed;
    } cases[] = {
        {"Novák", "1", "20", true},     {"spravce", "2", "10", true},
        {"dispecer", "3", "10", true},  // wrote the duty that ends the shift
        {"jiny", "3", "10", false},     // wrote an earlier duty only
        {"dispecer", "3", "20", false}, // works for another centre now
        {"dispecer", "4", "10", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " level " + c.level + " centre " + c.centre);
        // Removes the previous case's seal and marker and drops the data module, so an allowed
        // case cannot leave the next one refused as "already closed".
        setup->exec(u"DELETE FROM UzavreniSmeny"_s);
        setup->exec(u"UPDATE Sluzba SET XHeslo = NULL"_s);
        dm.reset();
        login(QString::fromUtf8(c.user), QString::fromLatin1(c.level), QString::fromLatin1(c.centre));
        op.clear();
        EXPECT_EQ(closeFirstShift(), c.allowed);
        const std::optional<Seal> seal = storedSeal();
        EXPECT_EQ(seal.has_value(), c.allowed);
        if (seal)
            EXPECT_EQ(seal->who, QString::fromUtf8(c.user));
        else
            EXPECT_EQ(op.messages, QStringList{reports::ShiftClosing::notAllowedMessage()});
        // The marker is written only by an allowed close.
        EXPECT_EQ(marker().isNull(), !c.allowed);
    }
}

TEST_P(ShiftClosingTest, ClosingTwiceOrAnsweringNoIsRefusedAndStoresNothingMore)
{
    // The confirmation question is answered no, so closing stops with no seal and no marker.
    op.answers = {false};
    EXPECT_FALSE(closeFirstShift());
    EXPECT_FALSE(storedSeal());
    EXPECT_TRUE(marker().isNull());

    ASSERT_TRUE(closeFirstShift());
    const Seal first = *storedSeal();
    // Moves the clock on by 60 seconds, so a second seal would carry a different time and the
    // unchanged time below proves none was written.
    clock.set(clock.now().addSecs(60));
    op.clear();
    EXPECT_FALSE(closeFirstShift());
    // The refusal names the shift, who closed it and when.
    EXPECT_EQ(op.messages, QStringList{u"Směna je již uzavřena (1 / 10, uzavřel Novák 11.1.2008 10:30:00) !"_s});
    // The second attempt is refused before any question is asked.
    EXPECT_TRUE(op.questions.isEmpty());
    EXPECT_EQ(storedSeal()->when, first.when);
    EXPECT_EQ(storedSeal()->pdf, first.pdf);
}

// denik-admin on the database a data-link file names.
TEST_P(ShiftClosingTest, TheAdminCommandSaysShodaOrNeshodaWithItsExitCode)
{
    ASSERT_TRUE(closeFirstShift());
    QTemporaryDir dir;
    // A data-link file named like a production one, written into a temporary folder.
    const QString udl = dir.filePath(u"Ledan2008.UDL"_s);
    QFile link(udl);
    ASSERT_TRUE(link.open(QIODevice::WriteOnly));
    // An "[oledb]" header line and the connection's init string, each ended with CRLF, written as
    // UTF-8.
    link.write((u"[oledb]\r\n"_s + testing_support::initStringOf(*db, GetParam()) + u"\r\n"_s).toUtf8());
    link.close();
    const auto admin = [&](const QStringList &arguments) {
        QProcess process;
        process.start(programFolder() + u"/denik-admin"_s, arguments + QStringList{u"--udl"_s, udl});
        EXPECT_TRUE(process.waitForFinished(60000));
        return std::tuple{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
    };

    // A matching seal gives exit code 0 and "shoda" on the first line.
    auto [code, out, err] = admin({u"verify-shift"_s, u"10"_s, u"1"_s});
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_TRUE(out.startsWith(u"shoda\n"_s)) << out.toStdString();

    alterStoredPrintout();
    // After the PDF is altered, exit code 1 and "neshoda" followed by the line saying the stored
    // printout changed.
    std::tie(code, out, err) = admin({u"verify-shift"_s, u"10"_s, u"1"_s});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.startsWith(u"neshoda\nUložený tisk směny byl po uzavření změněn"_s)) << out.toStdString();

    // A shift that is not closed or does not exist gives 1; a missing or non-numeric shift number
    // gives 2. In every case the text goes to standard error and standard output stays empty.
    const struct {
        QStringList arguments;
        int code;
        QString error;
    } refusals[] = {
        {{u"verify-shift"_s, u"10"_s, u"2"_s}, 1, u"Směna 2 / 10 není uzavřena.\n"_s},
        {{u"verify-shift"_s, u"10"_s, u"99"_s}, 1, u"Směna 99 / 10 neexistuje.\n"_s},
        {{u"verify-shift"_s, u"10"_s}, 2, u"Příkaz verify-shift vyžaduje středisko a číslo směny"_s},
        {{u"verify-shift"_s, u"10"_s, u"první"_s}, 2, u"Příkaz verify-shift vyžaduje středisko a číslo směny"_s},
    };
    for (const auto &refusal : refusals) {
        std::tie(code, out, err) = admin(refusal.arguments);
        EXPECT_EQ(code, refusal.code) << refusal.arguments.join(u' ').toStdString();
        EXPECT_TRUE(err.startsWith(refusal.error)) << err.toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    }
}

// Each test runs on SQLite and on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, ShiftClosingTest,
                         ::testing::Values(dataset::Engine::SQLite, dataset::Engine::PostgreSQL),
                         testing_support::engineParamName);

} // namespace
