#pragma once

#include "drivers/LanguageDrivers.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the readers and writers of every desktop table file share.
namespace vess::deskfile {

// Throws EngineError: the file is no usable table, and why.
[[noreturn]] void damaged(const QString &path, const QString &why);
quint16 le16(const QByteArray &b, int at);
quint32 le32(const QByteArray &b, int at);
// The first bytes of a file, and its size.
QByteArray readHead(const QString &path, int bytes, qint64 *size);
// The file beside a table with this extension, letter case ignored; empty when none.
QString blobFileOf(const QString &path, const char *extension);
QString baseName(const QString &path);
// Files beside a table that hold what the libraries cannot read.
QStringList companionFiles(const QString &path, const QRegularExpression &extension);
// The text in the language driver's character set; EngineError when it cannot hold it.
QByteArray encodedOrThrow(const LanguageDriver &language, const QString &text, const QString &path);

} // namespace vess::deskfile
