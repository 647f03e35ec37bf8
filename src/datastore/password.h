#pragma once

#include <QString>

namespace datastore {

// Passwords of the accounts (PASS.heslo): a salted argon2id hash in the
// libsodium text form "$argon2id$v=19$m=...,t=...,p=...$salt$hash", never the
// password itself. A value without that form is a plain password copied from
// an older database; it is compared literally (the login then replaces it by
// its hash).
class PasswordHash {
public:
    // Longest text hash() produces; PASS.heslo is at least this wide.
    static constexpr int MaxLength = 128;

    // A new salted hash of the password (interactive limits). Throws
    // dataset::Error when the hashing cannot be done (out of memory).
    static QString hash(const QString &plain);

    // True when plain is the password the stored value stands for: the
    // hash verifies, or a legacy plain value is equal to it.
    static bool verify(const QString &stored, const QString &plain);

    // True when the stored value is a hash rather than a legacy plain value.
    static bool isHash(const QString &stored);
};

} // namespace datastore
