/*
 * Seals a closed shift and checks the seal later. The shift row and every row under it are turned
 * into a canonical text with the bookkeeping columns left out and each value length-prefixed, and
 * its SHA-256 is the data fingerprint that the printout PDF must carry in its XMP metadata. store
 * locks the shift row inside one transaction, checks that the shift exists, is not closed yet and
 * still matches the PDF's fingerprint, then writes the UzavreniSmeny row and sets XHeslo. verify
 * recomputes both hashes, and stateText reports edits made after the seal through sDatumE.
 */
#include "shiftseal.h"

#include "dataset/datetime.h"
#include "dataset/error.h"
#include "dataset/transaction.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace datastore {

using dataset::DateTime;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tables whose rows hang under a shift, in the order the diary deletes them.
const QStringList &entryTables()
{
    // Sluzba comes first, then these tables in this order; the canonical text follows this order,
    // so changing it changes the fingerprint of every shift and makes existing seals read as
    // mismatches.
    static const QStringList tables{u"Disp"_s,  u"ExDisp"_s, u"Pocasi"_s,   u"Prubeh"_s,    u"Vyjezdy"_s,
                                    u"Vykony"_s, u"Pohot"_s, u"Nakladka"_s, u"Sjizdnost"_s, u"Dilny"_s};
    return tables;
}

// Columns that say who wrote a row and when, not what the diary holds.
bool isBookkeeping(const QString &column)
{
    // These columns change when a row is stamped or closed; store sets XHeslo after the
    // fingerprint check, so including it would make every sealed shift fail verify. Names are
    // compared case-insensitively, whatever case the driver reports.
    static const QStringList names{u"sDatumP"_s, u"sDatumE"_s, u"sUser"_s, u"sKod"_s, u"XHeslo"_s, u"RowVer"_s};
    return names.contains(column, Qt::CaseInsensitive);
}

// A value written so that no two different values read alike.
QString canonicalValue(const QVariant &value)
{
    // A null reads "-", which no other value can give, because every non-null value starts with
    // its length: "ab" becomes "2:ab" and an empty string "0:".
    if (value.isNull())
        return u"-"_s;
    QString text;
    switch (value.typeId()) {
    // Datetimes are written in naive storage form, doubles with 17 significant digits so they
    // round-trip exactly, and byte arrays as hex.
    case QMetaType::QDateTime: text = DateTime::toStorage(DateTime::naive(value.toDateTime())); break;
    case QMetaType::Double: text = QString::number(value.toDouble(), 'g', 17); break;
    case QMetaType::QByteArray: text = QString::fromLatin1(value.toByteArray().toHex()); break;
    default: text = value.toString(); break;
    }
    // The length prefix keeps a value containing "\n" or "=" from reading like further columns:
    // "a\nb" becomes "3:a\nb".
    return QString::number(text.size()) + u':' + text;
}

const QByteArray fingerprintOpen = QByteArrayLiteral("<denik:OtiskDat>");
const QByteArray fingerprintClose = QByteArrayLiteral("</denik:OtiskDat>");

} // namespace

// Match and Mismatch give fixed words; NotClosed gives the reason text.
QString SealVerdict::word() const
{
    switch (outcome) {
    case Outcome::Match: return u"shoda"_s;
    case Outcome::Mismatch: return u"neshoda"_s;
    case Outcome::NotClosed: break;
    }
    return reason;
}

QVariant ShiftSeal::param(const QVariant &value) const
{
    return connection_.dialect().toParam(value);
}

// Returns an invalid QVariant when no shift has this centre and number; shiftExists and store test
// for exactly that.
QVariant ShiftSeal::shiftValue(const ShiftKey &shift, const QString &column) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QSqlQuery query = connection_.exec(u"SELECT "_s + d.quoteIdentifier(column) + u" FROM "_s
                                           + d.quoteIdentifier(u"Sluzba"_s) + u" WHERE "_s
                                           + d.quoteIdentifier(u"DS"_s) + u" = ? AND "_s
                                           + d.quoteIdentifier(u"Zaznam"_s) + u" = ?"_s,
                                       {shift.centre, shift.number});
    return query.next() ? query.value(0) : QVariant();
}

