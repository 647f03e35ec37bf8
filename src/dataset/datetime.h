#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace dataset {

// Date-times as the diary counts them: a time of day is a date-time on day 0
// (30.12.1899), a date-time is a number of days since day 0 with the time as
// its fraction, so "Do - Od + 1 day" and "compare the whole stored values"
// work. Values are zone-less: every QDateTime the data layer hands out is in
// Qt::UTC time zone and means the wall-clock time written in the database.
class DateTime {
public:
    // The workstation formats (Czech regional settings). Every text built
    // "in the short date format" or "in the long time format" uses these.
    static constexpr const char *ShortDateFormat = "d.M.yyyy";
    static constexpr const char *LongTimeFormat = "H:mm:ss";
    // How date-times are stored as text (SQLite) and bound as parameters.
    static constexpr const char *StorageFormat = "yyyy-MM-dd HH:mm:ss.zzz";

    static QDate dayZero() { return QDate(1899, 12, 30); }

    static QDateTime make(QDate date, QTime time = QTime(0, 0));
    // Drops any zone information: the same wall-clock date and time.
    static QDateTime naive(const QDateTime &value);
    // A time of day as a date-time on day 0.
    static QDateTime fromTime(QTime time);
    static QDateTime fromDate(QDate date) { return make(date); }

    static double toSerial(const QDateTime &value);
    static QDateTime fromSerial(double days);

    static QString shortDate(const QDateTime &value);
    static QString shortDate(QDate date);
    static QString longTime(const QDateTime &value);
    static QString longTime(QTime time);

    // Reads "d.M.yyyy", "d.M.yyyy H:mm", "d.M.yyyy H:mm:ss" and "H:mm[:ss]"
    // (a time alone lands on day 0). Leading zeros are optional.
    static std::optional<QDateTime> parseWorkstation(const QString &text);

    static QString toStorage(const QDateTime &value);
    // Reads the storage format (also with 'T', without milliseconds or
    // without the time part).
    static std::optional<QDateTime> fromStorage(const QString &text);
};

} // namespace dataset
