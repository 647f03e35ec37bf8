/*
 * Installs the record rules of trips (Vyjezdy), their work rows (Vykony) and loading (Nakladka) on
 * the data module's datasets, through EntryCommon and rules of its own. Changing a trip's field
 * fills in the vehicle's data, passes the circuit on to every work row, or stamps a time for a
 * ticked box. Each write of a work row also stores the trip's PocetV in the database. For a new
 * row where the engine can fold writes, that count rides in the row's own statement
 * (CountWithNewWorkRow). Otherwise it is a separate update under the trip's row lock
 * (CountWorkRowsOfTrip). The stored count waits in countedTrip_/countedRows_ until afterPost or
 * afterDelete hands it to the shown trip (ShowCountOnTrip).
 */
#include "triprules.h"

#include "diarycalc.h"

#include "dataset/connection.h"
#include "dataset/datetime.h"
#include "dataset/error.h"
#include "dataset/transaction.h"

#include <utility>

namespace datastore {

using dataset::Dataset;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

TripRules::TripRules(SQLDM1 &dm) : dm_(dm), common_(dm)
{
    Dataset &trips = *dm_.VyjezdyTable;
    Dataset &work = *dm_.VykonyTable;
    Dataset &loading = *dm_.NakladkaTable;

    // Loading rows get the common rules with "O", trips and work rows with "0".
    common_.install(trips, u"0"_s);
    common_.install(work, u"0"_s);
    common_.install(loading, u"O"_s);

    trips.events.newRecord.add([this](Dataset &ds) { VyjezdyTableNewRecord(ds); });
    // A new start time re-dates the trip from the shift.
    trips.onFieldChange(u"Od"_s, [this](dataset::Field field) { common_.DateFromShift(field.dataset(), u"Od"_s, true); });
    trips.onFieldChange(u"SPZ"_s, [this](dataset::Field field) { VyjezdyTableSPZChange(field); });
    trips.onFieldChange(u"Okruh"_s, [this](dataset::Field field) { VyjezdyTableOkruhChange(field); });
    // Each box drives its own time field: OznameniB drives Oznameni, NakladkaB drives Nakladka,
    // and Navrat drives DO.
    trips.onFieldChange(u"OznameniB"_s, [this](dataset::Field box) { VyjezdyTableCheckBoxChange(box, u"Oznameni"_s); });
    trips.onFieldChange(u"NakladkaB"_s, [this](dataset::Field box) { VyjezdyTableCheckBoxChange(box, u"Nakladka"_s); });
    trips.onFieldChange(u"Navrat"_s, [this](dataset::Field box) { VyjezdyTableCheckBoxChange(box, u"DO"_s); });

    work.events.newRecord.add([this](Dataset &ds) { VykonyTableNewRecord(ds); });
    // Runs before inWriteTransaction for the same write. It sets countFolded_, which
    // CountWorkRowsOfTrip reads and resets.
    work.events.foldIntoWrite.add([this](Dataset &ds, dataset::FoldedWrite &write) { CountWithNewWorkRow(ds, write); });
    work.events.inWriteTransaction.add([this](Dataset &ds) { CountWorkRowsOfTrip(ds); });
    // After both a post and a delete, the count stored during the write moves onto the trip shown.
    work.events.afterPost.add([this](Dataset &ds) { VykonyTableAfterPost(ds); });
    work.events.afterDelete.add([this](Dataset &ds) { VykonyTableAfterDelete(ds); });
    work.events.calcFields.add([this](Dataset &ds) { VykonyTableCalcFields(ds); });

    loading.events.newRecord.add([this](Dataset &ds) { NakladkaTableNewRecord(ds); });
    loading.onFieldChange(u"Cas"_s, [this](dataset::Field field) { common_.DateFromShift(field.dataset(), u"Cas"_s, true); });
    loading.events.calcFields.add([this](Dataset &ds) { NakladkaTableCalcFields(ds); });
}

// ---------------------------------------------------------------- trips

void TripRules::VyjezdyTableNewRecord(Dataset &ds)
{
    Dataset &shift = *dm_.SluzbaTable;
    // DSP starts as the centre of the current shift, and only when the shift table is open and not
    // empty.
    if (shift.isActive() && !shift.isEmpty())
        ds.fieldByName(u"DSP"_s).setValue(shift.fieldByName(u"DS"_s).value());
    // Dates the trip from the shift (stamped dating).
    ds.fieldByName(u"Od"_s).setValue(common_.timeToMinute());
}

void TripRules::VyjezdyTableSPZChange(dataset::Field field)
{
    Dataset &trip = field.dataset();
    // The lookup values come from the vehicle list through the SPZ-prefixed fields.
    if (!trip.isEditing())
        trip.edit();
    // From the vehicle list; a code not in the list empties all four.
    trip.fieldByName(u"DSP"_s).setValue(trip.fieldByName(u"SPZDS"_s).value());
    trip.fieldByName(u"SUS"_s).setValue(trip.fieldByName(u"SPZSUS"_s).value());
    trip.fieldByName(u"CV"_s).setValue(trip.fieldByName(u"SPZCV"_s).value());
    trip.fieldByName(u"Vlastnik"_s).setValue(trip.fieldByName(u"VlastnikP"_s).value());
}

void TripRules::VyjezdyTableOkruhChange(dataset::Field field)
{
    Dataset &work = *dm_.VykonyTable;
    // With no work rows open, a circuit change touches nothing below the trip.
    if (!work.isActive() || work.isEmpty())
        return;
    const QVariant circuit = field.value();
    // Each work row is posted through its own rules; the trip stays in edit.
    work.first();
    // Each row goes through edit and post, so every row's own rules run, the write-time count
    // included. The work cursor ends past the last row.
    while (!work.eof()) {
        work.edit();
        work.fieldByName(u"Okruh"_s).setValue(circuit);
        work.post();
        work.next();
    }
}

void TripRules::VyjezdyTableCheckBoxChange(dataset::Field box, const QString &timeField)
{
    Dataset &trip = box.dataset();
    // A null box counts as unticked. Ticking stamps the time with seconds; unticking empties the
    // time field.
    const bool ticked = !box.isNull() && box.asBoolean();
    trip.fieldByName(timeField).setValue(ticked ? QVariant(common_.timeWithSeconds()) : QVariant());
}

// ---------------------------------------------------------------- work rows

void TripRules::VykonyTableNewRecord(Dataset &ds)
{
    // The three machine clocks start at 00:00 rather than empty.
    const QDateTime none = DateTime::fromTime(QTime(0, 0));
    for (const QString &time : {u"Sip"_s, u"Freza"_s, u"NAKLADAC"_s})
        ds.fieldByName(time).setValue(none);
    for (const QString &code : {u"cSilnice"_s, u"Mat"_s, u"Mat2"_s})
        ds.fieldByName(code).setValue(u"0"_s);
    for (const QString &amount : {u"Tuny"_s, u"Tuny2"_s, u"km"_s, u"PoPl"_s, u"PluzeniKM"_s, u"JineKM"_s,
                                  u"Prejezd"_s, u"Traktor"_s, u"SipKM"_s})
        ds.fieldByName(amount).setValue(0);
    Dataset &trip = *dm_.VyjezdyTable;
    // A new work row takes the circuit of the current trip when one is shown.
    if (trip.isActive() && !trip.isEmpty())
        ds.fieldByName(u"Okruh"_s).setValue(trip.fieldByName(u"Okruh"_s).value());
}

// The work rows stored under the trip: those carrying its link values.
dataset::SqlText TripRules::WorkRowsOfTrip(Dataset &work) const
{
    // Builds a parenthesised COUNT subquery over the four link columns, with a null value written
    // as IS NULL because "= NULL" matches no row. For DS "10", Zaznam 5, IDZ null and IDV 7, it
    // gives "(SELECT COUNT(*) FROM … WHERE DS = ? AND Zaznam = ? AND IDZ IS NULL AND IDV = ?)"
    // with three bound values.
    const dataset::SqlDialect &sql = work.connection().dialect();
    const QStringList link{u"DS"_s, u"Zaznam"_s, u"IDZ"_s, u"IDV"_s};
    dataset::SqlText count;
    count.append(u"(SELECT COUNT(*) FROM "_s + sql.quoteIdentifier(work.tableName()) + u" WHERE "_s);
    for (const QString &column : link) {
        const QVariant value = work.fieldByName(column).value();
        // Only the first link column goes without a leading AND.
        count.append(column == link.first() ? QString() : u" AND "_s);
        if (value.isNull())
            count.append(sql.quoteIdentifier(column) + u" IS NULL"_s);
        else
            count.append(sql.quoteIdentifier(column) + u" = "_s).bind(sql.toParam(value));
    }
    return count.append(u")"_s);
}

// A new work row where the engine folds writes: its own statement stores
// the trip's count, under the trip's row lock that statement's update
// takes. A trip row that another writer changed since the statement's
// snapshot (a work row of the trip added or deleted at the same moment,
// counted under the same lock) takes one more than that writer stored;
// any other the count of its stored rows, which the statement sees all of,
// and the new one.
void TripRules::CountWithNewWorkRow(Dataset &work, dataset::FoldedWrite &write)
{
    // Reset before any early return, so a write that does not fold never leaves the flag set from
    // an earlier write.
    countFolded_ = false;
    const dataset::SqlDialect &sql = work.connection().dialect();
    const QString changedMeanwhile = sql.writtenSinceSnapshot(sql.quoteIdentifier(u"RowVer"_s));
    const QVariant trip = work.fieldByName(u"IDV"_s).value();
    // Folds only new rows with a trip, on a dialect that can test whether a row was written since
    // the snapshot. An empty test text means it cannot.
    if (work.state() != dataset::DatasetState::Insert || trip.isNull() || changedMeanwhile.isEmpty())
        return;
    const QString count = sql.quoteIdentifier(u"PocetV"_s);
    dataset::SqlText update;
    // Example: a trip with 3 stored rows gets 3 + 1 = 4. If another writer has already changed the
    // trip row to 4 since the snapshot, the CASE takes COALESCE(4, 0) + 1 = 5.
    update.append(u"UPDATE "_s + sql.quoteIdentifier(dm_.VyjezdyTable->tableName()) + u" SET "_s + count
                  + u" = CASE WHEN "_s + changedMeanwhile + u" THEN COALESCE("_s + count + u", 0) + 1 ELSE "_s)
        .append(WorkRowsOfTrip(work))
        .append(u" + 1 END WHERE "_s + sql.quoteIdentifier(u"ID"_s) + u" = "_s)
        .bind(trip)
        .append(u" RETURNING "_s + count);
    // The tag names the returned PocetV, which CountWorkRowsOfTrip reads back through
    // foldedResult.
    write.alsoWrite(update, u"PocetV_zapis"_s);
    write.carriesStep();
    countFolded_ = true;
}

void TripRules::CountWorkRowsOfTrip(Dataset &work)
{
    // Cleared on every write, so a write that stores no count can never show the count of an
    // earlier one.
    countedTrip_ = countedRows_ = QVariant();
    const QVariant trip = work.fieldByName(u"IDV"_s).value();
    if (trip.isNull())
        return;
    // std::exchange clears the flag as it is read, so it applies to this folded write only.
    if (work.writeFolded() && std::exchange(countFolded_, false)) {
        const QVariant stored = work.foldedResult(u"PocetV_zapis"_s);
        // A null folded result leaves nothing to show.
        if (!stored.isNull()) {
            countedTrip_ = trip;
            countedRows_ = stored;
        }
        return;
    }
    dataset::Connection &db = work.connection();
    const dataset::SqlDialect &sql = db.dialect();
    const QString trips = sql.quoteIdentifier(dm_.VyjezdyTable->tableName());
    const QString id = sql.quoteIdentifier(u"ID"_s);
    // The trip row is locked before counting, so writers adding to the same trip count one after
    // another.
    dataset::Transaction::lockRow(db, dm_.VyjezdyTable->tableName(), u"ID"_s, trip);
    dataset::SqlText count;
    // Without a fold, the count is the plain number of stored rows, the current one included once
    // the write has stored it.
    count.append(u"UPDATE "_s + trips + u" SET "_s + sql.quoteIdentifier(u"PocetV"_s) + u" = "_s)
        .append(WorkRowsOfTrip(work))
        .append(u" WHERE "_s + id + u" = "_s)
        .bind(trip);
    // The count comes back with the update where the engine can say it in
    // one statement (SQL Server's OUTPUT would refuse a table with triggers).
    const bool returning = db.engine() != dataset::Engine::SqlServer;
    // Every engine other than SQL Server returns the count with the update; SQL Server reads it
    // back with a separate SELECT.
    if (returning)
        count.append(u" RETURNING "_s + sql.quoteIdentifier(u"PocetV"_s));
    QSqlQuery stored = db.exec(count);
    if (!returning)
        stored = db.exec(u"SELECT "_s + sql.quoteIdentifier(u"PocetV"_s) + u" FROM "_s + trips + u" WHERE "_s + id
                             + u" = ?"_s,
                         {trip});
    // No returned row (the trip is gone) leaves nothing to show.
    if (stored.next()) {
        countedTrip_ = trip;
        countedRows_ = stored.value(0);
    }
    stored.finish(); // read: the statement may run again for the next trip
}

void TripRules::ShowCountOnTrip()
{
    Dataset &trip = *dm_.VyjezdyTable;
    // Nothing counted, or no trip shown: nothing to do, and the stash keeps its value until the
    // next write clears it.
    if (countedTrip_.isNull() || !trip.isActive() || trip.isEmpty())
        return;
    // Ids are compared as key text, so the same key held in differently typed values still
    // matches. Only the trip counted takes the value.
    if (dataset::keyText(trip.fieldByName(u"ID"_s).value()) == dataset::keyText(countedTrip_))
        trip.adoptStoredValue(u"PocetV"_s, countedRows_);
    // The stash is emptied even when the trip shown is a different one.
    countedTrip_ = countedRows_ = QVariant();
}

void TripRules::VykonyTableAfterPost(Dataset &)
{
    ShowCountOnTrip();
}

void TripRules::VykonyTableAfterDelete(Dataset &)
{
    ShowCountOnTrip();
}

void TripRules::VykonyTableCalcFields(Dataset &ds)
{
    const auto value = [&ds](const QString &name) { return ds.fieldByName(name).value(); };
    const struct {
        QString time, hours, minutes;
    } clocks[] = {{u"Sip"_s, u"PHod"_s, u"PMin"_s},
                  {u"Freza"_s, u"PHod2"_s, u"PMin2"_s},
                  {u"NAKLADAC"_s, u"PHod3"_s, u"PMin3"_s}};
    // Each clock that hoursMinutes can split fills its own hour and minute fields; the others keep
    // their values.
    for (const auto &c : clocks)
        if (const auto hm = hoursMinutes(value(c.time))) {
            ds.fieldByName(c.hours).setValue(hm->hours);
            ds.fieldByName(c.minutes).setValue(hm->minutes);
        }

    // Traktor is no part of the distance driven.
    if (const auto driven = sumOfAll({value(u"km"_s), value(u"PoPl"_s), value(u"PluzeniKM"_s), value(u"JineKM"_s),
                                      value(u"Prejezd"_s), value(u"SipKM"_s)}))
        ds.fieldByName(u"UjetoP"_s).setValue(*driven);

    // The spreading rate comes from distance, both materials with their tonnage, and the width.
    // Gramaz is written only when spreadingRate yields a value.
    const Spreading spreading{value(u"km"_s),   value(u"PoPl"_s), value(u"Tuny"_s), value(u"Mat"_s),
                              value(u"Tuny2"_s), value(u"Mat2"_s), value(u"Sirka"_s)};
    if (const auto rate = spreadingRate(spreading))
        ds.fieldByName(u"Gramaz"_s).setValue(double(*rate));
}

// ---------------------------------------------------------------- loading

void TripRules::NakladkaTableNewRecord(Dataset &ds)
{
    // Dates the loading from the shift (stamped dating).
    ds.fieldByName(u"Cas"_s).setValue(common_.timeToMinute());
    // Material and amount start as the text "0".
    ds.fieldByName(u"Mat"_s).setValue(u"0"_s);
    ds.fieldByName(u"Mnozstvi"_s).setValue(u"0"_s);
}

void TripRules::NakladkaTableCalcFields(Dataset &ds)
{
    // loadingSplitField picks the field the amount belongs in from the material code. An empty
    // name means the amount is copied nowhere.
    const QString kind = loadingSplitField(ds.fieldByName(u"Mat"_s).value());
    if (!kind.isEmpty())
        ds.fieldByName(kind).setValue(ds.fieldByName(u"Mnozstvi"_s).value());
}

} // namespace datastore