bool ShiftSeal::isMarkedClosed(const ShiftKey &shift) const
{
    const QVariant marker = shiftValue(shift, u"XHeslo"_s);
    // XHeslo false means closed; a null or true marker, or a missing shift, counts as open.
    return marker.isValid() && !marker.isNull() && !marker.toBool();
}

bool ShiftSeal::shiftExists(const ShiftKey &shift) const
{
    return shiftValue(shift, u"ID"_s).isValid();
}

std::optional<SealInfo> ShiftSeal::info(const ShiftKey &shift) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QSqlQuery query = connection_.exec(
        u"SELECT "_s + d.quoteIdentifier(u"Kdo"_s) + u", "_s + d.quoteIdentifier(u"Kdy"_s) + u", "_s
            + d.quoteIdentifier(u"Digest"_s) + u" FROM "_s + d.quoteIdentifier(u"UzavreniSmeny"_s) + u" WHERE "_s
            + d.quoteIdentifier(u"DS"_s) + u" = ? AND "_s + d.quoteIdentifier(u"Zaznam"_s) + u" = ?"_s,
        {shift.centre, shift.number});
    if (!query.next())
        return std::nullopt;
    // Kdy goes through storedMoment because it may come back as text or as a datetime.
    return SealInfo{query.value(0).toString(), storedMoment(query.value(1)), query.value(2).toString()};
}

QByteArray ShiftSeal::pdf(const ShiftKey &shift) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QSqlQuery query = connection_.exec(u"SELECT "_s + d.quoteIdentifier(u"Pdf"_s) + u" FROM "_s
                                           + d.quoteIdentifier(u"UzavreniSmeny"_s) + u" WHERE "_s
                                           + d.quoteIdentifier(u"DS"_s) + u" = ? AND "_s
                                           + d.quoteIdentifier(u"Zaznam"_s) + u" = ?"_s,
                                       {shift.centre, shift.number});
    return query.next() ? query.value(0).toByteArray() : QByteArray();
}

// One query for all tables: Sluzba plus the ten entry tables and their _Shadow copies make 21
// EXISTS tests, each binding centre, number and moment, 63 parameters in all. The result is true
// when any row of the shift has an sDatumE later than the moment.
bool ShiftSeal::changedAfter(const ShiftKey &shift, const QDateTime &moment) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QStringList tables{u"Sluzba"_s};
    for (const QString &table : entryTables())
        tables << table << table + u"_Shadow"_s;
    QStringList tests;
    QVariantList params;
    for (const QString &table : tables) {
        tests << u"EXISTS (SELECT 1 FROM "_s + d.quoteIdentifier(table) + u" WHERE "_s + d.quoteIdentifier(u"DS"_s)
                     + u" = ? AND "_s + d.quoteIdentifier(u"Zaznam"_s) + u" = ? AND "_s
                     + d.quoteIdentifier(u"sDatumE"_s) + u" > ?)"_s;
        params << shift.centre << shift.number << param(moment);
    }
    QSqlQuery query =
        connection_.exec(u"SELECT CASE WHEN "_s + tests.join(u" OR "_s) + u" THEN 1 ELSE 0 END"_s, params);
    return query.next() && query.value(0).toInt() == 1;
}

QDateTime ShiftSeal::storedMoment(const QVariant &value)
{
    // Null gives an invalid QDateTime, and so does text that does not parse; other types are read
    // as a datetime and made naive.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return DateTime::fromStorage(value.toString()).value_or(QDateTime());
    return DateTime::naive(value.toDateTime());
}

QString ShiftSeal::momentText(const QDateTime &moment)
{
    return DateTime::shortDate(moment) + u' ' + DateTime::longTime(moment);
}

