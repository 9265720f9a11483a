/*
 * Checks the letter codes made from Chinese names, where the GBK bytes are taken two at a time and
 * each pair gives a letter or a blank. One table runs whole names through QueryCodeOf, the other
 * probes PinyinInitial with single byte pairs at the range limits. Qt Test calls a slot once for
 * each row its _data slot adds.
 */
#include "QueryCode.h"

#include <QTest>

class TestQueryCode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void rangeEdges_data();
    void rangeEdges();
};

void TestQueryCode::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("北京") << QStringLiteral("北京") << QStringLiteral("BJ");
    QTest::newRow("轴承") << QStringLiteral("轴承") << QStringLiteral("ZC");
    QTest::newRow("上海轴承公司") << QStringLiteral("上海轴承公司") << QStringLiteral("SHZCGS");
    QTest::newRow("学院") << QStringLiteral("学院") << QStringLiteral("XY");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one byte") << QStringLiteral("A") << QString();
    QTest::newRow("Latin pair is a blank") << QStringLiteral("AB轴承") << QStringLiteral(" ZC");
    // The bytes are D6 E1, 41, B3 D0, so the pairs are D6E1 for Z and 41B3 for a blank, and the
    // leftover D0 adds nothing.
    QTest::newRow("odd byte shifts the pairs") << QStringLiteral("轴A承") << QStringLiteral("Z ");
    QTest::newRow("no I, U or V range") << QStringLiteral("哦啊") << QStringLiteral("OA");
    // 燚 is GBK but not GB2312; its bytes (9F 6F) lie below every range.
    QTest::newRow("outside GB2312") << QStringLiteral("燚") << QStringLiteral(" ");
    QTest::newRow("not in GBK") << QStringLiteral("😀轴") << QStringLiteral(" ");
}

void TestQueryCode::names()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(QueryCodeOf(name), code);
}

void TestQueryCode::rangeEdges_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("letter");
    QTest::newRow("below A") << 0xB0A0 << " ";
    QTest::newRow("first A") << 0xB0A1 << "A";
    QTest::newRow("last A") << 0xB0C4 << "A";
    QTest::newRow("first B") << 0xB0C5 << "B";
    QTest::newRow("last H") << 0xBBF6 << "H";
    QTest::newRow("first J") << 0xBBF7 << "J";
    QTest::newRow("last O") << 0xC5BD << "O";
    QTest::newRow("last T") << 0xCDD9 << "T";
    QTest::newRow("first W") << 0xCDDA << "W";
    QTest::newRow("last Z") << 0xD7F9 << "Z";
    QTest::newRow("above Z") << 0xD7FA << " ";
}

void TestQueryCode::rangeEdges()
{
    QFETCH(int, value);
    QFETCH(QString, letter);
    // The high byte goes first: 0xB0A1 is passed as 0xB0 and 0xA1.
    QCOMPARE(QString(PinyinInitial(value >> 8, value & 0xFF)), letter);
}

QTEST_APPLESS_MAIN(TestQueryCode)
#include "tst_querycode.moc"
