/*
 * Repairs the diary data in place. normaliseDates walks every shift of SluzbaTable; for each
 * active dataset in entries() it rewrites the date field to midnight and the time field to the
 * whole minute through the dataset's edit/post cycle. Each fill closes a table, runs one UPDATE on
 * the connection and reopens the table. recountWork reads every shift by SQL and sets each trip's
 * PocetV to its count of Vykony rows. The long walks report through progress_ and check for
 * cancellation once per shift, and PrubehTable's master link is changed for the walk and put back
 * even when an exception escapes.
 */
#include "dataservice.h"

#include "dataset/datetime.h"
#include "dataset/transaction.h"

#include <QDateTime>
#include <QSqlQuery>

using datastore::SQLDM1;

namespace maintenance {

namespace {

// A string goes through dataset::DateTime::fromStorage, and one it cannot parse gives an invalid
// QDateTime; any other variant is converted by QVariant::toDateTime.
QDateTime momentOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return dataset::DateTime::fromStorage(value.toString()).value_or(QDateTime());
    return value.toDateTime();
}

} // namespace

DataService::DataService(SQLDM1 &dm, datastore::OperatorInterface &op, Progress &progress)
    : dm_(dm), op_(op), progress_(progress)
{
}

const QList<DataService::Entry> &DataService::entries()
{
    // A function-local static, built once on the first call. Each entry names a data module member
    // by pointer-to-member, so the list is not tied to one SQLDM1 instance; this order is the
    // order in which the datasets are normalised within each shift.
    static const QList<Entry> list{
        {&SQLDM1::DispTable, "Datum", "OD", "Disp - "},
        {&SQLDM1::ExDispTable, "Datum", "OD", "EXDisp - "},
        {&SQLDM1::PocasiTable, "Datum", "Cas", "Pocasi - "},
        {&SQLDM1::PrubehTable, "Datum", "Cas", "Prubeh - "},
        {&SQLDM1::VyjezdyTable, "Datum", "OD", "Vyjezdy - "},
        {&SQLDM1::NakladkaTable, "Datum", "Cas", "Nakladka - "},
        {&SQLDM1::PohotTable, "Datum", "ODP", "Pohot - "},
        {&SQLDM1::SjizdnostTable, "Datum", "Cas", "Sjizdnost - "},
        {&SQLDM1::DilnyTable, "Datum", "OD", "Dilny - "},
    };
    return list;
}

QString DataService::shiftLabel(const QVariant &number, const QVariant &centre, int shifts, int position)
{
    // The two strings are filled in one arg() call, so a '%' inside either is not replaced again
    // by the later integer arguments.
    return QStringLiteral("Zaznam=%1 DS=%2 --- %3/%4")
        .arg(number.toString(), centre.toString())
        .arg(shifts)
        .arg(position);
}

QVariant DataService::midnightOf(const QVariant &moment)
{
    // A null value stays null, so an empty field is not turned into a date.
    if (moment.isNull())
        return moment;
    const QDateTime m = momentOf(moment);
    // A moment at 14:37:52 becomes the same date at 00:00.
    return QDateTime(m.date(), QTime(0, 0));
}

QVariant DataService::minuteOf(const QVariant &moment)
{
    if (moment.isNull())
        return moment;
    const QDateTime m = momentOf(moment);
    // Seconds and milliseconds are dropped, so 14:37:52.400 becomes 14:37 on the same date.
    return QDateTime(m.date(), QTime(m.time().hour(), m.time().minute()));
}

