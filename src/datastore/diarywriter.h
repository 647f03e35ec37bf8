#pragma once

#include "batchinserter.h"
#include "rowinserter.h"

#include "dataset/connection.h"

#include <QDateTime>
#include <QVariant>
#include <memory>

namespace datastore {

// Who wrote an entry and when (the audit columns).
struct AuditStamp {
    QDateTime at;
    QString user;
    QString level;
};

struct ShiftRef {
    QString ds;
    int zaznam = 0;
    qlonglong id = 0;
};

struct TripRow {
    QString dsp, owner, ownerName, driver, vehicle, circuit, state, sheet, note;
    bool own = true;
    QDateTime announced, loaded, departure, back;
    int workRows = 0;
};

struct WorkRow {
    QString road; // cSilnice: a first-class road number or "0"
    QString material, material2;
    double quantity = 0, quantity2 = 0;
    double spreadKm = 0, ploughKm = 0, spreadPloughKm = 0, tractorKm = 0, inspectionKm = 0, transferKm = 0,
           arrowKm = 0;
    QTime tractorHours, blowerHours, loaderHours;
    QString circuit;
};

struct LoadingRow {
    QString person, depot, vehicle, recipient, note;
    int material = 0;
    double quantity = 0;
    bool recipientIsCentre = true;
    QDateTime at;
};

struct StandbyRow {
    QString dsp, person, kind;
    QDateTime from, to;
    bool firstClass = false;
};

struct WeatherRow {
    QDateTime at;
    QString reporter, dsp, temperature, cloud, windDirection, windSpeed, intensity, character, kind, note;
    bool gusts = false;
};

struct EventRow {
    QDateTime at;
    QString dsp, handedBy, takenBy, text, note, vehicle;
    bool important = false;
    QVariant trip; // IDV
};

// Writes diary rows with prepared statements: one shift and its entries of
// every kind, linked by DS, Zaznam and IDZ (and IDV for work rows). Date and
// time columns follow the diary's convention: Datum holds the day, a time
// column the time of day on 30.12.1899.
class DiaryWriter {
public:
    explicit DiaryWriter(const dataset::Connection &connection);
    ~DiaryWriter();

    // `closingMarker` is stored as XHeslo: false marks a closed shift.
    ShiftRef shift(const QString &ds, int zaznam, QDate day, QTime start, const QString &dayForecast,
                   const QString &nightForecast, bool closingMarker, const AuditStamp &stamp);
    void dispatcher(const ShiftRef &shift, const QString &person, const QDateTime &from, const QDateTime &to,
                    const AuditStamp &stamp);
    void externalDispatcher(const ShiftRef &shift, const QString &centre, const QString &person,
                            const QDateTime &from, const QDateTime &to, const AuditStamp &stamp);
    void weather(const ShiftRef &shift, const WeatherRow &row, const AuditStamp &stamp);
    void event(const ShiftRef &shift, const EventRow &row, const AuditStamp &stamp);
    qlonglong trip(const ShiftRef &shift, const TripRow &row, const AuditStamp &stamp);
    void work(const ShiftRef &shift, qlonglong trip, const WorkRow &row, const AuditStamp &stamp);

    // The bulk path of the season generator: the trips of one shift in
    // multi-row statements (their new keys in the order of the rows), and
    // work rows queued until flush().
    QList<qlonglong> trips(const ShiftRef &shift, const QList<TripRow> &rows, const AuditStamp &stamp);
    void queueWork(const ShiftRef &shift, qlonglong trip, const WorkRow &row, const AuditStamp &stamp);
    void flush();
    void loading(const ShiftRef &shift, const LoadingRow &row, const AuditStamp &stamp);
    void standby(const ShiftRef &shift, const StandbyRow &row, const AuditStamp &stamp);
    void passability(const ShiftRef &shift, const QDateTime &at, const QString &takenBy, const QString &text,
                     const AuditStamp &stamp);
    void workshop(const ShiftRef &shift, const QString &person, const QString &dsp, const QDateTime &from,
                  const QDateTime &to, const QString &text, const AuditStamp &stamp);

    // Rows written so far, all tables together.
    qlonglong rowCount() const;

    static QVariant day(const QDateTime &at);
    static QVariant timeOf(const QDateTime &at);
    static QVariant timeOf(QTime time);

private:
    static QStringList tripColumns();
    static QVariantList tripValues(const ShiftRef &shift, const TripRow &row, const AuditStamp &stamp);
    static QStringList workColumns();
    static QVariantList workValues(const ShiftRef &shift, qlonglong trip, const WorkRow &row,
                                   const AuditStamp &stamp);
    RowInserter &inserter(const QString &table, const QStringList &columns, const QString &key = QStringLiteral("ID"));

    const dataset::Connection &connection_;
    std::vector<std::pair<QString, std::unique_ptr<RowInserter>>> inserters_;
    std::unique_ptr<BatchInserter> tripBatch_;
    std::unique_ptr<BatchInserter> workBatch_;
};

} // namespace datastore
