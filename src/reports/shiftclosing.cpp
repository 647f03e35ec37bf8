/*
 * Closes a diary shift for good. closeCurrentShift first checks that a stored shift is selected,
 * that it has no seal yet and that the logged-in level may close it, then asks the operator. After
 * a yes it posts every edited dataset of the data module and re-reads the shift's rows. It then
 * takes the seal's data fingerprint, prints the composite report into PDF bytes and hands them to
 * ShiftSeal::store. Each refusal is shown through the data module's operator interface and gives
 * false; writePrintout is the reading side, copying a stored printout out to a temporary file.
 */
#include "shiftclosing.h"

#include "reportcatalogue.h"
#include "reportrunner.h"

#include "dataset/error.h"
#include "datastore/datamodule.h"
#include "datastore/diaryrules_common.h"
#include "reportengine/pdfexport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <tuple>

namespace reports {

using dataset::Dataset;
using datastore::ShiftKey;
using datastore::ShiftSeal;
using namespace Qt::Literals::StringLiterals;

ShiftClosing::ShiftClosing(datastore::SQLDM1 &dataModule, const QString &programFolder)
    : dm_(dataModule), folder_(programFolder)
{
}

QString ShiftClosing::notAllowedMessage()
{
    return u"Uzavřít směnu smí jen administrátor, správce nebo dispečer, který směnu předává !"_s;
}

// The account that wrote the shift's last dispatcher duty: the dispatcher
// on duty at the end of the shift, who hands it over.
QString ShiftClosing::handingOverAccount(const ShiftKey &shift) const
{
    // The identifiers are quoted through the connection's dialect, and the centre and shift number
    // are bound as the two parameters in that order.
    const dataset::SqlDialect &d = dm_.connection().dialect();
    QSqlQuery query = dm_.connection().exec(
        u"SELECT "_s + d.quoteIdentifier(u"Datum"_s) + u", "_s + d.quoteIdentifier(u"Od"_s) + u", "_s
            + d.quoteIdentifier(u"ID"_s) + u", "_s + d.quoteIdentifier(u"sUser"_s) + u" FROM "_s
            + d.quoteIdentifier(u"Disp"_s) + u" WHERE "_s + d.quoteIdentifier(u"DS"_s) + u" = ? AND "_s
            + d.quoteIdentifier(u"Zaznam"_s) + u" = ?"_s,
        {shift.centre, shift.number});
    // An empty day or time counts as the earliest.
    using Start = std::tuple<QDate, QTime, qlonglong>;
    std::optional<Start> latest;
    QString account;
    while (query.next()) {
        const QDateTime day = ShiftSeal::storedMoment(query.value(0));
        const QDateTime time = ShiftSeal::storedMoment(query.value(1));
        // Rows are ordered by day, then time, then ID as the last tie-breaker: two rows with the
        // same day and time and IDs 7 and 9 leave the account of ID 9.
        const Start start{day.isValid() ? day.date() : QDate(1, 1, 1), time.isValid() ? time.time() : QTime(0, 0),
                          query.value(2).toLongLong()};
        // Only a strictly later start replaces the account, so a shift with no Disp rows gives an
        // empty string.
        if (!latest || start > *latest) {
            latest = start;
            account = query.value(3).toString();
        }
    }
    return account;
}

bool ShiftClosing::mayClose(const ShiftKey &shift) const
{
    // Levels 1 and 2 need no further check; level 3 must also be logged in to the shift's own
    // centre before its account is compared.
    if (dm_.levelIs("1") || dm_.levelIs("2"))
        return true;
    if (!dm_.levelIs("3") || shift.centre != dm_.session().LoginDS)
        return false;
    const QString account = handingOverAccount(shift);
    // An empty account never matches, so level 3 cannot close a shift that has no dispatcher
    // duties.
    return !account.isEmpty() && account == dm_.session().LoginUser;
}

void ShiftClosing::postPending() const
{
    // Every dataset in the list that is open and editing is posted, so the operator's unsaved
    // changes become part of what gets sealed.
    for (Dataset *ds : {dm_.SluzbaTable, dm_.DispTable, dm_.ExDispTable, dm_.PocasiTable, dm_.PohotTable,
                        dm_.VyjezdyTable, dm_.VykonyTable, dm_.PrubehTable, dm_.SjizdnostTable, dm_.NakladkaTable,
                        dm_.DilnyTable, dm_.PoznamkaTable})
        if (ds->isActive() && ds->isEditing())
            ds->post();
}

// The printout holds what is stored, also what other workstations stored.
void ShiftClosing::rereadShift() const
{
    // The shift list is resynced unconditionally; the other lists are refreshed only when they are
    // open.
    dm_.SluzbaTable->resyncAll();
    for (Dataset *ds : {dm_.DispTable, dm_.ExDispTable, dm_.PocasiTable, dm_.PohotTable, dm_.VyjezdyTable,
                        dm_.VykonyTable, dm_.PrubehTable, dm_.SjizdnostTable, dm_.NakladkaTable, dm_.DilnyTable})
        if (ds->isActive())
            ds->refresh();
}

QByteArray ShiftClosing::printWholeDiary(const ShiftKey &shift, const QString &fingerprint) const
{
    // The whole shift's course of duty, also when the diary shows one trip's.
    datastore::EventsUnderShift eventsUnderShift(dm_);
    // The runner is finished and the shift's events restored before the outcome is checked, so
    // both happen whether printing succeeded or not.
    ReportRunner runner(dm_, folder_);
    const ReportRunner::Result result = runner.prepare(ReportCatalogue::Composite);
    runner.finish(ReportCatalogue::Composite);
    eventsUnderShift.restore();
    if (result.outcome != ReportRunner::Outcome::Prepared) {
        dm_.op().message(result.message + u"\rSměnu nelze uzavřít !"_s);
        return {};
    }
    // The PDF title joins the prepared report's title with the shift text; the metadata also
    // carries the shift and the fingerprint.
    const QString title = result.pages.title() + u" - směna "_s + shift.text();
    return reportengine::PdfExport::bytes(result.pages, ShiftSeal::metadata(title, shift, fingerprint));
}

bool ShiftClosing::closeCurrentShift()
{
    Dataset &shifts = *dm_.SluzbaTable;
    // A row still being inserted is not stored yet, so there is nothing in the database to seal.
    if (!shifts.isActive() || shifts.isEmpty() || shifts.state() == dataset::DatasetState::Insert) {
        dm_.op().message(u"Není vybrána uložená směna, kterou by bylo možné uzavřít !"_s);
        return false;
    }
    const ShiftKey shift{shifts.fieldByName(u"DS"_s).asString(), int(shifts.fieldByName(u"Zaznam"_s).asInteger())};
    ShiftSeal seal(dm_.connection());
    // A shift counts as closed when it has seal info or is only marked closed; the message
    // receives the info when there is one.
    if (const std::optional<datastore::SealInfo> info = seal.info(shift); info || seal.isMarkedClosed(shift)) {
        dm_.op().message(ShiftSeal::alreadyClosedMessage(shift, info));
        return false;
    }
    if (!mayClose(shift)) {
        dm_.op().message(notAllowedMessage());
        return false;
    }
    if (!dm_.op().question(u"Uzavřít směnu "_s + shift.text() + u" ?\r\rCelý deník směny se vytiskne a uloží do "
                           "databáze. Uzavřenou směnu nelze smazat a dispečer ji už nemůže měnit."_s))
        return false;

    // The busy state lasts until the function returns. Posting must come before re-reading, and
    // both before the fingerprint, so that the fingerprint and the printout describe the same
    // stored rows.
    datastore::BusyScope busy(dm_.op());
    postPending();
    rereadShift();
    // The fingerprint argument is computed before printing starts; an empty PDF means the operator
    // has already been told why.
    const QByteArray pdf = printWholeDiary(shift, seal.dataFingerprint(shift));
    if (pdf.isEmpty())
        return false;
    // Only an error raised while storing is caught and shown here; the shift then stays open.
    try {
        seal.store(shift, dm_.session().LoginUser, dm_.clock().now(), pdf);
    } catch (const dataset::Error &e) {
        dm_.op().message(e.message());
        return false;
    }
    // The shift rows are re-read after storing so that they show the state just written.
    shifts.resyncAll();
    dm_.op().message(u"Směna "_s + shift.text() + u" je uzavřena; tisk celého deníku je uložen v databázi."_s);
    return true;
}

QString ShiftClosing::writePrintout(dataset::Connection &connection, const ShiftKey &shift)
{
    const QByteArray pdf = ShiftSeal(connection).pdf(shift);
    if (pdf.isEmpty())
        throw dataset::Error(u"Směna "_s + shift.text() + u" nemá uložený tisk uzavření."_s);
    // The file name carries the centre and shift number, and QTemporaryFile replaces the XXXXXX
    // with a unique suffix so repeated printouts do not collide.
    QTemporaryFile file(QDir::temp().filePath(u"Uzavrena-smena-%1-%2-XXXXXX.pdf"_s.arg(shift.centre).arg(shift.number)));
    // The file must outlive this object because its path is returned for another program to open;
    // after a failed write it is removed by hand.
    file.setAutoRemove(false);
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.remove();
        throw dataset::Error(u"Tisk uzavřené směny nelze zapsat do dočasného souboru: "_s + reason);
    }
    file.close();
    return file.fileName();
}

} // namespace reports
