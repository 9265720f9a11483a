/*
 * Runs the started program on an SQLite file in a temporary folder and double-clicks the filters
 * of its history and stock windows, comparing the class of the dialog that opens with the expected
 * one. initTestCase starts the program, and both tests create their windows through the registry
 * with its main window. dialogsOpenedBy wraps each action, rejects the dialog and hands back its
 * class name, so the windows are left without a pick.
 */
#include "Frm_main.h"
#include "HistoryQuery.h"
#include "HistoryQueryWindow.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "ProgramStart.h"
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

#include <memory>

using namespace Qt::StringLiterals;

// The history and stock windows below the subsystems open the master data's
// pickers and interchange table through the registry: in the whole program
// every filter that has a picker opens the right one.
class TestFramePickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void historyFiltersOpenTheirPickers();
    void stockOnHandOpensPickersAndInterchange();

private:
    // Runs the action under a script that records the class of each dialog
    // shown modally and leaves it without a pick.
    static QStringList dialogsOpenedBy(const std::function<void()> &action);

    // Declared ahead of the program, so the folder with the database is removed after the program
    // has been destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<msgbox::ScriptedResponder> m_startBoxes;
    std::unique_ptr<ProgramStart> m_start;
};

void TestFramePickers::initTestCase()
{
    // Written before the program is built and run, since the startup paths name this file. The
    // alias leads to an SQLite file in the same folder.
    testfiles::write(m_dir.filePath(QStringLiteral("aliases.ini")),
                     "[Pelodrin]\nDRIVER=SQLITE\nPATH=" + m_dir.filePath(QStringLiteral("p.db")).toUtf8() + "\n");
    // In place before run(), so that a message box during startup is recorded and fails the check
    // below.
    m_startBoxes = std::make_unique<msgbox::ScriptedResponder>();
    m_start = std::make_unique<ProgramStart>(
        StartupPaths{m_dir.filePath(QStringLiteral("config.ini")), m_dir.filePath(QStringLiteral("aliases.ini"))});
    m_start->run();
    QVERIFY(m_startBoxes->shown().isEmpty());
}

void TestFramePickers::cleanupTestCase()
{
    // Taken down in the reverse order of creation, with the responder outlasting the program.
    m_start.reset();
    m_startBoxes.reset();
}

// The dialog has to be shown while the action runs, as the script and the list it fills are local
// to this call. No dialog gives an empty list.
QStringList TestFramePickers::dialogsOpenedBy(const std::function<void()> &action)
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

void TestFramePickers::historyFiltersOpenTheirPickers()
{
    const QMap<HistoryPicker, QString> pickerClass{{HistoryPicker::Supplier, QStringLiteral("Tsupplier3")},
                                                    {HistoryPicker::Customer, QStringLiteral("Tclient_select")},
                                                    {HistoryPicker::Staff, QStringLiteral("Tselectname")},
                                                    {HistoryPicker::Brand, QStringLiteral("Tcompany")},
                                                    {HistoryPicker::Warehouse, QStringLiteral("Tdepot")}};
    // Fails when a history window is added or removed, so that the change is noticed here.
    QCOMPARE(historymembers::all().size(), 13);
    int pickers = 0;
    for (const HistoryMember *member : historymembers::all()) {
        std::unique_ptr<QWidget> created(windows::createWindow(member->name, m_start->mainWindow()));
        auto *window = qobject_cast<HistoryQueryWindow *>(created.get());
        QVERIFY2(window, qPrintable(member->name));
        window->show();
        for (int i = 0; i < member->filters.size(); ++i) {
            // A filter without a picker must open nothing. Otherwise the list must hold exactly
            // the one class from the map.
            const HistoryPicker picker = member->filters.at(i).picker;
            const QStringList expected = picker == HistoryPicker::None ? QStringList{}
                                                                       : QStringList{pickerClass.value(picker)};
            const QStringList opened = dialogsOpenedBy([&] { testui::doubleClick(window->filter(i)); });
            QVERIFY2(opened == expected, qPrintable(member->name + QLatin1Char(' ') + member->filters.at(i).caption
                                                    + QStringLiteral(": ") + opened.join(QLatin1Char(','))));
            // The rejected picker must not have written anything into the filter.
            QVERIFY(window->filter(i)->text().isEmpty());
            pickers += expected.size();
        }
    }
    // Guards against a run in which no filter had a picker and the loops proved nothing.
    QVERIFY(pickers > 0);
}

void TestFramePickers::stockOnHandOpensPickersAndInterchange()
{
    for (const char *name : {"Tlocalstoragedetail", "Tstoragedetail_inquire"}) {
        std::unique_ptr<QWidget> created(windows::createWindow(QLatin1String(name), m_start->mainWindow()));
        auto *window = qobject_cast<StockOnHandWindow *>(created.get());
        QVERIFY2(window, name);
        window->show();
        // The model field has no picker, so the double click must give an empty list.
        QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(window->modelEdit()); }), QStringList{});
        QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(window->brandEdit()); }), QStringList{u"Tcompany"_s});
        QCOMPARE(dialogsOpenedBy([&] { testui::doubleClick(window->depotEdit()); }), QStringList{u"Tdepot"_s});
    }
    // Just this one of the two stock windows is tested for the interchange button. It is created
    // anew, because the loop has already deleted its own.
    std::unique_ptr<QWidget> local(windows::createWindow(QStringLiteral("Tlocalstoragedetail"), m_start->mainWindow()));
    QPushButton *interchange = nullptr;
    for (QPushButton *b : local->findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("型号对照"))
            interchange = b;
    }
    QVERIFY(interchange);
    QCOMPARE(dialogsOpenedBy([&] { interchange->click(); }), QStringList{u"TChangeModel_Frm"_s});
}

QTEST_MAIN(TestFramePickers)
#include "tst_frame_pickers.moc"
