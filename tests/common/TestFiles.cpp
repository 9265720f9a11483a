#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace testfiles {

void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(text), text.size());
}

bool enterSourceTree()
{
    return QDir::setCurrent(QStringLiteral(PELODRIN_SOURCE_DIR));
}

} // namespace testfiles
