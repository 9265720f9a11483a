#include "Frm_main.h"
#include "HistoryQueryWindow.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ProgramStart.h"
#include "Rights.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using testui::press;

// 查询 of every document window opens what it should, under the rights test
// of what it opens: a history query only for a user holding its code, the
// history launcher for everyone.
class TestDocumentQueries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void queryOpensItsHistory_data();
    void queryOpensItsHistory();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<msgbox::ScriptedResponder> m_startBoxes;
    std::unique_ptr<ProgramStart> m_start;
};

void TestDocumentQueries::initTestCase()
{
    testfiles::write(m_dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + m_dir.filePath(QStringLiteral("p.db")).toUtf8() + "\n");
    m_startBoxes = std::make_unique<msgbox::ScriptedResponder>();
    m_start = std::make_unique<ProgramStart>(
        StartupPaths{m_dir.filePath(QStringLiteral("config.ini")), m_dir.filePath(QStringLiteral("aliases.ini"))});
    m_start->run();
    QVERIFY(m_startBoxes->shown().isEmpty());
}

void TestDocumentQueries::cleanupTestCase()
{
    m_start.reset();
    m_startBoxes.reset();
}

void TestDocumentQueries::queryOpensItsHistory_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");   // the code 查询 needs; empty: none
    QTest::addColumn<QString>("opens");  // empty: 查询 does nothing
    QTest::addColumn<bool>("shown");     // the window has the button at all
    const auto row = [](const char *window, const char *button, const char *code, const char *opens,
                        bool shown = true) {
        QTest::newRow(window) << QString::fromLatin1(window) << QString::fromLatin1(button)
                              << QString::fromLatin1(code) << QString::fromLatin1(opens) << shown;
    };
    row("Tinquire", "bsSkinButton9", "I1", "Tindex_inquire");
    row("Torder", "bsSkinButton9", "I2", "Tindex_order");
    row("Tstocknew", "bsSkinButton10", "J3", "Tindex_stock");
    row("TFreturn", "bsSkinButton9", "J3", "Tindex_stock");
    row("Tquote", "bsSkinButton9", "H1", "Tindex_quote");
    row("Tcontract", "bsSkinButton9", "J", "Tindex_contract");
    row("Tsell", "bsSkinButton9", "", "Tindex");
    row("Treturnsell", "bsSkinButton9", "", "Tindex");
    row("Tloan", "bsSkinButton8", "", "Tindex");
    row("Treturnloan", "bsSkinButton8", "", "Tindex");
    row("Tmovesell", "bsSkinButton8", "", "");
    row("Tmovestock", "bsSkinButton8", "", "", false);
    row("TInventorying", "bsSkinButton8", "J3", "Tindex_inventory");
}

void TestDocumentQueries::queryOpensItsHistory()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, opens);
    QFETCH(bool, shown);

    msgbox::ScriptedResponder boxes;
    std::unique_ptr<QWidget> w(windows::createWindow(window, m_start->mainWindow()));
    QVERIFY(w);
    w->show();
    auto *query = w->findChild<QPushButton *>(button);
    QVERIFY(query);
    QCOMPARE(query->text(), QStringLiteral("查询"));
    QCOMPARE(query->isVisible(), shown);
    if (!shown)
        return;
    QVERIFY(query->isEnabled());

    QStringList opened;
    modal::Script script;
    for (int i = 0; i < 2; ++i) {
        script.then([&opened](QDialog &dialog) {
            // A history query by its member's name, anything else by its class.
            opened << (qobject_cast<HistoryQueryWindow *>(&dialog) ? dialog.objectName()
                                                                   : QString::fromLatin1(dialog.metaObject()->className()));
            return int(QDialog::Rejected);
        });
    }

    // Every code but the one needed, the window's own among them.
    QStringList others = rights::allCodes();
    others.removeAll(code);
    if (code.size() == 1) // a head code is granted by any code of its letter
        others.erase(std::remove_if(others.begin(), others.end(), [&](const QString &c) { return c.startsWith(code); }),
                     others.end());
    CurrentRights = QStringLiteral("Z") + others.join(QString());
    press(w.get(), button.toLatin1().constData());
    if (!code.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList{rights::refusalText});
        QCOMPARE(boxes.shown().at(0).title, rights::refusalTitle);
        QVERIFY(opened.isEmpty());
        CurrentRights = QStringLiteral("Z") + code;
        boxes.clear();
        press(w.get(), button.toLatin1().constData());
    }
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(opened, opens.isEmpty() ? QStringList{} : QStringList{opens});
    CurrentRights.clear();
}

QTEST_MAIN(TestDocumentQueries)
#include "tst_document_queries.moc"
