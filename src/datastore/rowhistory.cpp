/*
 * Reads the history copies of audited rows and turns them into versions with their field changes,
 * or into the deleted rows of a shift. Both public calls first apply the user's rights and the
 * history notice, then query the history table with bound values. readCopies maps each result row
 * to a RowVersion, keeping the bookkeeping columns apart from the normalised data values.
 * changesBetween compares each copy with the one before it, column by column.
 */
#include "rowhistory.h"

#include "datamodule.h"

#include "dataset/datetime.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace datastore {

using dataset::DateTime;

namespace {

// The audited tables whose history table is not "<table>_Shadow".
const QHash<QString, QString> &oddHistoryNames()
{
    // Keyed in lower case, because historyTable lowers the name before looking it up.
    static const QHash<QString, QString> names{{QStringLiteral("mnakl"), QStringLiteral("MNakl_Shadow")}};
    return names;
}

// The audited tables, each with a history table.
const QStringList &auditedTables()
{
    static const QStringList tables{
        QStringLiteral("OS"),        QStringLiteral("DS"),       QStringLiteral("CV"),
        QStringLiteral("Okruhy"),    QStringLiteral("MzdyKmen"), QStringLiteral("Ciselnik"),
        QStringLiteral("CSilnic"),   QStringLiteral("Odber"),    QStringLiteral("MNAKL"),
        QStringLiteral("CPrubeh"),   QStringLiteral("Internet"), QStringLiteral("Oblast"),
        QStringLiteral("PohotH"),    QStringLiteral("Poznamka"), QStringLiteral("GramazPasmo"),
    };
    return tables;
}

// Columns that say who wrote a copy rather than what the row held.
bool isBookkeeping(const QString &column)
{
    static const QStringList columns{QStringLiteral("IDShadow"), QStringLiteral("ID"),      QStringLiteral("sUPD"),
                                     QStringLiteral("sPC"),      QStringLiteral("sDatumP"), QStringLiteral("sDatumE"),
                                     QStringLiteral("sUser"),    QStringLiteral("sKod")};
    // Matched regardless of letter case, so "id" or "SUPD" count as bookkeeping too.
    return columns.contains(column, Qt::CaseInsensitive);
}

// A stored value as the program handles it: date-times zone-less (SQLite
// hands them over as storage text), Booleans as Booleans whatever the
// engine stores.
QVariant normalized(const QSqlField &field, const QVariant &value)
{
    // Null is tested first, so a null Boolean stays null instead of becoming false.
    if (value.isNull())
        return {};
    if (field.metaType().id() == QMetaType::Bool)
        return value.toBool();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return DateTime::naive(value.toDateTime());
    case QMetaType::QDate:
        return DateTime::fromDate(value.toDate());
    case QMetaType::QString: {
        const QString text = value.toString();
        // Only text shaped like dddd-dd-dd at its start is tried as a stored date-time; when
        // fromStorage rejects it, the text stays as it is.
        if (text.size() >= 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-'))
            if (const auto moment = DateTime::fromStorage(text))
                return *moment;
        return value;
    }
    default:
        return value;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal; a null never equals a value, even 0 or an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QList<FieldChange> changesBetween(const RowVersion *previous, const RowVersion &current)
{
    QList<FieldChange> changes;
    // Fields are paired by position, which holds because every copy in one call comes from the
    // same query and record.
    for (int i = 0; i < current.values.size(); ++i) {
        const auto &[field, value] = current.values.at(i);
        // The first copy has no predecessor, so every non-null field counts as a change from null.
        const QVariant before = previous ? previous->values.value(i).second : QVariant();
        if (!sameValue(before, value))
            changes << FieldChange{field, before, value};
    }
    return changes;
}

QString centreOf(const RowVersion &version)
{
    // The DS column is found by name in any letter case; without it the centre is empty.
    for (const auto &[field, value] : version.values)
        if (field.compare(QLatin1String("DS"), Qt::CaseInsensitive) == 0)
            return value.toString();
    return {};
}

} // namespace

QString RowHistory::historyTable(const QString &table)
{
    const QString key = table.toLower();
    if (oddHistoryNames().contains(key))
        return oddHistoryNames().value(key);
    // Names are matched in any letter case, and the given spelling is kept: "disp" gives
    // "disp_Shadow". A table in neither list gives an empty name.
    const bool audited = auditedTables().contains(table, Qt::CaseInsensitive)
                         || shiftEntryTables().contains(table, Qt::CaseInsensitive);
    return audited ? table + QStringLiteral("_Shadow") : QString();
}

const QStringList &RowHistory::shiftEntryTables()
{
    static const QStringList tables{QStringLiteral("Disp"),     QStringLiteral("Pocasi"),   QStringLiteral("ExDisp"),
                                    QStringLiteral("Pohot"),    QStringLiteral("Vyjezdy"),  QStringLiteral("Vykony"),
                                    QStringLiteral("Prubeh"),   QStringLiteral("Sjizdnost"), QStringLiteral("Nakladka"),
                                    QStringLiteral("Dilny")};
    return tables;
}

QString RowHistory::actionText(const QString &marker)
{
    if (marker == QLatin1String("+"))
        return QStringLiteral("Nový záznam");
    if (marker == QLatin1String("0") || marker == QLatin1String("O"))
        return QStringLiteral("Změna");
    if (marker == QLatin1String("-"))
        return QStringLiteral("Smazání");
    // An unknown marker is shown quoted in the text rather than rejected.
    return QStringLiteral("Neznámá značka „%1“").arg(marker);
}

QString RowHistory::refusal() const
{
    // Only level "4" is refused outright here.
    return dm_.levelIs("4") ? LevelFourRefusal : QString();
}

QString RowHistory::notice() const
{
    return dm_.historyOn() ? QString() : HistoryOffNotice;
}

bool RowHistory::ownCentreOnly() const
{
    return dm_.levelIs("3");
}

QString RowHistory::otherCentreRefusal() const
{
    return QStringLiteral("Uživatel s oprávněním úrovně 3 vidí historii jen u záznamů vlastního střediska (DS %1).")
        .arg(dm_.session().LoginDS);
}

QList<RowVersion> RowHistory::readCopies(QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    // indexOf yields -1 for a missing column; only the workstation column is tested for that.
    const auto column = [&](const char *name) { return record.indexOf(QString::fromLatin1(name)); };
    const int copy = column("IDShadow"), id = column("ID"), marker = column("sUPD"), user = column("sUser"), level = column("sKod"),
              workstation = column("sPC"), when = column("sDatumE");
    QList<RowVersion> versions;
    while (query.next()) {
        RowVersion version;
        version.copy = query.value(copy).toLongLong();
        version.id = query.value(id).toLongLong();
        version.marker = query.value(marker).toString();
        version.action = actionText(version.marker);
        version.user = query.value(user).toString();
        version.level = query.value(level).toString();
        version.workstation = workstation < 0 ? QString() : query.value(workstation).toString();
        version.when = normalized(record.field(when), query.value(when)).toDateTime();
        for (int i = 0; i < record.count(); ++i) {
            // Bookkeeping columns stay out of values, so they never appear as changes.
            if (!isBookkeeping(record.fieldName(i)))
                version.values.append({record.fieldName(i), normalized(record.field(i), query.value(i))});
        }
        versions << version;
    }
    return versions;
}

RowHistory::Versions RowHistory::versions(const QString &table, const QVariant &id) const
{
    // Checks run in order: rights refusal, then no history table, then unsaved row. The notice is
    // kept in every case.
    Versions result{refusal(), notice(), {}};
    if (!result.refusal.isEmpty())
        return result;
    const QString history = historyTable(table);
    if (history.isEmpty()) {
        result.refusal = NoHistoryTable;
        return result;
    }
    if (id.isNull()) {
        result.refusal = NotSavedYet;
        return result;
    }
    const dataset::SqlDialect &dialect = dm_.connection().dialect();
    // Ordered by IDShadow so the copies run oldest first and each is compared with its real
    // predecessor.
    QSqlQuery query = dm_.connection().exec(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
            .arg(dialect.quoteIdentifier(history), dialect.quoteIdentifier(QStringLiteral("ID")),
                 dialect.quoteIdentifier(QStringLiteral("IDShadow"))),
        {id});
    const bool hasCentre = query.record().indexOf(QStringLiteral("DS")) >= 0;
    QList<RowVersion> copies = readCopies(query);
    // Changes are computed before the centre filter, so a kept copy still shows what changed since
    // the copy just before it, even if that copy is hidden.
    for (int i = 0; i < copies.size(); ++i)
        copies[i].changes = changesBetween(i > 0 ? &copies.at(i - 1) : nullptr, copies.at(i));
    // Level "3": only the copies in which the row was of the own centre.
    if (ownCentreOnly() && hasCentre) {
        const QString own = dm_.session().LoginDS;
        // Removing any copy sets the refusal, yet the remaining copies are still returned with it.
        if (copies.removeIf([&](const RowVersion &v) { return centreOf(v) != own; }) > 0)
            result.refusal = otherCentreRefusal();
    }
    result.versions = copies;
    return result;
}

QList<DeletedRow> RowHistory::deletedIn(const QString &table, const QString &centre, int shiftNumber) const
{
    const dataset::SqlDialect &dialect = dm_.connection().dialect();
    const auto q = [&](const char *name) { return dialect.quoteIdentifier(QString::fromLatin1(name)); };
    // deletedIn is given only shift entry tables, and historyTable maps each of them to a history
    // table.
    const QString history = dialect.quoteIdentifier(historyTable(table));
    // The last copy of each row of the shift, when it is a deletion and the
    // row is gone. The marker stands in the text: the index of the deletions
    // holds only the copies marked "-", and the engines use such an index only
    // for a condition they can see when planning.
    const QString sql =
        QStringLiteral("SELECT s.* FROM %1 s WHERE s.%3 = ? AND s.%4 = ? AND s.%5 = '-' "
                       "AND s.%6 = (SELECT MAX(t.%6) FROM %1 t WHERE t.%7 = s.%7) "
                       "AND NOT EXISTS (SELECT 1 FROM %2 x WHERE x.%7 = s.%7) ORDER BY s.%6")
            .arg(history, dialect.quoteIdentifier(table), q("DS"), q("Zaznam"), q("sUPD"), q("IDShadow"), q("ID"));
    // The centre and the shift number are bound in the order of the two placeholders.
    QSqlQuery query = dm_.connection().exec(sql, {centre, shiftNumber});
    QList<DeletedRow> rows;
    for (const RowVersion &copy : readCopies(query))
        rows << DeletedRow{table, copy.id, copy};
    return rows;
}

RowHistory::Deleted RowHistory::deletedInShift(const QString &centre, int shiftNumber) const
{
    Deleted result{refusal(), notice(), {}};
    // A level "3" user asking for another centre is refused; a refusal already set by level "4" is
    // kept.
    if (result.refusal.isEmpty() && ownCentreOnly() && centre != dm_.session().LoginDS)
        result.refusal = otherCentreRefusal();
    if (!result.refusal.isEmpty())
        return result;
    // Rows are appended table by table in the order of shiftEntryTables, and each table's rows are
    // ordered by IDShadow.
    for (const QString &table : shiftEntryTables())
        result.rows << deletedIn(table, centre, shiftNumber);
    return result;
}

} // namespace datastore
