/*
 * Stateless helpers shared by the code for desktop table files: they decode little-endian numbers,
 * find the files that share a table's base name, and turn failures into EngineError with the path
 * in native form.
 */
#include "desktop/DesktopFileHelpers.h"

#include "core/EngineError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vess::deskfile {

[[noreturn]] void damaged(const QString &path, const QString &why)
{
    throw EngineError(QStringLiteral("%1 is not a usable table: %2").arg(QDir::toNativeSeparators(path), why),
                      EngineError::Malformed);
}

quint16 le16(const QByteArray &b, int at)
{
    // Going through uchar keeps a byte of 0x80 or more from being sign-extended: FF 01 gives
    // 0x01FF, or 511. Both at and at + 1 have to lie inside b.
    return quint16(uchar(b.at(at)) | (uchar(b.at(at + 1)) << 8));
}

quint32 le32(const QByteArray &b, int at)
{
    return quint32(le16(b, at)) | (quint32(le16(b, at + 2)) << 16);
}

QByteArray readHead(const QString &path, int bytes, qint64 *size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    *size = file.size();
    // A file shorter than bytes gives a shorter array, so its length needs checking before numbers
    // are decoded from it.
    return file.read(bytes);
}

QString blobFileOf(const QString &path, const char *extension)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    // Comparing against a listing finds ORDERS.DBT beside orders.dbf on a case-sensitive file
    // system too.
    for (const QString &name : dir.entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0
            && QFileInfo(name).suffix().compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

QStringList companionFiles(const QString &path, const QRegularExpression &extension)
{
    QStringList found;
    const QFileInfo info(path);
    // The pattern may match anywhere in the suffix unless it carries its own anchors. The names
    // found come without their directory.
    for (const QString &name : info.absoluteDir().entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0
            && extension.match(QFileInfo(name).suffix()).hasMatch())
            found << name;
    return found;
}

QByteArray encodedOrThrow(const LanguageDriver &language, const QString &text, const QString &path)
{
    const auto bytes = language.encode(text);
    if (!bytes)
        throw EngineError(QStringLiteral("%1: the text \"%2\" cannot be stored in the character set %3")
                              .arg(QDir::toNativeSeparators(path), text, language.symbolicName()));
    return *bytes;
}

} // namespace vess::deskfile
