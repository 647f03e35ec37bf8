/*
 * Empties named groups of tables of the current database. groups() builds the fixed list of
 * captions and their Delete statements once, and group() finds one group by its caption. run()
 * takes the operator through a backup offer and a confirmation, then executes that group's
 * statements in one transaction on the data module's connection. The login-log group is handled
 * apart: its table object is closed around the deletion and reopened afterwards, also when a
 * statement fails, and it runs without the busy scope and the closing beep.
 */
#include "seasondeletion.h"

#include "dataset/error.h"
#include "dataset/transaction.h"

#include <optional>

namespace maintenance {

namespace {

// One statement per table, with the suffix appended to the name: ("OS", "_Shadow") gives "Delete
// from OS_Shadow".
QStringList deletions(const QStringList &tables, const QString &suffix = {})
{
    QStringList statements;
    for (const QString &table : tables)
        statements << QStringLiteral("Delete from ") + table + suffix;
    return statements;
}

const QString LogGroup = QStringLiteral("Log uživatelů");

} // namespace

// Built once on the first call and kept for the program's lifetime, so group() can hand out
// pointers into it. CPohot is emptied only with the live code lists, not with their history
// copies.
const QList<SeasonDeletion::Group> &SeasonDeletion::groups()
{
    static const QStringList codeLists{
        QStringLiteral("Ciselnik"), QStringLiteral("Mzdykmen"), QStringLiteral("OS"),       QStringLiteral("DS"),
        QStringLiteral("Oblast"),   QStringLiteral("CV"),       QStringLiteral("Okruhy"),   QStringLiteral("cSilnic"),
        QStringLiteral("Odber"),    QStringLiteral("MNakl"),    QStringLiteral("Internet"), QStringLiteral("cPrubeh")};
    static const QStringList diary{
        QStringLiteral("Dilny"),   QStringLiteral("Disp"),    QStringLiteral("ExDisp"),   QStringLiteral("Nakladka"),
        QStringLiteral("Pocasi"),  QStringLiteral("Pohot"),   QStringLiteral("PohotH"),   QStringLiteral("Prubeh"),
        QStringLiteral("Poznamka"), QStringLiteral("Sjizdnost"), QStringLiteral("Vyjezdy"), QStringLiteral("Vykony"),
        QStringLiteral("Sluzba")};
    // The history group names its tables in its own order.
    static const QStringList codeListHistory{
        QStringLiteral("Ciselnik"), QStringLiteral("Mzdykmen"), QStringLiteral("OS"),      QStringLiteral("DS"),
        QStringLiteral("Oblast"),   QStringLiteral("CV"),       QStringLiteral("Okruhy"),  QStringLiteral("cSilnic"),
        QStringLiteral("Odber"),    QStringLiteral("MNakl"),    QStringLiteral("cPrubeh"), QStringLiteral("Internet")};
    static const QList<Group> list{
        {QStringLiteral("Číselníky"), deletions(codeLists) << QStringLiteral("Delete from CPohot")},
        {QStringLiteral("Data deník"), deletions(diary)},
        {LogGroup, {QStringLiteral("Delete from UzivatelLog")}},
        {QStringLiteral("Číselníky-shadow"), deletions(codeListHistory, QStringLiteral("_Shadow"))},
        {QStringLiteral("Data deník- shadow"), deletions(diary, QStringLiteral("_Shadow"))},
    };
    return list;
}

const SeasonDeletion::Group *SeasonDeletion::group(const QString &caption)
{
    // Exact, case-sensitive match on the caption; the first group that has it wins.
    for (const Group &g : groups())
        if (g.caption == caption)
            return &g;
    return nullptr;
}

SeasonDeletion::SeasonDeletion(datastore::SQLDM1 &dm, datastore::OperatorInterface &op, std::function<bool()> backup)
    : dm_(dm), op_(op), backup_(std::move(backup))
{
}

QString SeasonDeletion::question(const QString &caption)
{
    return QStringLiteral("Opravdu smazat %1? Akci nelze vrátit.").arg(caption);
}

QString SeasonDeletion::backupOffer()
{
    return QStringLiteral("Před mazáním je dobré databázi zálohovat. Zálohovat ji nyní?");
}

bool SeasonDeletion::run(const QString &caption)
{
    const Group *g = group(caption);
    if (!g)
        throw dataset::Error(QStringLiteral("Neznámá skupina mazání %1.").arg(caption));
    // Declining the backup offer still goes on to the confirmation. Accepting it stops here unless
    // a backup callback exists and reports success.
    if (op_.question(backupOffer()) && !(backup_ && backup_()))
        return false;
    if (!op_.question(question(caption)))
        return false;
    const bool log = caption == LogGroup;
    std::optional<datastore::BusyScope> busy;
    if (!log)
        busy.emplace(op_);
    // The log table is closed for the deletion and reopened on both paths below, so the data
    // module never keeps it closed.
    if (log)
        dm_.LOGTable->close();
    try {
        dataset::Transaction transaction(dm_.connection());
        for (const QString &statement : g->statements)
            dm_.connection().exec(statement);
        // Commit is reached only after every statement of the group has succeeded.
        transaction.commit();
    } catch (...) {
        if (log)
            dm_.LOGTable->open();
        throw;
    }
    if (log) {
        dm_.LOGTable->open();
        return true;
    }
    op_.beep();
    return true;
}

} // namespace maintenance