void DataService::normaliseRows(dataset::Dataset &ds, const Entry &entry)
{
    // The field indices are looked up once and used for every row of this dataset.
    const int dateIndex = ds.fieldIndex(QLatin1String(entry.dateField));
    const int timeIndex = ds.fieldIndex(QLatin1String(entry.timeField));
    const int rows = ds.recordCount();
    // The lower label shows the entry's label followed by the row count, for example "Pocasi - 5".
    progress_.lower(QLatin1String(entry.label) + QString::number(rows));
    for (int row = 0; row < rows; ++row) {
        // Only rows that change are written: a second run writes nothing.
        const QVariant date = ds.valueAt(row, dateIndex);
        const QVariant time = ds.valueAt(row, timeIndex);
        const QVariant newDate = midnightOf(date);
        const QVariant newTime = minuteOf(time);
        // The values are compared as moments rather than as variants, so a string-stored value
        // that already equals its rounded form counts as unchanged.
        if (momentOf(date) == momentOf(newDate) && momentOf(time) == momentOf(newTime))
            continue;
        // edit, field and post act on the current record, so the row is made current first; both
        // fields go out in the one post.
        ds.moveTo(row);
        ds.edit();
        ds.field(dateIndex).setValue(newDate);
        ds.field(timeIndex).setValue(newTime);
        ds.post();
    }
}

DataService::Outcome DataService::normaliseDates()
{
    datastore::BusyScope busy(op_);
    dataset::Dataset &shifts = *dm_.SluzbaTable;
    dataset::Dataset &course = *dm_.PrubehTable;
    // The course of duty is processed per shift even where the diary hangs it under the trips.
    dataset::Dataset *courseMaster = course.masterSource();
    const QString courseFields = course.masterFields();
    const QString courseIndex = course.indexFieldNames();
    // relink is false when PrubehTable already hangs under SluzbaTable; then the link is neither
    // changed nor restored.
    const bool relink = courseMaster != &shifts;
    // Closing before changing the master and index, then reopening, makes the dataset read its
    // rows again under the new link.
    const auto linkCourse = [&course](dataset::Dataset *master, const QString &fields, const QString &index) {
        course.close();
        course.setMasterSource(master);
        course.setMasterFields(fields);
        course.setIndexFieldNames(index);
        course.open();
    };
    if (relink)
        linkCourse(&shifts, QStringLiteral("DS;Zaznam;ID"), QStringLiteral("DS;Zaznam;IDZ"));
    Outcome outcome = Outcome::Done;
    try {
        const int count = shifts.recordCount();
        for (int position = 0; position < count; ++position) {
            // Cancellation is checked only before a shift starts, so a shift already begun is
            // finished.
            if (progress_.cancelled()) {
                outcome = Outcome::Cancelled;
                break;
            }
            // Moving SluzbaTable to the shift makes PrubehTable, now linked to it, show that
            // shift's rows.
            shifts.moveTo(position);
            progress_.upper(shiftLabel(shifts[QStringLiteral("Zaznam")].value(), shifts[QStringLiteral("DS")].value(),
                                       count, position + 1));
            // Reports the number of shifts finished so far out of count.
            progress_.fraction(position, count);
            for (const Entry &entry : entries()) {
                dataset::Dataset *ds = entry.datasetOf(dm_);
                // Datasets that are not active are skipped.
                if (ds->isActive())
                    normaliseRows(*ds, entry);
            }
        }
    } catch (...) {
        // The link is restored before the exception goes on, so a failure leaves PrubehTable
        // linked as it was.
        if (relink)
            linkCourse(courseMaster, courseFields, courseIndex);
        throw;
    }
    if (relink)
        linkCourse(courseMaster, courseFields, courseIndex);
    // Three beeps mark the end, both when the walk is done and when it is cancelled.
    for (int i = 0; i < 3; ++i)
        op_.beep();
    return outcome;
}

void DataService::fill(dataset::Dataset *table, const QString &statement)
{
    {
        datastore::BusyScope busy(op_);
        // The table is closed while the statement runs and reopened afterwards, also when the
        // statement throws, so it reads its rows again with the new values.
        table->close();
        try {
            dm_.connection().exec(statement);
        } catch (...) {
            table->open();
            throw;
        }
        table->open();
    }
    // The inner block has already ended the busy scope, so the beep and the message come after the
    // busy state is left.
    op_.beep();
    op_.message(QStringLiteral("Dokončemo"));
}

