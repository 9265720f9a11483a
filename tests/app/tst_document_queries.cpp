/*
 * Starts the whole program once in a fresh temporary folder, then drives its windows as a user
 * would and checks which dialogs come up. initTestCase builds the program and cleanupTestCase
 * takes it down; the tests between them share its main window, create the windows they need by
 * name through the registry and delete them again. Modal dialogs are answered by a modal::Script
 * and message boxes by a msgbox::ScriptedResponder, so no user is needed. The rights are a global
 * string, CurrentRights, which the query test sets before a press and empties at its end.
 */
#include "DocumentEditor.h"
#include "Frm_main.h"
#include "HistoryQuery.h"
#include "HistoryQueryWindow.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ProgramStart.h"
#include "Rights.h"
#include "StockOnHandWindow.h"
#include "TestFiles.h"
#include "TestWidgets.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using testui::press;

// 查询 of every document window opens what it should, under the rights test
// of what it opens: a history query only for a user holding its code, the
// history launcher for everyone. The history and stock windows below the
// subsystems open the master data's pickers and interchange table through
// the registry: every filter that has a picker opens the right one. The
// document windows open them by name too, each header edit the right one.
class TestDocumentQueries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void queryOpensItsHistory_data();
    void queryOpensItsHistory();
    void historyFiltersOpenTheirPickers();
    void stockOnHandOpensPickersAndInterchange();
    void documentHeadersOpenTheirPickers_data();
    void documentHeadersOpenTheirPickers();

private:
    // Runs the action under a script that records the class of each dialog
    // shown modally and leaves it without a pick.
    static QStringList dialogsOpenedBy(const std::function<void()> &action);

    // Holds both ini files and the database file. Members are destroyed in reverse order, so the
    // folder declared first outlasts the program that uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<msgbox::ScriptedResponder> m_startBoxes;
    std::unique_ptr<ProgramStart> m_start;
};

void TestDocumentQueries::initTestCase()
{
    // The alias entry has to be on disk before the program runs, because the startup paths point
    // at it. It directs the Pelodrin alias to an SQLite file in the temporary folder, so the test
    // needs no database server.
    testfiles::write(m_dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + m_dir.filePath(QStringLiteral("p.db")).toUtf8() + "\n");
    // The responder is created before the program so that it is already in place for a message box
    // raised during startup. The check after run() then proves that startup went through without
    // one.
    m_startBoxes = std::make_unique<msgbox::ScriptedResponder>();
    m_start = std::make_unique<ProgramStart>(
        StartupPaths{m_dir.filePath(QStringLiteral("config.ini")), m_dir.filePath(QStringLiteral("aliases.ini"))});
    m_start->run();
    QVERIFY(m_startBoxes->shown().isEmpty());
}

void TestDocumentQueries::cleanupTestCase()
{
    // The program goes first, while the responder from its start is still there; this is the
    // reverse of the order of creation.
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
    // The window name serves as the row name too, so a window can have one row here. The button
    // counts as visible unless a row says otherwise.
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
    // A head code of one letter. The test treats it differently from a code such as J3, since
    // codes that start with the same letter grant it as well.
    row("Tcontract", "bsSkinButton9", "J", "Tindex_contract");
    row("Tsell", "bsSkinButton9", "", "Tindex");
    row("Treturnsell", "bsSkinButton9", "", "Tindex");
    row("Tloan", "bsSkinButton8", "", "Tindex");
    row("Treturnloan", "bsSkinButton8", "", "Tindex");
    // The button is visible and enabled here, but a press must bring up neither a dialog nor a
    // message.
    row("Tmovesell", "bsSkinButton8", "", "");
    // The button exists but is hidden, so the test ends after the visibility check and the empty
    // code and target are not used.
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
    // The unique_ptr deletes the window at the end of the row, also when a check fails and returns
    // early, so it does not pile up under the shared main window.
    std::unique_ptr<QWidget> w(windows::createWindow(window, m_start->mainWindow()));
    QVERIFY(w);
    // Without this isVisible() would be false for the button whatever its own setting, as a child
    // of a hidden window is not visible.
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
    // One step answers the dialog that is expected. The second is there for a surplus dialog,
    // which would then be recorded too and make the comparison at the end fail.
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
    // With a code in the row this press must be refused. Without one it is the row's single press,
    // and its dialogs are compared at the end.
    press(w.get(), button.toLatin1().constData());
    if (!code.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList{rights::refusalText});
        QCOMPARE(boxes.shown().at(0).title, rights::refusalTitle);
        QVERIFY(opened.isEmpty());
        // The same window is pressed again, now with the needed code granted, so the right is
        // tested at the press and not when the window is created. The boxes are cleared first, or
        // the refusal just recorded would fail the check for an empty list below.
        CurrentRights = QStringLiteral("Z") + code;
        boxes.clear();
        press(w.get(), button.toLatin1().constData());
    }
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));
    QCOMPARE(opened, opens.isEmpty() ? QStringList{} : QStringList{opens});
    // The rights string is global, so it is emptied before the next row or test function runs.
    CurrentRights.clear();
}

