/*
 * Hashes and checks account passwords in libsodium's argon2id text form, initialising libsodium
 * once before the first hash or verification. A stored value without the hash prefix is compared
 * literally.
 */
#include "password.h"

#include "dataset/error.h"

#include <QByteArray>
#include <sodium.h>

namespace datastore {

namespace {

void initialiseSodium()
{
    // The static is evaluated only on the first call; if that initialisation failed, every later
    // call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw dataset::Error(QStringLiteral("Knihovnu libsodium se nepodařilo inicializovat."));
}

// The output buffer, terminator included, must fit the column width.
static_assert(crypto_pwhash_STRBYTES <= PasswordHash::MaxLength + 1,
              "PASS.heslo must hold a whole hash");

} // namespace

QString PasswordHash::hash(const QString &plain)
{
    initialiseSodium();
    const QByteArray password = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw dataset::Error(QStringLiteral("Heslo se nepodařilo zašifrovat (nedostatek paměti)."));
    // The hash text is ASCII, so the Latin-1 conversion keeps it intact.
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool PasswordHash::verify(const QString &stored, const QString &plain)
{
    if (!isHash(stored)) {
        // A legacy plain value: compare without leaking where they differ.
        const QByteArray a = stored.toUtf8();
        const QByteArray b = plain.toUtf8();
        // A null stored value never matches. The lengths are compared first because sodium_memcmp
        // compares a fixed count of bytes.
        return !stored.isNull() && a.size() == b.size()
            && sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
    }
    initialiseSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray password = plain.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size()))
        == 0;
}

} // namespace datastore
