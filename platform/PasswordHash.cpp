/*
 * Hashes passwords with libsodium and checks typed ones against what is stored. The prefix tested
 * by isHashed sends a stored value to one check only: verify for hashes, matchesLegacy for plain
 * text.
 */
#include "PasswordHash.h"

#include <QByteArray>

#include <sodium.h>
#include <stdexcept>

namespace passwordhash {
namespace {

void ensureSodium()
{
    // Runs once, on first use; sodium_init returns 1 when the library is already initialised,
    // which also counts as ready.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so equal passwords give different strings and must be compared
    // through verify.
    if (crypto_pwhash_str(out, utf8.constData(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

bool verify(const QString &stored, const QString &typed)
{
    if (!isHashed(stored))
        return false;
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(), utf8.size()) == 0;
}

bool matchesLegacy(const QString &stored, const QString &typed)
{
    // A stored hash typed in as the password does not match.
    return !isHashed(stored) && stored == typed;
}

} // namespace passwordhash