// The step writes into a local list by reference, so the action has to show its dialog before it
// returns; a dialog opened later would not be in the result. An empty list means that no dialog
// came up. The responder stands ready during the action as well, but what it records is not passed
// back.
QStringList TestDocumentQueries::dialogsOpenedBy(const std::function<void()> &action)
{
    msgbox::ScriptedResponder boxes;
    QStringList opened;
    modal::Script script;
    script.then([&opened](QDialog &dialog) {
        opened << QString::fromLatin1(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    });
    action();
    return opened;
}

void TestDocumentQueries::historyFiltersOpenTheirPickers()
{
    // HistoryPicker::None is not in the map; the loop handles it apart and expects no dialog for
    // it.
    const QMap<HistoryPicker, QString> pickerClass{{HistoryPicker::Supplier, QStringLiteral("Tsupplier3")},
                                                    {HistoryPicker::Customer, QStringLiteral("Tclient_select")},
                                                    {HistoryPicker::Staff, QStringLiteral("Tselectname")},
                                                    {HistoryPicker::Brand, QStringLiteral("Tcompany")},
                                                    {HistoryPicker::Warehouse, QStringLiteral("Tdepot")}};
    // Pins the number of history windows, so a window added to or dropped from the list fails here
    // until the number is adapted.
    QCOMPARE(historymembers::all().size(), 13);
    int pickers = 0;
    for (const HistoryMember *member : historymembers::all()) {
        std::unique_ptr<QWidget> created(windows::createWindow(member->name, m_start->mainWindow()));
        auto *window = qobject_cast<HistoryQueryWindow *>(created.get());
        QVERIFY2(window, qPrintable(member->name));
        window->show();
        for (int i = 0; i < member->filters.size(); ++i) {
            const HistoryPicker picker = member->filters.at(i).picker;
            const QStringList expected = picker == HistoryPicker::None ? QStringList{}
                                                                       : QStringList{pickerClass.value(picker)};
            const QStringList opened = dialogsOpenedBy([&] { testui::doubleClick(window->filter(i)); });
            QVERIFY2(opened == expected, qPrintable(member->name + QLatin1Char(' ') + member->filters.at(i).caption
                                                    + QStringLiteral(": ") + opened.join(QLatin1Char(','))));
            // The picker was left without a pick, so the filter must still be empty.
            QVERIFY(window->filter(i)->text().isEmpty());
            // Adds 1 for a filter with a picker and 0 for one without. The check after the loops
            // uses the sum to make sure that at least one picker was really tested.
            pickers += expected.size();
        }
    }
    QVERIFY(pickers > 0);
}

void TestDocumentQueries::stockOnHandOpensPickersAndInterchange()
{
    for (const char *name : {"Tlocalstoragedetail", "Tstoragedetail_inquire"}) {
        std::unique_ptr<QWidget> created(windows::createWindow(QLatin1String(name), m_start->mainWindow()));
        auto *window = qobject_cast<StockOnHandWindow *>(created.get());
        QVERIFY2(window, name);
        window->show();
        // The model is typed by hand: a double click in it opens nothing, unlike the brand and
        // depot fields.
        QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(window->modelEdit()); }), QStringList{});
        QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(window->brandEdit()); }), QStringList{u"Tcompany"_s});
        QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(window->depotEdit()); }), QStringList{u"Tdepot"_s});
    }
    // The windows of the loop are gone by now, so one is created afresh. Its button is looked up
    // by caption and clicked in code, which works without showing the window.
    std::unique_ptr<QWidget> local(windows::createWindow(QStringLiteral("Tlocalstoragedetail"), m_start->mainWindow()));
    QPushButton *interchange = nullptr;
    for (QPushButton *b : local->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("型号对照"))
            interchange = b;
    }
    QVERIFY(interchange);
    QCOMPARE(dialogsOpenedBy([&] { interchange->click(); }), QStringList{u"TChangeModel_Frm"_s});
}

