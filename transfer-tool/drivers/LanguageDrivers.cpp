/*
 * Looks up a symbolic name, code page or dBASE language byte in one fixed table and converts text
 * to and from the character set of the row found, through iconv. A LanguageDriver holds a copy of
 * one row's values, and a lookup that matches no row gives nothing. Encoding and decoding pass
 * through UTF-8 and end in convertInto(), which takes a converter kept per thread and either
 * converts the whole input or fails. Pure ASCII skips iconv in encode().
 */
#include "drivers/LanguageDrivers.h"

#include <iconv.h>

#include <cerrno>

namespace vess {

namespace {

// codec is the name handed to iconv. A dbaseByte of 0 means that no language byte leads to the
// entry.
struct Known {
    const char *name;
    const char *codec;
    int codePage;
    unsigned char dbaseByte;
};

// The first entry of a code page or language byte is the one files get.
constexpr Known known[] = {
    {"GBK", "GBK", 936, 0x7A},
    {"ZHS_GBK", "GBK", 936, 0x4D},
    {"BIG5", "BIG5", 950, 0x78},
    {"DBWINUS0", "CP1252", 1252, 0x03},
    {"DBWINWE0", "CP1252", 1252, 0x57},
    {"ascii", "CP1252", 1252, 0x58},
    {"DB437US0", "CP437", 437, 0x01},
    {"DB850WE0", "CP850", 850, 0x02},
    {"DB866RU0", "CP866", 866, 0x65},
    {"DBWINRU0", "CP1251", 1251, 0xC9},
    {"UTF8", "UTF-8", 65001, 0x00},
};

// One open conversion per pair of character sets and thread: opening one
// reads the converter modules from disk, far dearer than a conversion.
iconv_t converter(const char *to, const char *from)
{
    struct Open {
        QByteArray to, from;
        iconv_t cd;
    };
    struct Cache {
        QList<Open> open;
        ~Cache()
        {
            for (const Open &o : open)
                iconv_close(o.cd);
        }
    };
    // An iconv_t carries conversion state, so two threads must not share one. Each thread's
    // converters are closed when it ends.
    thread_local Cache cache;
    for (const Open &o : cache.open)
        if (o.to == to && o.from == from)
            return o.cd;
    const iconv_t cd = iconv_open(to, from);
    // A failed opening is not kept, so the next call for the same pair tries again.
    if (cd != reinterpret_cast<iconv_t>(-1))
        cache.open << Open{to, from, cd};
    return cd;
}

// Converts the whole input or nothing: iconv without transliteration stops at
// the first character the target cannot hold. The output's memory is reused.
bool convertInto(const char *to, const char *from, const char *input, size_t size, QByteArray *out)
{
    iconv_t cd = converter(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // A conversion left half-way starts afresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four bytes out for each byte in, plus 16 spare: 10 bytes of input get 56. Too little room
    // would make iconv fail just as a bad character does. After a failure from here on, out holds
    // leftovers, not a result.
    out->resize(qsizetype(size) * 4 + 16);
    char *in = const_cast<char *>(input);
    size_t inLeft = size;
    char *outPtr = out->data();
    size_t outLeft = size_t(out->size());
    while (inLeft > 0)
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1))
            return false;
    // A call without input writes out what the converter still holds back; without it the end of
    // the text could be missing.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return false;
    out->truncate(out->size() - qsizetype(outLeft));
    return true;
}

std::optional<QByteArray> convert(const char *to, const char *from, const QByteArray &input)
{
    QByteArray out;
    if (!convertInto(to, from, input.constData(), size_t(input.size()), &out))
        return std::nullopt;
    return out;
}

bool isAscii(const QString &text)
{
    return QtPrivate::isAscii(QStringView(text));
}

} // namespace

QString LanguageDriver::defaultName()
{
    return QStringLiteral("GBK");
}

std::optional<LanguageDriver> LanguageDriver::load(const QString &symbolicName)
{
    for (const Known &k : known)
        if (symbolicName.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return LanguageDriver(QString::fromLatin1(k.name), k.codec, k.codePage, k.dbaseByte);
    return std::nullopt;
}

LanguageDriver LanguageDriver::defaultDriver()
{
    // Dereferenced unchecked: the table must keep an entry for defaultName().
    return *load(defaultName());
}

QStringList LanguageDriver::knownNames()
{
    QStringList names;
    for (const Known &k : known)
        names << QString::fromLatin1(k.name);
    return names;
}

std::optional<LanguageDriver> LanguageDriver::forCodePage(int codePage)
{
    for (const Known &k : known)
        if (k.codePage == codePage)
            return LanguageDriver(QString::fromLatin1(k.name), k.codec, k.codePage, k.dbaseByte);
    return std::nullopt;
}

std::optional<LanguageDriver> LanguageDriver::forDbaseLanguageByte(unsigned char id)
{
    // Byte 0 is refused, or it would match the UTF8 entry, whose 0 stands for no byte.
    for (const Known &k : known)
        if (k.dbaseByte == id && id != 0)
            return LanguageDriver(QString::fromLatin1(k.name), k.codec, k.codePage, k.dbaseByte);
    return std::nullopt;
}

std::optional<QByteArray> LanguageDriver::encode(const QString &text) const
{
    // Every character set here holds ASCII as ASCII.
    if (isAscii(text))
        return text.toLatin1();
    return convert(m_codec.constData(), "UTF-8", text.toUtf8());
}

bool LanguageDriver::encodeUtf8(const char *utf8, qsizetype size, QByteArray *out) const
{
    return convertInto(m_codec.constData(), "UTF-8", utf8, size_t(size), out);
}

bool LanguageDriver::canEncode(const QString &text) const
{
    // The ASCII test spares the copy encode() would make; other text goes through the whole
    // conversion.
    return isAscii(text) || encode(text).has_value();
}

std::optional<QString> LanguageDriver::decode(const QByteArray &bytes) const
{
    const auto utf8 = convert("UTF-8", m_codec.constData(), bytes);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}

QString LanguageDriver::decodeLenient(const QByteArray &bytes) const
{
    // One bad sequence sends the whole text down the path below, where each byte from 0x80 up
    // becomes its own U+FFFD, even those of characters that were valid.
    if (const auto text = decode(bytes))
        return *text;
    QString out;
    for (char c : bytes)
        out += (uchar(c) < 0x80) ? QChar(QLatin1Char(c)) : QChar(0xFFFD);
    return out;
}

} // namespace vess