void DataService::fillVehicleFlag()
{
    // PostgreSQL gets the literal false; other engines get 0.
    fill(dm_.SPZTable, QStringLiteral("UPDATE CISELNIK SET  OSOBNI = %1 WHERE (OSOBNI is NULL)")
                           .arg(dm_.connection().engine() == dataset::Engine::PostgreSQL ? QStringLiteral("false")
                                                                                         : QStringLiteral("0")));
}

void DataService::fillArrowDistance()
{
    fill(dm_.VykonyTable, QStringLiteral("UPDATE VYKONY SET  SIPKM = 0 WHERE (SIPKM is NULL)"));
}

void DataService::recountShift(const QVariant &centre, const QVariant &number, const QVariant &shiftId)
{
    dataset::Connection &connection = dm_.connection();
    // For each trip of the shift, the query yields its ID, its stored PocetV and the count of
    // Vykony rows with the same DS, Zaznam and IDZ whose IDV equals the trip's ID. The parameters
    // bind in the order centre, number, shiftId.
    QSqlQuery trips = connection.exec(
        QStringLiteral("SELECT v.ID, v.PocetV, (SELECT count(*) FROM Vykony w WHERE w.DS = v.DS AND w.Zaznam = v.Zaznam "
                       "AND w.IDZ = v.IDZ AND w.IDV = v.ID) FROM Vyjezdy v WHERE v.DS = ? AND v.Zaznam = ? AND v.IDZ = ?"),
        {centre, number, shiftId});
    // The changes are collected first and written only after the SELECT has been read to its end.
    QList<QPair<QVariant, qlonglong>> changed;
    int count = 0;
    while (trips.next()) {
        ++count;
        const qlonglong works = trips.value(2).toLongLong();
        // Example: PocetV 3 with 5 work rows becomes 5, and a null PocetV with 0 work rows becomes
        // 0.
        if (trips.value(1).isNull() || trips.value(1).toLongLong() != works)
            changed.append({trips.value(0), works});
    }
    progress_.lower(QStringLiteral("Počet výjezdů - %1").arg(count));
    // With nothing to change, no transaction is opened.
    if (changed.isEmpty())
        return;
    // All updates of the shift go into one transaction, which is committed only after every update
    // has run.
    dataset::Transaction transaction(connection);
    for (const auto &[id, works] : changed)
        connection.exec(QStringLiteral("UPDATE Vyjezdy SET PocetV = ? WHERE ID = ?"), {works, id});
    transaction.commit();
}

DataService::Outcome DataService::recountWork()
{
    datastore::BusyScope busy(op_);
    // VyjezdyTable stays closed during the recount and is reopened at the end, also after an
    // exception, so it reads the new PocetV values.
    dm_.VyjezdyTable->close();
    // Every shift of every centre, whatever the diary had chosen.
    dm_.SluzbaTable->setFilter(QString());
    dm_.SluzbaTable->setFiltered(false);
    Outcome outcome = Outcome::Done;
    try {
        // The whole shift list is read into memory first, so this SELECT is no longer being read
        // while recountShift runs its own queries and transactions.
        QSqlQuery shifts = dm_.connection().exec(QStringLiteral("SELECT DS, Zaznam, ID FROM Sluzba ORDER BY DS, Zaznam"));
        QList<QVariantList> list;
        while (shifts.next())
            list.append({shifts.value(0), shifts.value(1), shifts.value(2)});
        const int count = int(list.size());
        for (int position = 0; position < count; ++position) {
            if (progress_.cancelled()) {
                outcome = Outcome::Cancelled;
                break;
            }
            const QVariantList &shift = list.at(position);
            // shiftLabel takes the number before the centre, so Zaznam is at index 1 and DS at
            // index 0.
            progress_.upper(shiftLabel(shift.at(1), shift.at(0), count, position + 1));
            progress_.fraction(position, count);
            recountShift(shift.at(0), shift.at(1), shift.at(2));
        }
    } catch (...) {
        dm_.VyjezdyTable->open();
        throw;
    }
    dm_.VyjezdyTable->open();
    op_.beep();
    // The message appears only on completion; a cancelled run only beeps.
    if (outcome == Outcome::Done)
        op_.message(QStringLiteral("Dokončeno"));
    return outcome;
}

} // namespace maintenance
