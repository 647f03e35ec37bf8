#pragma once

#include "columnspec.h"

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;

namespace widgets {

// What a dispatcher types into a time, date or number cell, read the one way
// every editor and grid reads it: the value, or a Czech message that says
// what is wrong and how to write it.
class TypedInput {
public:
    struct Result {
        QVariant value; // QTime, QDate or double; null for an empty text
        QString error;  // empty when the text was read
        bool ok() const { return error.isEmpty(); }
    };

    // "745", "7:45", "07:45", "7.45", "7" -> 7:45 (7:00); hours 0-23, minutes 0-59.
    static Result time(const QString &typed);
    // "1.12.2008", "1.12.08", "1.12." and "1.12" (the year that puts the day
    // nearest the reference day, so that a winter's December and January
    // belong to one season).
    static Result date(const QString &typed, const QDate &reference);
    // A number with the Czech decimal comma (a point is read too) and blanks
    // between thousands; letters are refused.
    static Result number(const QString &typed);
    // The day a date typed without its year is read near: the stored
    // date-time's day, else the middle of the season being kept (1 January
    // after its first year), else today.
    static QDate referenceDay(const QVariant &stored);
    // The season the program keeps, by its first year ("2008" for the winter
    // 2008/2009); 0 forgets it.
    static void setSeason(int firstYear);
    // The reading of an editor of the kind; other kinds take the text as it is.
    static Result read(EditorKind kind, const QString &typed, const QDate &reference);

    // Shows a refusal at the editor and keeps it there as RefusalProperty.
    static void showRefusal(QWidget *editor, const QString &message);
    static constexpr const char *RefusalProperty = "denikRefusal";
};

} // namespace widgets
