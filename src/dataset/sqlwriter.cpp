/*
 * Builds the INSERT, UPDATE and DELETE statements of one table from a row's values, indexed like
 * the field definitions, and turns write refusals into Czech messages. Every value passes through
 * toParam_ with its field index and is bound as a parameter. Updates and deletes find the row by
 * its key columns as originally read. An update also requires each changed column to still hold
 * the value that was read, so a concurrent change leaves it matching no row.
 */
#include "sqlwriter.h"

#include "dataset.h"

namespace dataset {

SqlWriter::SqlWriter(const SqlDialect &dialect, QString table, QList<FieldDef> defs, QVector<int> keyIndexes,
                     ToParam toParam)
    : dialect_(dialect), table_(std::move(table)), defs_(std::move(defs)), keyIndexes_(std::move(keyIndexes)),
      toParam_(std::move(toParam))
{
}

SqlWriter::Insert SqlWriter::insert(const QVariantList &values, const QString &returning) const
{
    QStringList columns;
    Insert insert;
    for (int i = 0; i < defs_.size(); ++i) {
        const FieldDef &def = defs_[i];
        // Non-Data fields, auto-increment columns and null values are left out; params keep the
        // same order as columns.
        if (def.kind != FieldKind::Data || def.type == FieldType::AutoInc || values[i].isNull())
            continue;
        columns << def.name; // quoted once, by the dialect
        insert.statement.params << toParam_(i, values[i]);
    }
    // A RETURNING list takes precedence: the row comes back as stored, and returnsKey is not set
    // here.
    if (!returning.isEmpty()) {
        insert.returnsRow = true;
        insert.statement.sql = dialect_.insert(table_, columns) + QStringLiteral(" RETURNING ") + returning;
        return insert;
    }
    // The new key is asked back only for a one-column key left null, e.g. keyIndexes_ {0} with
    // values[0] null; a composite key, or a key the caller filled, gets a plain INSERT.
    insert.returnsKey = keyIndexes_.size() == 1 && values[keyIndexes_[0]].isNull();
    insert.statement.sql = insert.returnsKey ? dialect_.insertReturning(table_, columns, defs_[keyIndexes_[0]].name)
                                             : dialect_.insert(table_, columns);
    return insert;
}

SqlText SqlWriter::keyCondition(const QVariantList &values) const
{
    // Renders "K1 = ? AND K2 = ?" in key order with each value bound; callers pass the original
    // values, so a row whose key was edited is found by its old key.
    SqlText where;
    for (int k = 0; k < keyIndexes_.size(); ++k) {
        const int index = keyIndexes_[k];
        if (k > 0)
            where.append(QStringLiteral(" AND "));
        where.append(dialect_.quoteIdentifier(defs_[index].name) + QStringLiteral(" = "))
            .bind(toParam_(index, values[index]));
    }
    return where;
}

std::optional<SqlText> SqlWriter::update(const QVariantList &values, const QVariantList &original,
                                         const QString &returning) const
{
    QVector<int> changed;
    // A field counts as changed only if it is a Data field and sameValue says differ; with no
    // change there is nothing to write and no statement.
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].kind == FieldKind::Data && !sameValue(values[i], original[i]))
            changed << i;
    if (changed.isEmpty())
        return std::nullopt;
    SqlText statement;
    statement.append(QStringLiteral("UPDATE ") + dialect_.quoteIdentifier(table_) + QStringLiteral(" SET "));
    for (int c = 0; c < changed.size(); ++c) {
        if (c > 0)
            statement.append(QStringLiteral(", "));
        statement.append(dialect_.quoteIdentifier(defs_[changed[c]].name) + QStringLiteral(" = "))
            .bind(toParam_(changed[c], values[changed[c]]));
    }
    statement.append(QStringLiteral(" WHERE ")).append(keyCondition(original));
    // Optimistic check: every changed column still holds what this
    // workstation read; otherwise another user changed the row meanwhile.
    for (int index : changed) {
        const QString column = dialect_.quoteIdentifier(defs_[index].name);
        // A null original needs IS NULL, since = NULL matches no row. DS changed from 10 to 12
        // gives "SET DS = ? ... AND DS = ?" with 12 and 10 bound, so another writer's change to DS
        // leaves zero rows updated.
        if (original[index].isNull())
            statement.append(QStringLiteral(" AND ") + column + QStringLiteral(" IS NULL"));
        else
            statement.append(QStringLiteral(" AND ") + column + QStringLiteral(" = "))
                .bind(toParam_(index, original[index]));
    }
    if (!returning.isEmpty())
        statement.append(QStringLiteral(" RETURNING ") + returning);
    return statement;
}

SqlText SqlWriter::remove(const QVariantList &original) const
{
    // Only the key is compared on delete, so a row another user changed since the read is still
    // deleted.
    SqlText statement;
    statement.append(QStringLiteral("DELETE FROM ") + dialect_.quoteIdentifier(table_) + QStringLiteral(" WHERE "))
        .append(keyCondition(original));
    return statement;
}

PostError SqlWriter::refusal(WriteFailure failure, const QString &detail) const
{
    // Only DuplicateKey and MissingValue get messages of their own. ChangedByOtherUser and Other
    // fall to the generic text with the provider's detail; changedByOtherUser() gives the specific
    // message.
    switch (failure) {
    case WriteFailure::DuplicateKey:
        return {failure,
                QStringLiteral("Záznam se stejným klíčem už v tabulce „%1“ je, zápis nebyl proveden.").arg(table_),
                detail};
    case WriteFailure::MissingValue:
        return {failure,
                QStringLiteral("Záznamu v tabulce „%1“ chybí povinný údaj, zápis nebyl proveden.").arg(table_),
                detail};
    case WriteFailure::ChangedByOtherUser:
    case WriteFailure::Other:
        break;
    }
    // A refusal the layer cannot name: the provider's reason is all there is.
    return {failure, QStringLiteral("Databáze odmítla zápis do tabulky „%1“: %2").arg(table_, detail), detail};
}

PostError SqlWriter::changedByOtherUser() const
{
    return {WriteFailure::ChangedByOtherUser,
            QStringLiteral("Záznam v tabulce „%1“ mezitím změnil nebo smazal jiný uživatel, "
                           "změna nebyla uložena. Načtěte data znovu a změnu zopakujte.")
                .arg(table_),
            {}};
}

QString SqlWriter::deleteRefusal(const QString &detail) const
{
    // Returns only the message text, with no WriteFailure attached.
    return QStringLiteral("Databáze odmítla smazat záznam z tabulky „%1“: %2").arg(table_, detail);
}

} // namespace dataset
