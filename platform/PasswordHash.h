#pragma once

#include <QString>

// Stored password form: a salted one-way hash (libsodium's argon2id string).
namespace passwordhash {

QString hash(const QString &password);
bool isHashed(const QString &stored);
// True when the typed text matches the stored hash. A stored value that is
// not a hash never matches here; see matchesLegacy.
bool verify(const QString &stored, const QString &typed);
// A clear text carried over from an older database, compared exactly.
bool matchesLegacy(const QString &stored, const QString &typed);

} // namespace passwordhash
