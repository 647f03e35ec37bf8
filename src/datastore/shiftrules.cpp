#include "shiftrules.h"

#include "diarycalc.h"

#include "dataset/datetime.h"
#include "dataset/error.h"

namespace datastore {

using dataset::Dataset;
using dataset::DatasetState;
using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

namespace {

const QChar CR = QLatin1Char('\r');

} // namespace

ShiftRules::ShiftRules(SQLDM1 &dm) : dm_(dm), common_(dm)
{
    Dataset &shifts = *dm_.SluzbaTable;
    shifts.events.beforeInsert.add([this](Dataset &ds) { SluzbaTableBeforeInsert(ds); });
    shifts.events.newRecord.add([this](Dataset &ds) { SluzbaTableNewRecord(ds); });
    shifts.events.afterInsert.add([this](Dataset &ds) { SluzbaTableAfterInsert(ds); });
    // A closed shift is read-only below level "2" (its deletion is refused to all).
    shifts.events.beforeEdit.add([this](Dataset &ds) { common_.RefuseClosedShift(ds, false); });
    shifts.events.beforeEdit.add([this](Dataset &ds) { SluzbaTableBeforeEdit(ds); });
    shifts.events.beforePost.add([this](Dataset &ds) { SluzbaTableBeforePost(ds); });
    shifts.events.afterPost.add([this](Dataset &ds) { SluzbaTableAfterPost(ds); });
    shifts.events.postError.add([this](Dataset &ds, const dataset::PostError &error, dataset::ErrorAction &action) {
        SluzbaTablePostError(ds, error, action);
    });
    shifts.events.beforeDelete.add([this](Dataset &ds) { SluzbaTableBeforeDelete(ds); });
    shifts.events.afterDelete.add([this](Dataset &ds) { SluzbaTableAfterDelete(ds); });
    shifts.events.calcFields.add([this](Dataset &ds) { SluzbaTableCalcFields(ds); });
    shifts.onFieldChange(u"ZDne"_s, [this](dataset::Field field) { SluzbaTableStartChange(field); });
    shifts.onFieldChange(u"OdHod"_s, [this](dataset::Field field) { SluzbaTableStartChange(field); });
}

void ShiftRules::askShiftQuestion(const QString &caption, ShiftQuestion::Picture picture)
{
    ShiftQuestion question;
    if (!caption.isEmpty())
        question.caption = caption;
    question.text = dm_.QuestionText;
    question.picture = picture;
    question.red = dm_.ShiftDeleting;
    dm_.ShiftConfirmed = false;
    dm_.ShiftConfirmed = dm_.op().shiftQuestion(question);
}

// ---------------------------------------------------------------- creating

void ShiftRules::SluzbaTableBeforeInsert(Dataset &)
{
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    dm_.ShiftDeleting = false;
    dm_.ShiftConfirmed = false;
    dm_.QuestionText = u"Pořízením nového záznamu budou ostaní"_s + CR + u"záznamy uzamčeny !"_s + CR + CR
                       + u"Pořídit nový záznam ?"_s;
    askShiftQuestion(u"Pořízení nového záznamu"_s, ShiftQuestion::Picture::Creation);
    // The insert goes on whatever the answer: the post refuses it.
}

void ShiftRules::SluzbaTableNewRecord(Dataset &ds)
{
    ds.fieldByName(u"DS"_s).setValue(dm_.session().LoginDS);
    ds.fieldByName(u"ZDne"_s).setValue(DateTime::fromDate(dm_.clock().today()));
    // The start hour of the settings, to the second; a settings row without
    // one starts the shift at midnight.
    QTime start(0, 0);
    Dataset &settings = *dm_.NastavTable;
    if (settings.isActive() && !settings.isEmpty()) {
        const dataset::Field startHour = settings.fieldByName(u"PocDS"_s);
        if (!startHour.isNull()) {
            const QTime t = startHour.asDateTime().time();
            start = QTime(t.hour(), t.minute(), t.second());
        }
    }
    ds.fieldByName(u"OdHod"_s).setValue(DateTime::fromTime(start));
    ds.fieldByName(u"Zaznam"_s).setValue(nextShiftNumber());

    postingNewRecord_ = true;
    try {
        ds.post();
    } catch (...) {
        // The new row is dropped: nothing of it is left to re-date.
        postingNewRecord_ = false;
        dm_.ShiftStartChanged = false;
        throw;
    }
    postingNewRecord_ = false;
}

int ShiftRules::nextShiftNumber()
{
    Dataset &query = *dm_.MAXQuery;
    query.close();
    const QString centre = dataset::Condition::quotedText(dm_.session().LoginDS);
    query.setSqlText(QStringList{u"SELECT MAX(ZAZNAM) as ZAZNAM FROM SLUZBA"_s, u"WHERE DS="_s + centre});
    query.open();
    const QVariant highest = query.isEmpty() ? QVariant() : query.fieldByName(u"Zaznam"_s).value();
    query.close();
    // The maximum over every shift of the centre, whatever its date: a gap
    // left by a deleted shift is not filled.
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

void ShiftRules::SluzbaTableAfterInsert(Dataset &ds)
{
    dm_.ShiftDeleting = false;
    // The shift this workstation has just created, found again by its key:
    // the last row after the re-read may be another workstation's new shift.
    const dataset::Bookmark created = ds.bookmark();
    ds.refresh();
    if (!ds.gotoBookmark(created))
        ds.last();
}

// ---------------------------------------------------------------- editing and posting

void ShiftRules::SluzbaTableBeforeEdit(Dataset &ds)
{
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    dm_.ShiftConfirmed = true; // an edit needs no question
    ds.resyncAll();            // keeps the current row
}

void ShiftRules::SluzbaTableStartChange(dataset::Field)
{
    dm_.ShiftStartChanged = true;
}

void ShiftRules::SluzbaTableBeforePost(Dataset &ds)
{
    // The shift list is re-read right after the write (SluzbaTableAfterPost):
    // the row being posted keeps what this workstation read, so the write
    // cannot overwrite another user's change unseen.
    if (!dm_.ShiftConfirmed) {
        // Inside the new-record step the dataset drops the new row itself.
        if (!postingNewRecord_)
            ds.cancel();
        throw dataset::Abort{};
    }
    const QDateTime now = dm_.clock().now();
    if (ds.state() == DatasetState::Insert)
        ds.fieldByName(u"sDatumP"_s).setValue(now);
    ds.fieldByName(u"sKod"_s).setValue(dm_.session().LoginKod);
    ds.fieldByName(u"sUser"_s).setValue(dm_.session().LoginUser);
    ds.fieldByName(u"sDatumE"_s).setValue(now);
}

void ShiftRules::SluzbaTableAfterPost(Dataset &ds)
{
    ds.resyncAll();
    if (dm_.ShiftStartChanged) {
        BusyScope busy(dm_.op());
        RedateShiftEntries();
    }
    dm_.ShiftDeleting = false;
    dm_.ShiftStartChanged = false;
    ds.refresh();
}

void ShiftRules::SluzbaTablePostError(Dataset &, const dataset::PostError &, dataset::ErrorAction &action)
{
    // The post fails and the row stays; the operator has read why in Czech
    // (the engine's own text went to the log).
    dm_.op().message(shiftStoreFailedMessage());
    action = dataset::ErrorAction::Abort;
}

void ShiftRules::RedateShiftEntries()
{
    EventsUnderShift eventsUnderShift(dm_);
    const struct {
        Dataset *entries;
        QString timeField;
    } tables[] = {
        {dm_.PrubehTable, u"Cas"_s},     {dm_.PohotTable, u"OdP"_s},      {dm_.DispTable, u"Od"_s},
        {dm_.ExDispTable, u"Od"_s},      {dm_.PocasiTable, u"Cas"_s},     {dm_.VyjezdyTable, u"Od"_s},
        {dm_.SjizdnostTable, u"Cas"_s},  {dm_.DilnyTable, u"OD"_s},       {dm_.NakladkaTable, u"Cas"_s},
    };
    for (const auto &table : tables) {
        Dataset &entries = *table.entries;
        if (!entries.isActive())
            continue;
        const bool trips = &entries == dm_.VyjezdyTable;
        std::optional<ControlsSuspended> suspended;
        if (trips)
            suspended.emplace(std::initializer_list<Dataset *>{dm_.VyjezdyTable, dm_.VykonyTable});
        // The entries of the current shift as they are stored now.
        entries.requery();
        if (entries.isEmpty())
            continue;
        entries.first();
        while (!entries.eof()) {
            entries.edit();
            common_.DateFromShift(entries, table.timeField, true);
            entries.next(); // posts the entry through its own rules
        }
    }
    eventsUnderShift.restore();
}

// ---------------------------------------------------------------- deleting

void ShiftRules::SluzbaTableBeforeDelete(Dataset &ds)
{
    if (dm_.levelIs("4"))
        throw dataset::Abort{};
    dm_.ShiftDeleting = true;
    dm_.ShiftConfirmed = false;
    const dataset::Field closed = ds.fieldByName(u"XHeslo"_s);
    if (!closed.isNull() && !closed.asBoolean()) {
        dm_.op().message(u"Nemáte oprávnění smazat uzavřený záznam ! -> Nelze smazat !"_s);
    } else {
        dm_.QuestionText = CR + u"Smazat záznam číslo "_s + ds.fieldByName(u"Zaznam"_s).asString() + u" / "_s
                           + ds.fieldByName(u"DS"_s).asString() + u" ze dne "_s
                           + ds.fieldByName(u"ZDne"_s).asString() + CR + u" a všechny soubory související ?"_s;
        askShiftQuestion({}, ShiftQuestion::Picture::Deletion);
        if (dm_.ShiftConfirmed)
            deleteEntriesOfShift();
    }
    if (!dm_.ShiftConfirmed) {
        ds.cancel();
        throw dataset::Abort{};
    }
}

void ShiftRules::emptyDataset(Dataset &ds)
{
    if (!ds.isActive())
        return;
    // Also the entries other users added since this workstation read them:
    // none is left behind without its shift.
    ds.requery();
    while (!ds.isEmpty()) {
        ds.first();
        ds.remove();
    }
}

void ShiftRules::deleteEntriesOfShift()
{
    emptyDataset(*dm_.DispTable);
    emptyDataset(*dm_.ExDispTable);
    emptyDataset(*dm_.PocasiTable);
    {
        EventsUnderShift eventsUnderShift(dm_);
        emptyDataset(*dm_.PrubehTable);
        eventsUnderShift.restore();
    }
    Dataset &trips = *dm_.VyjezdyTable;
    if (trips.isActive()) {
        trips.requery();
        while (!trips.isEmpty()) {
            trips.first();
            emptyDataset(*dm_.VykonyTable);
            trips.remove();
        }
    }
    emptyDataset(*dm_.PohotTable);
    emptyDataset(*dm_.NakladkaTable);
    emptyDataset(*dm_.SjizdnostTable);
    emptyDataset(*dm_.DilnyTable);
}

void ShiftRules::SluzbaTableAfterDelete(Dataset &ds)
{
    dm_.ShiftDeleting = false;
    ds.refresh();
    ds.last();
    dm_.op().beep();
}

// ---------------------------------------------------------------- display

void ShiftRules::SluzbaTableCalcFields(Dataset &ds)
{
    const dataset::Field firstDay = ds.fieldByName(u"ZDne"_s);
    if (!firstDay.isNull())
        ds.fieldByName(u"DenT"_s).setValue(czechWeekday(firstDay.asDateTime().date()));
    const dataset::Field start = ds.fieldByName(u"OdHod"_s);
    if (!firstDay.isNull() && !start.isNull())
        ds.fieldByName(u"Pocatek"_s)
            .setValue(DateTime::shortDate(firstDay.asDateTime()) + u" - "_s + DateTime::longTime(start.asDateTime()));
    const dataset::Field lastDay = ds.fieldByName(u"NDne"_s);
    const dataset::Field end = ds.fieldByName(u"DoHod"_s);
    if (!lastDay.isNull() && !end.isNull())
        ds.fieldByName(u"Konec"_s)
            .setValue(DateTime::shortDate(lastDay.asDateTime()) + u" - "_s + DateTime::longTime(end.asDateTime()));
}

} // namespace datastore
