#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vess {

// A language driver: the symbolic name a database or table carries and the
// character set its texts are stored in.
class LanguageDriver
{
public:
    // The driver used when a database names none.
    static QString defaultName(); // "GBK"
    // Known symbolic names (letter case ignored); none for an unknown name.
    static std::optional<LanguageDriver> load(const QString &symbolicName);
    static LanguageDriver defaultDriver();
    static QStringList knownNames();
    // Paradox header code pages and dBASE language bytes.
    static std::optional<LanguageDriver> forCodePage(int codePage);
    static std::optional<LanguageDriver> forDbaseLanguageByte(unsigned char id);

    QString symbolicName() const { return m_name; }
    QByteArray codec() const { return m_codec; }
    int codePage() const { return m_codePage; }
    unsigned char dbaseLanguageByte() const { return m_dbaseByte; }

    // Display text to the character set; nothing when a character cannot be
    // stored in it (never a silent replacement).
    std::optional<QByteArray> encode(const QString &text) const;
    // UTF-8 bytes to the character set into out, reusing its memory; false
    // when a character cannot be stored or the bytes are not valid UTF-8.
    bool encodeUtf8(const char *utf8, qsizetype size, QByteArray *out) const;
    // Whether encode() would succeed, without building the bytes.
    bool canEncode(const QString &text) const;
    // Stored bytes to display text; nothing when the bytes are not valid.
    std::optional<QString> decode(const QByteArray &bytes) const;
    // The bytes as text, invalid sequences shown as U+FFFD, for messages.
    QString decodeLenient(const QByteArray &bytes) const;

private:
    LanguageDriver(QString name, QByteArray codec, int codePage, unsigned char dbaseByte)
        : m_name(std::move(name)), m_codec(std::move(codec)), m_codePage(codePage), m_dbaseByte(dbaseByte) {}
    QString m_name;
    QByteArray m_codec;
    int m_codePage;
    unsigned char m_dbaseByte;
};

} // namespace vess
