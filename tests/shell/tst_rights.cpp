/*
 * Checks how the global text CurrentRights decides what a user may open. HasRight() looks up one
 * code in it and entries::enabledGroups() derives the navigator groups from it, so a test assigns
 * the text before calling either. The text is a run of codes such as "AE1E2K", a letter or a
 * letter with a digit, mixed with preset letters that grant nothing by themselves. The remaining
 * tests pin the checklist's codes and labels and the box shown on a refusal.
 */
#include "Entries.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "Rights.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TestRights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and data row, failed ones included, so no rights carry over
    // into the next.
    void cleanup() { CurrentRights.clear(); }
    void hasRight_data();
    void hasRight();
    void presetLetterAloneGrantsNothing();
    void checklistKeepsStoredPairing();
    void refusalBox();
    void groupsEnabledInOrder_data();
    void groupsEnabledInOrder();
};

// The rows describe a case-sensitive search for the code inside the rights text. "E1" contains
// "E", so a ticked item opens its head code, while the bare "H" in "BFGHJN" does not make up "H2".
void TestRights::hasRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("granted");
    QTest::newRow("empty string refuses a head code") << QString() << u"E"_s << false;
    QTest::newRow("empty string refuses a code") << QString() << u"H2"_s << false;
    // QString::contains() is true for an empty argument, so a plain search would grant this one;
    // the expected answer is no.
    QTest::newRow("empty code is never granted") << u"BEFGHJN"_s << QString() << false;
    QTest::newRow("E1 grants E") << u"E1"_s << u"E"_s << true;
    QTest::newRow("E1 grants itself") << u"E1"_s << u"E1"_s << true;
    QTest::newRow("E1 does not grant E2") << u"E1"_s << u"E2"_s << false;
    QTest::newRow("H6 grants H") << u"H6"_s << u"H"_s << true;
    QTest::newRow("H6 grants itself") << u"H6"_s << u"H6"_s << true;
    QTest::newRow("H6 does not grant H7") << u"H6"_s << u"H7"_s << false;
    QTest::newRow("H7 grants H") << u"H7"_s << u"H"_s << true;
    QTest::newRow("H7 does not grant H6") << u"H7"_s << u"H6"_s << false;
    QTest::newRow("H7 does not grant H1") << u"H7"_s << u"H1"_s << false;
    QTest::newRow("J1 grants J") << u"BJ1"_s << u"J"_s << true;
    QTest::newRow("salesman preset without ticks") << u"BFGHJN"_s << u"H2"_s << false;
    QTest::newRow("code in the middle") << u"AE1E2K"_s << u"E2"_s << true;
    QTest::newRow("K grants no other letter") << u"K"_s << u"E"_s << false;
    QTest::newRow("lower case is another text") << u"ae1"_s << u"E"_s << false;
}

void TestRights::hasRight()
{
    QFETCH(QString, rights);
    QFETCH(QString, code);
    QFETCH(bool, granted);
    CurrentRights = rights;
    QCOMPARE(HasRight(code), granted);
}

void TestRights::presetLetterAloneGrantsNothing()
{
    // Tries every listed preset against every code of the checklist; the first pair that is
    // granted ends the test and is named in the message.
    for (const QString &preset : {rights::presetSalesman, rights::presetBuyer, rights::presetAdvanced, rights::presetCustom}) {
        CurrentRights = preset;
        for (const QString &code : rights::allCodes())
            QVERIFY2(!HasRight(code), qPrintable(preset + QLatin1String(" grants ") + code));
    }
}

