#pragma once

#include "sqldialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dataset {

// What the write of a row carries along in its own statement, on an engine
// that runs several writes as one statement (SqlDialect::foldsWrites): copies
// of the row as written into other tables, and conditions the database must
// meet for the write to stand. One round trip instead of one per step.
class FoldedWrite {
public:
    // A copy of the written row into `table`: the row's `columns` as the
    // write stored them, and `extraColumns` with the bound `extraValues`.
    struct Copy {
        QString table;
        QStringList columns;
        QStringList extraColumns;
        QVariantList extraValues;
    };
    // A condition (bound values) read in the write's statement; when it does
    // not hold, the write fails with `refusal` and its transaction rolls back.
    struct Requirement {
        SqlText condition;
        QString refusal;
    };

    void copyRow(Copy copy) { copies_ << std::move(copy); }
    void require(SqlText condition, QString refusal) { requirements_ << Requirement{std::move(condition), std::move(refusal)}; }
    bool isEmpty() const { return copies_.isEmpty() && requirements_.isEmpty(); }
    const QList<Requirement> &requirements() const { return requirements_; }

    // The statement that runs `write` (an INSERT or UPDATE returning the row)
    // with the copies, and returns the written row followed by one column
    // per requirement (requirementColumn(i), true when it holds).
    SqlText statement(const SqlDialect &dialect, const SqlText &write) const;
    static QString requirementColumn(int index);

private:
    QList<Copy> copies_;
    QList<Requirement> requirements_;
};

} // namespace dataset
