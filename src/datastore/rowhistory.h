#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QSqlQuery;

namespace datastore {

class SQLDM1;

// One field that differs between two history copies of a row.
struct FieldChange {
    QString field;
    QVariant before; // null for the first copy of a row
    QVariant after;
};

// One history copy of a row: who wrote it, when, on which workstation, the
// marker in words and what changed against the copy before it.
struct RowVersion {
    qlonglong copy = 0; // IDShadow: the order of the copies
    qlonglong id = 0;   // the ID of the row
    QString marker;     // "+", "0", "O" or "-"
    QString action;     // the marker in Czech words
    QString user;
    QString level;
    QString workstation; // empty in copies older than the workstation column
    QDateTime when;      // sDatumE
    QList<FieldChange> changes;
    QList<QPair<QString, QVariant>> values; // the data fields of this copy, in column order
};

// A row of a shift's entry table that was deleted: its last history copy.
struct DeletedRow {
    QString table;
    qlonglong id = 0;
    RowVersion last;
};

// Reads the history copies of the rows of an audited table (the table's
// "_Shadow" history table) for the history window: the versions of one row
// with the fields each changed, and the deleted rows of one shift. Applies
// the rights of the logged-in user: level "4" sees nothing, level "3" only
// its own centre's rows. Every value reaches the database bound.
class RowHistory {
public:
    struct Versions {
        QString refusal; // why nothing is shown; empty when allowed
        QString notice;  // e.g. the history copies are switched off
        QList<RowVersion> versions;
    };
    struct Deleted {
        QString refusal;
        QString notice;
        QList<DeletedRow> rows;
    };

    static inline const QString LevelFourRefusal =
        QStringLiteral("Uživatel s oprávněním úrovně 4 nemá přístup k historii záznamů.");
    static inline const QString HistoryOffNotice =
        QStringLiteral("Ukládání historie záznamů je v nastavení vypnuto: nové změny se do historie nezapisují.");
    static inline const QString NoHistoryTable = QStringLiteral("U tohoto seznamu se historie záznamů nevede.");
    static inline const QString NotSavedYet = QStringLiteral("Záznam ještě nebyl uložen, a proto nemá historii.");

    explicit RowHistory(const SQLDM1 &dm) : dm_(dm) {}

    // The history table of an audited table ("MNAKL" -> "MNakl_Shadow");
    // empty for a table that keeps no history.
    static QString historyTable(const QString &table);
    // The tables of a shift's entries, in the order the diary shows them.
    static const QStringList &shiftEntryTables();
    // "+" nový záznam, "0"/"O" změna, "-" smazání.
    static QString actionText(const QString &marker);

    // The copies of the row of the table whose ID is id, oldest first.
    Versions versions(const QString &table, const QVariant &id) const;
    // The rows of the shift's entry tables whose last copy says they were
    // deleted and which are gone, each with its last values.
    Deleted deletedInShift(const QString &centre, int shiftNumber) const;

private:
    QString refusal() const;
    QString notice() const;
    bool ownCentreOnly() const;
    QString otherCentreRefusal() const;
    QList<RowVersion> readCopies(QSqlQuery &query) const;
    QList<DeletedRow> deletedIn(const QString &table, const QString &centre, int shiftNumber) const;

    const SQLDM1 &dm_;
};

} // namespace datastore