// Empty for an open shift; "Uzavřeno" alone when XHeslo marks the shift closed but no seal row
// exists; otherwise who and when, with a note if any row was edited after the seal.
QString ShiftSeal::stateText(const ShiftKey &shift) const
{
    const std::optional<SealInfo> seal = info(shift);
    if (!seal)
        return isMarkedClosed(shift) ? u"Uzavřeno"_s : QString();
    QString text = u"Uzavřeno "_s + seal->who + u' ' + momentText(seal->when);
    if (changedAfter(shift, seal->when))
        text += u", opraveno po uzavření"_s;
    return text;
}

// Rows are ordered by ID so the text does not depend on the server's order. Each row starts with a
// line holding the table name, followed by lowercased "name=value" lines in the column order of
// SELECT *.
QString ShiftSeal::canonicalRows(const QString &table, const ShiftKey &shift) const
{
    const dataset::SqlDialect &d = connection_.dialect();
    QSqlQuery query = connection_.exec(u"SELECT * FROM "_s + d.quoteIdentifier(table) + u" WHERE "_s
                                           + d.quoteIdentifier(u"DS"_s) + u" = ? AND "_s
                                           + d.quoteIdentifier(u"Zaznam"_s) + u" = ? ORDER BY "_s
                                           + d.quoteIdentifier(u"ID"_s),
                                       {shift.centre, shift.number});
    QString text;
    while (query.next()) {
        const QSqlRecord record = query.record();
        text += table + u'\n';
        for (int i = 0; i < record.count(); ++i)
            if (!isBookkeeping(record.fieldName(i)))
                text += record.fieldName(i).toLower() + u'=' + canonicalValue(query.value(i)) + u'\n';
    }
    return text;
}

QString ShiftSeal::canonicalText(const ShiftKey &shift) const
{
    QString text = canonicalRows(u"Sluzba"_s, shift);
    for (const QString &table : entryTables())
        text += canonicalRows(table, shift);
    return text;
}

QString ShiftSeal::dataFingerprint(const ShiftKey &shift) const
{
    return digestOf(canonicalText(shift).toUtf8());
}

// Lowercase hex of SHA-256, the same 64-character form that fingerprintIn accepts.
QString ShiftSeal::digestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The title and shift text are HTML-escaped; the fingerprint goes in unescaped because it is hex.
// The denik:OtiskDat element must match fingerprintOpen and fingerprintClose, or fingerprintIn
// finds nothing.
QByteArray ShiftSeal::metadata(const QString &title, const ShiftKey &shift, const QString &fingerprint)
{
    const QString packet =
        u"<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:denik=\"urn:denik-zimni-udrzby:uzavreni-smeny\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<denik:Smena>%2</denik:Smena>\n"
        "<denik:OtiskDat>%3</denik:OtiskDat>\n"
        "</rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"r\"?>"_s;
    return packet.arg(title.toHtmlEscaped(), shift.text().toHtmlEscaped(), fingerprint).toUtf8();
}

