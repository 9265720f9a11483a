/*
 * Writes and hashes files as raw bytes, without line-end translation, and sets the process-wide
 * working directory.
 */
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

namespace testfiles {

void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // A failed check leaves only this function; the calling test runs on unless it looks for the
    // failure.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(text), text.size());
}

QByteArray sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

bool enterSourceTree()
{
    return QDir::setCurrent(QStringLiteral(PELODRIN_SOURCE_DIR));
}

} // namespace testfiles
