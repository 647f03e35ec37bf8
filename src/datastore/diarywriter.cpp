/*
 * Inserts diary rows straight into the database tables, one shift at a time. Each table gets one
 * RowInserter, created on first use and reused after, so the columns given on that first use fix
 * the table's layout. Trips and work rows can also go through lazily created BatchInserter
 * batches. Most rows are built by valuesOf in the order columnsOf names: the shift link DS, Zaznam
 * and IDZ, then the table's own columns, then the audit stamp. shift() returns the ShiftRef that
 * every later call takes, so a shift row is written before its entries.
 */
#include "diarywriter.h"

#include "dataset/datetime.h"

#include <QSqlQuery>

using dataset::DateTime;

namespace datastore {

namespace {

// The order must match the first three values in valuesOf.
const QStringList LinkColumns{QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("IDZ")};
const QStringList AuditColumns{QStringLiteral("sDatumP"), QStringLiteral("sDatumE"), QStringLiteral("sUser"),
                               QStringLiteral("sKod")};

// Index 2 is the user column, which one table spells differently (Dilny passes "sUSER").
QStringList columnsOf(const QStringList &own, const QString &userColumn = QStringLiteral("sUser"))
{
    QStringList audit = AuditColumns;
    audit[2] = userColumn;
    return LinkColumns + own + audit;
}

QVariantList valuesOf(const ShiftRef &shift, const QVariantList &own, const AuditStamp &stamp)
{
    // stamp.at fills both sDatumP and sDatumE, so a new row reads as created and last edited at
    // the same moment.
    return QVariantList{shift.ds, shift.zaznam, shift.id} + own
        + QVariantList{stamp.at, stamp.at, stamp.user, stamp.level};
}

QVariant textOrNull(const QString &text)
{
    // Empty text is stored as NULL, not as an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

DiaryWriter::DiaryWriter(const dataset::Connection &connection) : connection_(connection) {}

DiaryWriter::~DiaryWriter() = default;

RowInserter &DiaryWriter::inserter(const QString &table, const QStringList &columns, const QString &key)
{
    // Inserters are found by table name alone, so the columns and key of a later call for the same
    // table are ignored.
    for (auto &[name, inserter] : inserters_)
        if (name == table)
            return *inserter;
    // The unique_ptr keeps each inserter at a fixed address as the vector grows, so references
    // already returned stay valid.
    inserters_.emplace_back(table, std::make_unique<RowInserter>(connection_, table, columns, key));
    return *inserters_.back().second;
}

qlonglong DiaryWriter::rowCount() const
{
    qlonglong total = 0;
    // Adds the counts of every single-row inserter and of whichever batches have been created so
    // far.
    for (const auto &entry : inserters_)
        total += entry.second->count();
    for (const auto *batch : {tripBatch_.get(), workBatch_.get()})
        if (batch)
            total += batch->count();
    return total;
}

QVariant DiaryWriter::day(const QDateTime &at)
{
    // Only the date is kept, at midnight.
    return DateTime::fromDate(at.date());
}

QVariant DiaryWriter::timeOf(const QDateTime &at)
{
    return DateTime::fromTime(at.time());
}

QVariant DiaryWriter::timeOf(QTime time)
{
    // An invalid time is written as 00:00, not as NULL.
    return DateTime::fromTime(time.isValid() ? time : QTime(0, 0));
}

ShiftRef DiaryWriter::shift(const QString &ds, int zaznam, QDate day, QTime start, const QString &dayForecast,
                            const QString &nightForecast, bool closingMarker, const AuditStamp &stamp)
{
    // A shift row has no link columns, since it is the shift itself. Its inserted key becomes
    // ShiftRef.id and the IDZ of every entry; closingMarker goes to XHeslo and IM starts false.
    RowInserter &shifts = inserter(
        QStringLiteral("Sluzba"),
        {QStringLiteral("DS"), QStringLiteral("Zaznam"), QStringLiteral("ZDne"), QStringLiteral("OdHod"),
         QStringLiteral("Noc"), QStringLiteral("Den"), QStringLiteral("XHeslo"), QStringLiteral("IM"),
         QStringLiteral("sDatumP"), QStringLiteral("sDatumE"), QStringLiteral("sUser"), QStringLiteral("sKod")});
    // The diary edits Noc on its line "Den:" and Den on its line "Noc:".
    const QVariant id = shifts.insert({ds, zaznam, DateTime::fromDate(day), DateTime::fromTime(start),
                                       textOrNull(dayForecast), textOrNull(nightForecast), closingMarker, false, stamp.at,
                                       stamp.at, stamp.user, stamp.level});
    return ShiftRef{ds, zaznam, id.toLongLong()};
}

void DiaryWriter::dispatcher(const ShiftRef &shift, const QString &person, const QDateTime &from,
                             const QDateTime &to, const AuditStamp &stamp)
{
    // Od and Do are times only. Datum comes from the start, so a duty that ends the next morning
    // keeps its start date.
    inserter(QStringLiteral("Disp"), columnsOf({QStringLiteral("OsCislo"), QStringLiteral("Datum"), QStringLiteral("Od"),
                                                QStringLiteral("Do"), QStringLiteral("Im")}))
        .insert(valuesOf(shift, {person, day(from), timeOf(from), timeOf(to), false}, stamp));
}

void DiaryWriter::externalDispatcher(const ShiftRef &shift, const QString &centre, const QString &person,
                                     const QDateTime &from, const QDateTime &to, const AuditStamp &stamp)
{
    inserter(QStringLiteral("ExDisp"),
             columnsOf({QStringLiteral("DSP"), QStringLiteral("OsCislo"), QStringLiteral("Datum"), QStringLiteral("Od"),
                        QStringLiteral("Do"), QStringLiteral("Im")}))
        .insert(valuesOf(shift, {centre, person, day(from), timeOf(from), timeOf(to), false}, stamp));
}

void DiaryWriter::weather(const ShiftRef &shift, const WeatherRow &row, const AuditStamp &stamp)
{
    inserter(QStringLiteral("Pocasi"),
             columnsOf({QStringLiteral("Datum"), QStringLiteral("Cas"), QStringLiteral("Predal"), QStringLiteral("DSP"),
                        QStringLiteral("Teplota"), QStringLiteral("Kod_o"), QStringLiteral("Kod_VS"),
                        QStringLiteral("Kod_VR"), QStringLiteral("Narazy"), QStringLiteral("Kod_I"),
                        QStringLiteral("Kod_C"), QStringLiteral("Kod_D"), QStringLiteral("Poznamka"),
                        QStringLiteral("Im")}))
        .insert(valuesOf(shift,
                         {day(row.at), timeOf(row.at), row.reporter, row.dsp, row.temperature, row.cloud,
                          row.windDirection, row.windSpeed, row.gusts, row.intensity, row.character, row.kind,
                          textOrNull(row.note), false},
                         stamp));
}

void DiaryWriter::event(const ShiftRef &shift, const EventRow &row, const AuditStamp &stamp)
{
    inserter(QStringLiteral("Prubeh"),
             columnsOf({QStringLiteral("Datum"), QStringLiteral("Cas"), QStringLiteral("DSP"), QStringLiteral("Predal"),
                        QStringLiteral("Prevzal"), QStringLiteral("Popis"), QStringLiteral("Poznamka"),
                        QStringLiteral("Dul"), QStringLiteral("SPZ"), QStringLiteral("IDV"), QStringLiteral("IMP"),
                        QStringLiteral("Im")}))
        .insert(valuesOf(shift,
                         {day(row.at), timeOf(row.at), row.dsp, textOrNull(row.handedBy), textOrNull(row.takenBy),
                          row.text, textOrNull(row.note), row.important, textOrNull(row.vehicle), row.trip, false,
                          false},
                         stamp));
}

QStringList DiaryWriter::tripColumns()
{
    return columnsOf({QStringLiteral("DSP"), QStringLiteral("CV"), QStringLiteral("Datum"), QStringLiteral("Od"),
                      QStringLiteral("DO"), QStringLiteral("Oznameni"), QStringLiteral("Nakladka"),
                      QStringLiteral("OsCislo"), QStringLiteral("SPZ"), QStringLiteral("Okruh"), QStringLiteral("Porucha"),
                      QStringLiteral("Stazka"), QStringLiteral("SUS"), QStringLiteral("Poznamka"),
                      QStringLiteral("Vlastnik"), QStringLiteral("OznameniB"), QStringLiteral("NakladkaB"),
                      QStringLiteral("Navrat"), QStringLiteral("PocetV"), QStringLiteral("Im")});
}

QVariantList DiaryWriter::tripValues(const ShiftRef &shift, const TripRow &row, const AuditStamp &stamp)
{
    // The departure gives both Datum and Od. OznameniB and NakladkaB are always true, while Navrat
    // is true only when a return time is set.
    return valuesOf(shift,
                    {row.dsp, row.owner, day(row.departure), timeOf(row.departure), timeOf(row.back),
                     timeOf(row.announced), timeOf(row.loaded), row.driver, row.vehicle, row.circuit,
                     textOrNull(row.state), textOrNull(row.sheet), row.own, textOrNull(row.note), row.ownerName, true,
                     true, row.back.isValid(), row.workRows, false},
                    stamp);
}

QStringList DiaryWriter::workColumns()
{
    return columnsOf({QStringLiteral("IDV"), QStringLiteral("cSilnice"), QStringLiteral("Mat"), QStringLiteral("Tuny"),
                      QStringLiteral("Tuny2"), QStringLiteral("Mat2"), QStringLiteral("km"), QStringLiteral("PluzeniKM"),
                      QStringLiteral("Traktor"), QStringLiteral("Sip"), QStringLiteral("Freza"), QStringLiteral("PoPl"),
                      QStringLiteral("JineKM"), QStringLiteral("Prejezd"), QStringLiteral("Okruh"), QStringLiteral("Im"),
                      QStringLiteral("SipKM"), QStringLiteral("NAKLADAC")});
}

QVariantList DiaryWriter::workValues(const ShiftRef &shift, qlonglong trip, const WorkRow &row,
                                     const AuditStamp &stamp)
{
    // The trip key goes to IDV. Tractor, blower and loader hours are written as times of day on
    // day 0.
    return valuesOf(shift,
                    {trip, row.road, row.material, row.quantity, row.quantity2, row.material2, row.spreadKm,
                     row.ploughKm, row.tractorKm, timeOf(row.tractorHours), timeOf(row.blowerHours),
                     row.spreadPloughKm, row.inspectionKm, row.transferKm, row.circuit, false, row.arrowKm,
                     timeOf(row.loaderHours)},
                    stamp);
}

qlonglong DiaryWriter::trip(const ShiftRef &shift, const TripRow &row, const AuditStamp &stamp)
{
    // The single-row insert returns the new trip's key.
    return inserter(QStringLiteral("Vyjezdy"), tripColumns()).insert(tripValues(shift, row, stamp)).toLongLong();
}

void DiaryWriter::work(const ShiftRef &shift, qlonglong trip, const WorkRow &row, const AuditStamp &stamp)
{
    inserter(QStringLiteral("Vykony"), workColumns()).insert(workValues(shift, trip, row, stamp));
}

QList<qlonglong> DiaryWriter::trips(const ShiftRef &shift, const QList<TripRow> &rows, const AuditStamp &stamp)
{
    if (rows.isEmpty())
        return {};
    // The batch is created once and reused for the trips of later shifts.
    if (!tripBatch_)
        tripBatch_ = std::make_unique<BatchInserter>(connection_, QStringLiteral("Vyjezdy"), tripColumns());
    for (const TripRow &row : rows)
        tripBatch_->append(tripValues(shift, row, stamp));
    // The batch is flushed at once, because the keys are read back right after.
    tripBatch_->flush();
    // Keys are assigned in the order of the rows of a statement: the
    // shift's newest keys are these trips'.
    const dataset::SqlDialect &d = connection_.dialect();
    // Example: three trips are flushed. The query by descending ID returns 105, 104, 103 and then
    // older trips; prepending the first three gives 103, 104, 105 in the order of rows. This
    // relies on rising keys and on no other inserts for this shift in between.
    QSqlQuery query = connection_.exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = ? ORDER BY %1 DESC")
            .arg(d.quoteIdentifier(QStringLiteral("ID")), d.quoteIdentifier(QStringLiteral("Vyjezdy")),
                 d.quoteIdentifier(QStringLiteral("DS")), d.quoteIdentifier(QStringLiteral("Zaznam")),
                 d.quoteIdentifier(QStringLiteral("IDZ"))),
        {shift.ds, shift.zaznam, shift.id});
    QList<qlonglong> keys;
    // The loop stops after rows.size() keys, and returns fewer when the query finds fewer rows.
    while (keys.size() < rows.size() && query.next())
        keys.prepend(query.value(0).toLongLong());
    return keys;
}

void DiaryWriter::queueWork(const ShiftRef &shift, qlonglong trip, const WorkRow &row, const AuditStamp &stamp)
{
    if (!workBatch_)
        workBatch_ = std::make_unique<BatchInserter>(connection_, QStringLiteral("Vykony"), workColumns());
    // Queued work rows are written only when flush() runs.
    workBatch_->append(workValues(shift, trip, row, stamp));
}

void DiaryWriter::flush()
{
    // Only the work batch is flushed here, because trips() flushes the trip batch itself.
    if (workBatch_)
        workBatch_->flush();
}

void DiaryWriter::loading(const ShiftRef &shift, const LoadingRow &row, const AuditStamp &stamp)
{
    inserter(QStringLiteral("Nakladka"),
             columnsOf({QStringLiteral("OsCislo"), QStringLiteral("SK"), QStringLiteral("Mat"), QStringLiteral("Mnozstvi"),
                        QStringLiteral("SPZ"), QStringLiteral("ODB"), QStringLiteral("Datum"), QStringLiteral("Cas"),
                        QStringLiteral("Poznamka"), QStringLiteral("SUS"), QStringLiteral("IM")}))
        .insert(valuesOf(shift,
                         {textOrNull(row.person), row.depot, row.material, row.quantity, textOrNull(row.vehicle),
                          row.recipient, day(row.at), timeOf(row.at), textOrNull(row.note), row.recipientIsCentre,
                          false},
                         stamp));
}

void DiaryWriter::standby(const ShiftRef &shift, const StandbyRow &row, const AuditStamp &stamp)
{
    // Datum comes from the date of the standby's start. OdP and DoP are times only.
    inserter(QStringLiteral("Pohot"),
             columnsOf({QStringLiteral("DSP"), QStringLiteral("OsCislo"), QStringLiteral("OdP"), QStringLiteral("DoP"),
                        QStringLiteral("Datum"), QStringLiteral("V1"), QStringLiteral("IM"), QStringLiteral("TRI")}))
        .insert(valuesOf(shift,
                         {row.dsp, row.person, timeOf(row.from), timeOf(row.to), day(row.from), row.kind, false,
                          row.firstClass},
                         stamp));
}

void DiaryWriter::passability(const ShiftRef &shift, const QDateTime &at, const QString &takenBy,
                              const QString &text, const AuditStamp &stamp)
{
    inserter(QStringLiteral("Sjizdnost"),
             columnsOf({QStringLiteral("Datum"), QStringLiteral("Cas"), QStringLiteral("Jmeno"), QStringLiteral("Popis"),
                        QStringLiteral("Im")}))
        .insert(valuesOf(shift, {day(at), timeOf(at), takenBy, text, false}, stamp));
}

void DiaryWriter::workshop(const ShiftRef &shift, const QString &person, const QString &dsp, const QDateTime &from,
                           const QDateTime &to, const QString &text, const AuditStamp &stamp)
{
    // Dilny names its user column "sUSER", which columnsOf puts in place of "sUser".
    inserter(QStringLiteral("Dilny"),
             columnsOf({QStringLiteral("OsCislo"), QStringLiteral("Datum"), QStringLiteral("Od"), QStringLiteral("Do"),
                        QStringLiteral("Popis"), QStringLiteral("DSP"), QStringLiteral("Im")},
                       QStringLiteral("sUSER")))
        .insert(valuesOf(shift, {person, day(from), timeOf(from), timeOf(to), text, dsp, false}, stamp));
}

} // namespace datastore
