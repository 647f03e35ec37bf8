#pragma once

#include "field.h"
#include "sqldialect.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace dataset {

// Why a post failed: the failure kind, the Czech message for the operator
// and the provider's own text for the log.
struct PostError {
    WriteFailure failure = WriteFailure::Other;
    QString message;      // Czech, for the operator
    QString detail;       // the provider's own text, for the log; may be empty
};

// The statements of a dataset's writes to its table, built from the field
// declarations and a row's values: the insert, the update of the changed
// columns with its optimistic check, the delete, the key condition, and the
// Czech texts of a refused write. It runs nothing itself.
class SqlWriter {
public:
    // A field's value as the engine's bound parameter.
    using ToParam = std::function<QVariant(int field, const QVariant &value)>;

    struct Insert {
        SqlText statement;
        bool returnsKey = false; // the statement gives the generated key as its only row
        bool returnsRow = false; // the statement gives the row as stored (the columns asked for)
    };

    SqlWriter(const SqlDialect &dialect, QString table, QList<FieldDef> defs, QVector<int> keyIndexes,
              ToParam toParam);

    // The stored columns that have a value; an empty single key is left to
    // the database, which returns it. `returning`: the columns of the row as
    // stored that the statement returns (an engine with RETURNING), instead
    // of the key alone.
    Insert insert(const QVariantList &values, const QString &returning = {}) const;
    // The columns whose value differs from what was read, on the row with the
    // key that was read, only while each of them still holds what was read
    // (no row affected: another user changed it). nullopt: nothing changed.
    // `returning` as for the insert.
    std::optional<SqlText> update(const QVariantList &values, const QVariantList &original,
                                  const QString &returning = {}) const;
    SqlText remove(const QVariantList &original) const;
    // "key1 = ? AND key2 = ?" for the key values of a row.
    SqlText keyCondition(const QVariantList &values) const;

    PostError refusal(WriteFailure failure, const QString &detail) const;
    PostError changedByOtherUser() const;
    QString deleteRefusal(const QString &detail) const;

private:
    const SqlDialect &dialect_;
    QString table_;
    QList<FieldDef> defs_;
    QVector<int> keyIndexes_;
    ToParam toParam_;
};

} // namespace dataset
