#pragma once

#include "dataset/connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace datastore {

// A shift as its centre and number name it ("10" / 5).
struct ShiftKey {
    QString centre;
    int number = 0;

    QString text() const { return QString::number(number) + QStringLiteral(" / ") + centre; }
};

// Who closed a shift and when, and the digest kept with its printout.
struct SealInfo {
    QString who;
    QDateTime when;
    QString digest;
};

// What a check of a sealed printout found: "shoda" when the stored PDF is
// intact and the shift's data are still those it was printed from.
struct SealVerdict {
    enum class Outcome { Match, Mismatch, NotClosed };
    Outcome outcome = Outcome::NotClosed;
    QString reason; // one Czech sentence

    bool matches() const { return outcome == Outcome::Match; }
    // "shoda", "neshoda", or the reason when there is nothing to compare.
    QString word() const;
};

// The sealed printout of a closed shift (table UzavreniSmeny) and the
// closing marker XHeslo of the shift.
//
// The digest is the SHA-256 of the stored PDF bytes. The PDF carries in its
// metadata a fingerprint of the shift's data at closing: the SHA-256 of a
// canonical text of the shift row and every entry row under it (data
// columns only; stamps, the marker and row versions left out). The
// fingerprint is sealed by the digest with the rest of the document, so a
// check needs nothing but the stored row: the PDF bytes against the digest,
// the fingerprint inside against the data as they are now.
class ShiftSeal {
public:
    explicit ShiftSeal(dataset::Connection &connection) : connection_(connection) {}

    // True when the shift's XHeslo holds false (an empty one does not count).
    bool isMarkedClosed(const ShiftKey &shift) const;
    bool shiftExists(const ShiftKey &shift) const;
    std::optional<SealInfo> info(const ShiftKey &shift) const;
    // The stored PDF; empty when the shift has no sealed printout.
    QByteArray pdf(const ShiftKey &shift) const;

    // True when a row of the shift was written after the moment: a row's
    // sDatumE later than it, or a history copy (a deleted row) stamped later.
    bool changedAfter(const ShiftKey &shift, const QDateTime &moment) const;
    // "Uzavřeno <kdo> <kdy>", with ", opraveno po uzavření" when a row of
    // the shift changed after closing; empty for a shift not closed.
    QString stateText(const ShiftKey &shift) const;

    // The canonical text of the shift's data and its SHA-256 (hex).
    QString canonicalText(const ShiftKey &shift) const;
    QString dataFingerprint(const ShiftKey &shift) const;

    // Stores the printout with its digest and sets XHeslo false, both in one
    // transaction. The data must still have the fingerprint the printout
    // carries. Throws dataset::Error (Czech) and stores nothing when the
    // shift is closed already, is gone, or its data changed meanwhile.
    void store(const ShiftKey &shift, const QString &who, const QDateTime &when, const QByteArray &pdf);

    SealVerdict verify(const ShiftKey &shift) const;

    static QString digestOf(const QByteArray &bytes);
    // The XMP metadata packet of a sealed printout, and the fingerprint
    // read back from a PDF that carries one (empty when it carries none).
    static QByteArray metadata(const QString &title, const ShiftKey &shift, const QString &fingerprint);
    static QString fingerprintIn(const QByteArray &pdf);
    // "Směna je již uzavřena ..." naming who closed it and when.
    static QString alreadyClosedMessage(const ShiftKey &shift, const std::optional<SealInfo> &seal);
    // A date-time as the engine hands it back (storage text on SQLite).
    static QDateTime storedMoment(const QVariant &value);
    // A stored moment in the workstation formats ("15.12.2008 10:30:00").
    static QString momentText(const QDateTime &moment);

private:
    QVariant shiftValue(const ShiftKey &shift, const QString &column) const;
    QString canonicalRows(const QString &table, const ShiftKey &shift) const;
    QVariant param(const QVariant &value) const;

    dataset::Connection &connection_;
};

} // namespace datastore