QString ShiftSeal::fingerprintIn(const QByteArray &pdf)
{
    // Only the first tag pair counts, and only exactly 64 lowercase hex characters are accepted; a
    // missing close tag or any other content returns an empty string, which callers treat as "no
    // fingerprint".
    const qsizetype open = pdf.indexOf(fingerprintOpen);
    if (open < 0)
        return {};
    const qsizetype start = open + fingerprintOpen.size();
    const qsizetype close = pdf.indexOf(fingerprintClose, start);
    const QByteArray value = close < 0 ? QByteArray() : pdf.mid(start, close - start);
    const bool hex = value.size() == 64 && std::all_of(value.cbegin(), value.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    return hex ? QString::fromLatin1(value) : QString();
}

QString ShiftSeal::alreadyClosedMessage(const ShiftKey &shift, const std::optional<SealInfo> &seal)
{
    QString text = u"Směna je již uzavřena ("_s + shift.text();
    if (seal)
        text += u", uzavřel "_s + seal->who + u' ' + momentText(seal->when);
    return text + u") !"_s;
}

void ShiftSeal::store(const ShiftKey &shift, const QString &who, const QDateTime &when, const QByteArray &pdf)
{
    const dataset::SqlDialect &d = connection_.dialect();
    // All checks and both writes run in this one transaction, which commits only after the last
    // check passes.
    dataset::Transaction transaction(connection_);
    const QVariant id = shiftValue(shift, u"ID"_s);
    if (!id.isValid())
        throw dataset::Error(u"Směna "_s + shift.text() + u" neexistuje; nelze ji uzavřít !"_s);
    // Another workstation closing or correcting the shift waits for this one.
    dataset::Transaction::lockRow(connection_, u"Sluzba"_s, u"ID"_s, id);
    // Read after the lock, so a close committed by another workstation in the meantime is seen
    // here.
    const std::optional<SealInfo> seal = info(shift);
    if (seal || isMarkedClosed(shift))
        throw dataset::Error(alreadyClosedMessage(shift, seal));
    // The PDF must carry the fingerprint of the data as it stands now, read under the lock; an
    // edit made while the printout was being produced is refused.
    const QString fingerprint = fingerprintIn(pdf);
    if (fingerprint.isEmpty() || fingerprint != dataFingerprint(shift))
        throw dataset::Error(u"Data směny "_s + shift.text()
                             + u" se během uzavírání změnila; tisk by jim neodpovídal. Uzavřete směnu znovu !"_s);

    // Digest is the hash of the whole PDF, which verify compares first; the moment goes through
    // param for the dialect.
    connection_.exec(d.insert(u"UzavreniSmeny"_s, {u"DS"_s, u"Zaznam"_s, u"Kdo"_s, u"Kdy"_s, u"Pdf"_s, u"Digest"_s}),
                     {shift.centre, shift.number, who, param(when), pdf, digestOf(pdf)});
    QSqlQuery marker = connection_.exec(u"UPDATE "_s + d.quoteIdentifier(u"Sluzba"_s) + u" SET "_s
                                            + d.quoteIdentifier(u"XHeslo"_s) + u" = ? WHERE "_s
                                            + d.quoteIdentifier(u"ID"_s) + u" = ?"_s,
                                        {param(false), id});
    // Exactly one row must take the marker, or the error leaves no seal row committed.
    if (marker.numRowsAffected() != 1)
        throw dataset::Error(u"Směnu "_s + shift.text() + u" nelze označit jako uzavřenou; nic se neuložilo !"_s);
    transaction.commit();
}

// Checks run in order: no seal row gives NotClosed, with a reason telling a missing shift from an
// open one; then the stored digest, trimmed and compared case-insensitively, against the PDF
// bytes; then whether the PDF carries a fingerprint; then that fingerprint against the current
// data.
SealVerdict ShiftSeal::verify(const ShiftKey &shift) const
{
    const std::optional<SealInfo> seal = info(shift);
    if (!seal) {
        const QString reason = shiftExists(shift) ? u"Směna "_s + shift.text() + u" není uzavřena."_s
                                                  : u"Směna "_s + shift.text() + u" neexistuje."_s;
        return {SealVerdict::Outcome::NotClosed, reason};
    }
    const QByteArray printout = pdf(shift);
    if (digestOf(printout).compare(seal->digest.trimmed(), Qt::CaseInsensitive) != 0)
        return {SealVerdict::Outcome::Mismatch,
                u"Uložený tisk směny byl po uzavření změněn: jeho otisk SHA-256 nesouhlasí s otiskem uloženým "
                "při uzavření."_s};
    const QString fingerprint = fingerprintIn(printout);
    if (fingerprint.isEmpty())
        return {SealVerdict::Outcome::Mismatch, u"Uložený tisk směny neobsahuje otisk dat směny."_s};
    if (fingerprint != dataFingerprint(shift))
        return {SealVerdict::Outcome::Mismatch,
                u"Data směny se od uzavření změnila: uložený tisk už datům neodpovídá."_s};
    return {SealVerdict::Outcome::Match, u"Uložený tisk směny je neporušený a odpovídá datům směny."_s};
}

} // namespace datastore
