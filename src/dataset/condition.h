#pragma once

#include "sqldialect.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace dataset {

namespace condition {
struct Node;
}

// The one condition language of the program: every filter text and every
// WHERE condition it builds. Comparisons = <> < > <= >=, AND/OR/NOT in any
// letter case, parentheses, IS [NOT] NULL, qualified names (Vyjezdy.DS) and
// bracketed names ([Datum]), text literals in single quotes ('' inside),
// numbers, True/False, dates and times in the workstation formats (quoted).
//
// Two back ends: evaluation against a row (client-side filters) and
// rendering to SQL with every literal as a bound parameter. Both read a
// comparison alike: null compares as unknown (never true), a number written
// against a text column compares as the text it was written as, a quoted
// date or time against a date-time column compares as that date-time.
class Condition {
public:
    // Reads a field's value by name (the part after the last '.', without
    // brackets). Throws dataset::Error for an unknown field.
    using FieldReader = std::function<QVariant(const QString &name)>;

    Condition();
    // Throws dataset::Error with a Czech message that quotes the text and
    // says what is wrong. An empty or blank text is the empty condition.
    static Condition parse(const QString &text);
    // A text as a literal of the language: in single quotes, each quote
    // inside doubled. Parsing gives back exactly the text, bound as a value.
    static QString quotedText(const QString &text);

    bool isEmpty() const { return !root_; }
    const QString &text() const { return text_; }

    // True only when the condition holds for the row (the empty condition
    // holds for every row).
    bool matches(const FieldReader &field) const;

    // The condition as SQL for the dialect, literals bound ('1=1' when empty).
    SqlText toSql(const SqlDialect &dialect) const;

    // Names of the fields the condition reads, unqualified, each once.
    QStringList fieldNames() const;
    // The fields as written (qualified, bracketed), each once.
    QStringList fieldReferences() const;

    // „Neznámé pole „Foo“ v podmínce „…“.“ for a field the condition reads
    // that its data does not have.
    QString unknownFieldMessage(const QString &field) const;
    // Throws dataset::Error with that message for the first field the
    // condition reads that isKnown refuses.
    void requireKnownFields(const std::function<bool(const QString &name)> &isKnown) const;

private:
    QString text_;
    std::shared_ptr<const condition::Node> root_;
};

// Compares two field values as the diary compares them (numbers as numbers,
// texts as texts, date-times as date-times, Booleans against "TRUE"/"FALSE").
// Returns <0, 0, >0, or nullopt when either is null or they do not compare.
std::optional<int> compareValues(const QVariant &left, const QVariant &right);

} // namespace dataset
