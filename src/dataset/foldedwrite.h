#pragma once

#include "sqldialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace dataset {

// What the write of a row carries along in its own statement, on an engine
// that runs several writes as one statement (SqlDialect::foldsWrites): copies
// of the row as written into other tables, further writes, conditions the
// database must meet for the write to stand, and the re-read of the writer's
// set. One round trip instead of one per step.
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
    // not hold, the statement fails (nothing of it is stored) and the write
    // fails with `refusal`.
    struct Requirement {
        SqlText condition;
        QString refusal;
    };

    // The other rows of the writer's set, read in the write's statement:
    // those of `table` meeting `set` and, unless it is empty, `unseen` (what
    // the writer has not read yet), with the engine's `mark` of what the
    // statement saw and, where `countAs` names it, the count of the set
    // after the write. `written` is the key condition of the row an update
    // writes (empty for an insert).
    struct CatchUp {
        QString table;
        QString columns; // the columns the write returns, as a select list
        SqlText set;
        SqlText unseen;
        SqlText written;
        QString mark;
        QString markAs;
        QString countAs;
    };

    void copyRow(Copy copy) { copies_ << std::move(copy); }
    void require(SqlText condition, QString refusal) { requirements_ << Requirement{std::move(condition), std::move(refusal)}; }
    void catchUp(CatchUp catchUp) { catchUp_ = std::move(catchUp); }
    // A further write (an UPDATE returning one column) in the same
    // statement; what it returned comes back as the column `resultAs` of
    // the written row (Dataset::foldedResult).
    void alsoWrite(SqlText statement, QString resultAs) { writes_ << Write{std::move(statement), std::move(resultAs)}; }
    QStringList results() const;
    // Said by a handler whose step of the write's transaction (the
    // Dataset::Events::inWriteTransaction handler added with it) runs no
    // statement once the write is folded: the statement carries it whole.
    // A write whose every step is carried needs no transaction of its own.
    void carriesStep() { ++carriedSteps_; }
    int carriedSteps() const { return carriedSteps_; }
    bool isEmpty() const { return copies_.isEmpty() && requirements_.isEmpty() && writes_.isEmpty() && !catchUp_; }
    bool catchesUp() const { return catchUp_.has_value(); }

    // The statement that runs `write` (an INSERT or UPDATE returning the row)
    // with the copies and further writes, and returns the written row with
    // one column per requirement (requirementColumn(i), 1: a requirement that
    // does not hold fails the statement) and per further write. Catching up,
    // the set's other rows follow in any order, writtenRowColumn() telling
    // the written row (1) from them (0); the mark and the count come with
    // the written row alone.
    SqlText statement(const SqlDialect &dialect, const SqlText &write) const;
    static QString requirementColumn(int index);
    static QString writtenRowColumn();
    // The refusal of the requirement whose failure the engine's error text
    // tells, if any.
    std::optional<QString> failedRequirement(const QString &errorText) const;

private:
    struct Write {
        SqlText statement;
        QString resultAs;
    };

    QString shapeOf(const SqlDialect &dialect, const SqlText &write) const;
    template <typename Out>
    void render(Out &out, const SqlDialect &dialect, const SqlText &write) const;
    template <typename Out>
    void otherRows(Out &out, const SqlDialect &dialect) const;
    template <typename Out>
    void setCount(Out &out, const SqlDialect &dialect) const;
    template <typename Out>
    void othersThanWritten(Out &out) const;

    QList<Copy> copies_;
    QList<Requirement> requirements_;
    QList<Write> writes_;
    std::optional<CatchUp> catchUp_;
    int carriedSteps_ = 0;
};

} // namespace dataset