void TestDocumentQueries::documentHeadersOpenTheirPickers_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("picker");
    const auto row = [](const char *window, const char *edit, const char *picker) {
        // Several rows share a window, so the row name joins window and edit, as in "Torder
        // bsSkinEdit3", to keep the rows apart.
        QTest::addRow("%s %s", window, edit) << QString::fromLatin1(window) << QString::fromLatin1(edit)
                                             << QString::fromLatin1(picker);
    };
    row("Tinquire", "bsSkinEdit2", "Tsupplier3");
    row("Torder", "bsSkinEdit2", "Tsupplier3");
    row("Torder", "bsSkinEdit3", "TFtype");
    row("Torder", "bsSkinEdit4", "Tcoin");
    row("Tstocknew", "bsSkinEdit2", "Tsupplier3");
    row("Tstocknew", "bsSkinEdit3", "TFtype");
    row("Tstocknew", "bsSkinEdit4", "Tcoin");
    row("Tquote", "bsSkinEdit2", "Tclient_select");
    row("Tcontract", "bsSkinEdit2", "Tclient_select");
    row("Tcontract", "bsSkinEdit3", "TFtype");
    row("Tcontract", "bsSkinEdit4", "Tcoin");
    row("Tsell", "bsSkinEdit2", "Tclient_select");
    row("Tsell", "bsSkinEdit12", "TFtype");
    row("Tloan", "bsSkinEdit2", "Tclient_select");
    row("Tmovesell", "bsSkinEdit2", "Tclient_select");
    row("Tmovesell", "bsSkinEdit12", "TFtype");
    row("Tmovestock", "bsSkinEdit2", "Tsupplier3");
    row("Tmovestock", "bsSkinEdit3", "TFtype");
    row("Tmovestock", "bsSkinEdit4", "Tcoin");
}

void TestDocumentQueries::documentHeadersOpenTheirPickers()
{
    QFETCH(QString, window);
    QFETCH(QString, edit);
    QFETCH(QString, picker);
    std::unique_ptr<QWidget> created(windows::createWindow(window, m_start->mainWindow()));
    auto *document = qobject_cast<DocumentEditor *>(created.get());
    QVERIFY(document);
    document->show();
    // Starting a document may itself show a dialog, which is then rejected like the others. The
    // returned list is of no interest here; what counts is that the window is in the Editing state
    // afterwards, before a header edit is double-clicked.
    dialogsOpenedBy([&] { document->newDocument(); });
    QCOMPARE(document->state(), DocumentEditor::State::Editing);
    auto *field = document->findChild<QLineEdit *>(edit);
    QVERIFY(field);
    QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(field); }), QStringList{picker});
}

QTEST_MAIN(TestDocumentQueries)
#include "tst_document_queries.moc"