void TestRights::checklistKeepsStoredPairing()
{
    const QStringList codes = rights::allCodes();
    QCOMPARE(codes.size(), 55);
    // A set drops duplicates, so equal sizes mean 55 distinct codes. A duplicate would also
    // overwrite a label in the hash below.
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
    // A letter or a letter and a digit, never starting with a preset letter.
    const QRegularExpression form(QStringLiteral("^[D-Y][0-9]?$"));
    for (const QString &code : codes)
        QVERIFY2(form.match(code).hasMatch(), qPrintable(code));
    // Labels that name another window than the code guards stay as stored.
    QHash<QString, QString> label;
    for (const RightCode &r : rights::checklist())
        label.insert(r.code, r.label);
    // value() gives an empty text for an unknown code, so a code that was removed fails here just
    // like a changed label.
    QCOMPARE(label.value(QStringLiteral("H6")), QStringLiteral("销售合同"));
    QCOMPARE(label.value(QStringLiteral("H7")), QStringLiteral("调出库单"));
    QCOMPARE(label.value(QStringLiteral("J3")), QStringLiteral("销售历史记录"));
    QCOMPARE(label.value(QStringLiteral("J4")), QStringLiteral("进货历史记录"));
    QCOMPARE(label.value(QStringLiteral("M")), QStringLiteral("系统维护"));
    QCOMPARE(label.value(QStringLiteral("N")), QStringLiteral("使用帮助"));
    QCOMPARE(label.value(QStringLiteral("W")), QStringLiteral("销售与查看成本价特权"));
    // Every entry of the shell tests a code of the checklist.
    for (const entries::Entry &e : entries::all())
        QVERIFY2(e.code.isEmpty() || codes.contains(e.code), qPrintable(e.caption + QLatin1Char(' ') + e.code));
}

void TestRights::refusalBox()
{
    // Has to exist before showRefusal() is called, so that the box is recorded here.
    msgbox::ScriptedResponder boxes;
    rights::showRefusal(nullptr);
    // Comes before first(), which needs a list that is not empty.
    QCOMPARE(boxes.shown().size(), 1);
    const msgbox::Shown box = boxes.shown().first();
    QCOMPARE(box.kind, msgbox::Kind::Info);
    QCOMPARE(box.title, QStringLiteral("系统信息"));
    QCOMPARE(box.text, QStringLiteral("对不起你没有权限打开，要正常使用请与管理员联系! "));
    QCOMPARE(box.icon, msgbox::Icon::None);
}

void TestRights::groupsEnabledInOrder_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QStringList>("enabled");
    // These two groups stand in every expected list, even with no rights at all.
    const QString always1 = QStringLiteral("RzGroup2"), always2 = QStringLiteral("RzGroup8");
    QTest::newRow("no rights") << QString() << QStringList{always1, always2};
    QTest::newRow("preset alone") << u"A"_s << QStringList{always1, always2};
    // "E" sets the statistics group, "K" later takes it back.
    QTest::newRow("E without K") << u"AE"_s << QStringList{always1, "RzGroup7", always2};
    QTest::newRow("E1 counts as E") << u"ZE1"_s << QStringList{always1, "RzGroup7", always2};
    QTest::newRow("K alone") << u"K"_s << QStringList{"RzGroup1", always1, "RzGroup5", always2};
    QTest::newRow("salesman preset") << u"BFGHJN"_s << QStringList{always1, "RzGroup4", "RzGroup6", always2};
    // "M3" contains the head code M, yet only the two fixed groups are expected.
    QTest::newRow("M does not open maintenance") << u"M3"_s << QStringList{always1, always2};
    QTest::newRow("buyer") << u"CI3"_s << QStringList{always1, "RzGroup3", always2};
    // E and K are both held here, and RzGroup7 is expected together with RzGroup1 and RzGroup5
    // from the "K alone" row.
    QTest::newRow("everything") << u"AEHIKN"_s
                                << QStringList{"RzGroup1", always1, "RzGroup3", "RzGroup4", "RzGroup5", "RzGroup6",
                                               "RzGroup7", always2};
}

void TestRights::groupsEnabledInOrder()
{
    QFETCH(QString, rights);
    QFETCH(QStringList, enabled);
    CurrentRights = rights;
    // A QHash has no fixed order, so the names are collected by walking navigatorGroups(), whose
    // order the expected lists follow. A group missing from the hash reads as false and counts as
    // disabled.
    const QHash<QString, bool> groups = entries::enabledGroups();
    QStringList actual;
    for (const entries::NavigatorGroup &g : entries::navigatorGroups())
        if (groups.value(g.objectName))
            actual << g.objectName;
    QCOMPARE(actual, enabled);
}

QTEST_MAIN(TestRights)
#include "tst_rights.moc"
