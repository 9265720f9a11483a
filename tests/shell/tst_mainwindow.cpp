/*
 * Checks the shop program's main window from the outside: its controls are clicked, and the
 * windows, actions and message boxes that follow are compared with lists written out here and with
 * the shared entry table. Dummies registers a recording factory for the windows and actions which
 * that table names, so a click leaves its target's name in a log. It has to exist before a Tmain
 * is built, because controls with nothing registered behind them start disabled. ScriptedResponder
 * answers the message boxes and modal::Script runs the modal dialogs, so nothing waits for a user.
 * Rights, user name and login time are globals that init() clears between tests, and the database
 * tests work on a scratch schema for each engine.
 */
#include "Database.h"
#include "Entries.h"
#include "EntryOpener.h"
#include "ExternalPrograms.h"
#include "Frm_index.h"
#include "Frm_kimage.h"
#include "Frm_login.h"
#include "Frm_main.h"
#include "GroupBar.h"
#include "IniFile.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Rights.h"
#include "SchemaCatalogue.h"
#include "ShellFixture.h"
#include "Sql.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using entries::Entry;
using entries::OpenMode;
using entries::Place;
using Kind = entries::Target::Kind;

// A window that stands in for one not written yet.
class DummyWindow : public QDialog
{
    Q_OBJECT
public:
    DummyWindow(const QString &className, QWidget *parent)
        : QDialog(parent)
    {
        // The object name carries the class name, so findChildren() can look a dummy up by it and
        // a modal script step can record which dialog it was handed.
        setObjectName(className);
    }
};

namespace {

// Compared character for character with the box text, so the space after the exclamation mark
// counts.
const QString kRefusal = u"对不起你没有权限打开，要正常使用请与管理员联系! "_s;

// Stands in for every window and action that later parts of the program
// register: records what was opened.
struct OpenedLog {
    // One name per factory call, in opening order: two clicks on the same item leave the name
    // twice.
    QStringList created;
    QStringList actions;
};

// Registers a factory for each distinct window and action target in the entry table and takes them
// out again when it goes. The factories keep a pointer to this object, so it must outlive every
// click that can open something.
class Dummies
{
public:
    Dummies()
    {
        for (const Entry &e : entries::all()) {
            const QString name = e.target.name;
            // Several entries may share a target, as the backup and restore items do. The
            // contains() test registers each name once and keeps the list for the destructor free
            // of duplicates.
            if (e.target.kind == Kind::Window && !m_windows.contains(name)) {
                m_windows << name;
                // The name is captured by value because the factory runs long after the loop
                // variable is gone, and `this` is captured so that it can reach the log.
                windows::registerWindow(name, [this, name](QWidget *parent) -> QWidget * {
                    log.created << name;
                    return new DummyWindow(name, parent);
                });
            } else if (e.target.kind == Kind::Action && !m_actions.contains(name)) {
                m_actions << name;
                windows::registerAction(name, [this, name](QWidget *) { log.actions << name; });
            }
        }
    }
    // The registry is global, so names left behind would enable controls in a later test that
    // expects them disabled. A name may already be gone by now: the launcher test unregisters
    // Tindex itself.
    ~Dummies()
    {
        for (const QString &name : m_windows)
            windows::unregisterWindow(name);
        for (const QString &name : m_actions)
            windows::unregisterAction(name);
    }

    OpenedLog log;

private:
    QStringList m_windows;
    QStringList m_actions;
};

// Follows the titles down from the menu bar and returns the action for the last one, or null when
// a title is missing or the path is empty. Callers use the result directly, so a wrong title ends
// in a null dereference instead of a failed comparison.
QAction *menuAction(QMenuBar *bar, const QStringList &path)
{
    QList<QAction *> actions = bar->actions();
    QAction *found = nullptr;
    for (const QString &title : path) {
        found = nullptr;
        // The scan has no early exit, so if two items on one level share a title the later one is
        // returned.
        for (QAction *a : actions)
            if (!a->isSeparator() && a->text() == title)
                found = a;
        if (!found)
            return nullptr;
        // Descends only when the match has a submenu. After a plain item the list stays as it is,
        // so a further title would be searched on the same level.
        if (found->menu())
            actions = found->menu()->actions();
    }
    return found;
}

// The menus as the user sees them: "menu > item", "menu > submenu > item", "menu > -".
QStringList menuLines(const QList<QAction *> &actions, const QString &prefix)
{
    // A submenu gives no line of its own, just its items with the longer prefix. An empty menu
    // therefore leaves no trace, which is why menuTree() also counts the top-level menus.
    QStringList lines;
    for (QAction *a : actions) {
        if (a->isSeparator())
            lines << prefix + u"-"_s;
        else if (a->menu())
            lines << menuLines(a->menu()->actions(), prefix + a->text() + u" > "_s);
        else
            lines << prefix + a->text();
    }
    return lines;
}

// Returns each login row as "user|firsttime|lasttime". A NULL lasttime becomes an empty string, so
// a row without a logout stamp ends in "|".
QStringList lasttimes(Database &db)
{
    QStringList list;
    QSqlQuery q = sql::exec(db, u"SELECT username, firsttime, lasttime FROM Tips"_s);
    while (q.next())
        list << q.value(0).toString() + u"|"_s + q.value(1).toString() + u"|"_s + q.value(2).toString();
    list.sort(); // the same order on every engine
    return list;
}

} // namespace

// Receives the addresses that QDesktopServices would otherwise pass to the desktop, so no browser
// starts during the test.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by its name, "open", so it has to remain a slot taking one QUrl,
    // and renaming it means changing the string in setUrlHandler() too.
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs each private slot as a test, in the order declared, except init(), cleanup() and
// those ending in _data. A _data slot supplies the rows for the test whose name it extends.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuTree();
    void buttonRowNavigatorAndFrames();
    void entryRefusedWithoutCodeOpenedWithIt_data();
    void entryRefusedWithoutCodeOpenedWithIt();
    void entriesOpenThroughTheirControls();
    void unregisteredEntriesAreDisabled();
    void navigatorShowsOneFrame();
    void firstShowChecksCompanyThenRights_data();
    void firstShowChecksCompanyThenRights();
    void closeQuestionAndLogoutStamp_data();
    void closeQuestionAndLogoutStamp();
    // The rows name the database engines, so the test body runs once for each of them.
    void quickExitWithoutQuestionOrStamp_data() { testdb::addEngineRows(); }
    void quickExitWithoutQuestionOrStamp();
    void launcherTestsEachButton();
    void dataTransferToolStartsDetached();
    void missingDataTransferToolIsReported();
    void framesCarryTheirEntries();
    void frameButtonsOpenThePartsWindows_data();
    void frameButtonsOpenThePartsWindows();
    void frameButtonsTestTheirRights();
    void mainWindowShowsTheRegisteredFrames();
    void openedWindowsAreCentred();
    void manualAddressFromConfig();
    void clockText();
    void companyColumnOrderIsFixed_data() { testdb::addEngineRows(); }
    void companyColumnOrderIsFixed();
};

// Qt Test calls this before every test and every data row. Without it the rights or the login of
// one row would carry over into the next.
void TestMainWindow::init()
{
    CurrentRights.clear();
    CurrentUserName.clear();
    LoginTime.clear();
}

void TestMainWindow::cleanup()
{
    init();
    // The logout test points this global at a window on its own stack. By now that window is
    // destroyed, so the pointer must not survive into the next test.
    login = nullptr;
}

void TestMainWindow::menuTree()
{
    Tmain main;
    // The full tree in display order. Moving, renaming or adding a menu item means changing this
    // list as well.
    const QStringList expected = {
        u"系统设置 > 本单位信息设置"_s, u"系统设置 > 系统权限管理"_s, u"系统设置 > 开户银行"_s,
        u"库存管理 > 库存安全设置"_s, u"库存管理 > 库存数量警报"_s, u"库存管理 > 库存调出管理"_s,
        u"库存管理 > 库存调入管理"_s, u"库存管理 > 库存盘点管理"_s, u"库存管理 > 价格调整管理"_s,
        u"基础资料 > 行业分类"_s, u"基础资料 > 地区分类"_s, u"基础资料 > 产品分类"_s, u"基础资料 > 品牌管理"_s,
        u"基础资料 > 包装管理"_s, u"基础资料 > 库房管理"_s, u"基础资料 > 单位管理"_s, u"基础资料 > 币种类型"_s,
        u"基础资料 > 发票类型"_s,
        u"销售单据制作 > 报价管理"_s, u"销售单据制作 > 销售管理"_s, u"销售单据制作 > 销售退货"_s,
        u"销售单据制作 > 借出管理"_s, u"销售单据制作 > 归还管理"_s, u"销售单据制作 > 销售合同"_s,
        u"销售单据制作 > 调出管理"_s,
        u"进货单据制作 > 询价管理"_s, u"进货单据制作 > 订货管理"_s, u"进货单据制作 > 进货管理"_s,
        u"进货单据制作 > 进货退货"_s, u"进货单据制作 > 借出管理"_s, u"进货单据制作 > 归还管理"_s,
        u"进货单据制作 > 调入管理"_s,
        u"日常查询 > （本）现货库存资源"_s, u"日常查询 > 历史记录查询"_s, u"日常查询 > 调出历史查询"_s,
        u"日常查询 > 调入历史查询"_s, u"日常查询 > 盘点历史查询"_s, u"日常查询 > 合同历史查询"_s,
        u"日常查询 > 常用型号对照表"_s,
        u"统计分析 > 按客户统计 > 客户销售额排行"_s, u"统计分析 > 按客户统计 > 客户毛利排行"_s,
        u"统计分析 > 按客户统计 > 客户欠款排行"_s,
        u"统计分析 > 按供应商统计 > 按供应商进货排行"_s, u"统计分析 > 按供应商统计 > 按供应商欠款排行"_s,
        u"统计分析 > 业务员销售排行 > 业务员销售额排行"_s, u"统计分析 > 业务员销售排行 > 业务员毛利排行"_s,
        u"统计分析 > 业务员销售排行 > 业务员欠款排行"_s, u"统计分析 > 业务员销售排行 > 业务员回款排行"_s,
        u"统计分析 > 按型号统计 > 按型号销售排行"_s, u"统计分析 > 按型号统计 > 按型号毛利排行"_s,
        u"统计分析 > 按型号统计 > 按型号统计库存资金"_s, u"统计分析 > 按型号统计 > 按型号统计进货排行"_s,
        u"统计分析 > 按销售统计 > 按型号销售排行"_s, u"统计分析 > 按销售统计 > 按分类销售排行"_s,
        u"统计分析 > 按销售统计 > 按品牌销售排行"_s, u"统计分析 > 按销售统计 > 按行业销售排行"_s,
        u"统计分析 > 按销售统计 > 按地区销售排行"_s, u"统计分析 > 按销售统计 > 按行业毛利排行"_s,
        u"统计分析 > 按销售统计 > 按地区毛利排行"_s, u"统计分析 > 按销售统计 > 按销售频率排行"_s,
        u"统计分析 > 按销售统计 > 按用户数量排行"_s,
        u"统计分析 > 按资金占用统计 > 按库房统计库存资金"_s, u"统计分析 > 按资金占用统计 > 按品牌统计库房资金"_s,
        u"统计分析 > 按资金占用统计 > 按分类统计库房资金"_s,
        u"统计分析 > -"_s,
        u"统计分析 > 销售收款管理"_s, u"统计分析 > 进货付款管理"_s, u"统计分析 > 销售收款日报"_s,
        u"统计分析 > 销售日报管理"_s, u"统计分析 > 入库日报管理"_s,
        u"系统维护 > 数据备份"_s, u"系统维护 > 数据恢复"_s, u"系统维护 > 系统初始化"_s, u"系统维护 > 软件升级"_s,
        u"使用帮助 > 使用手册"_s, u"使用帮助 > 关于我们"_s, u"使用帮助 > 日志文件"_s, u"使用帮助 > 修改用户口令"_s,
    };
    // No dummies exist here, so the items are mostly disabled; menuLines() looks at the texts and
    // ignores the enabled state.
    QCOMPARE(menuLines(main.menuBar()->actions(), QString()), expected);
    QCOMPARE(main.menuBar()->actions().size(), 9);
}

void TestMainWindow::buttonRowNavigatorAndFrames()
{
    Tmain main;
    QStringList buttons;
    // The search starts at Image2 because the picture frames use the same RzToolButton names for
    // their own buttons.
    for (int i = 1; i <= 4; ++i)
        buttons << main.findChild<QWidget *>(u"Image2"_s)->findChild<QToolButton *>(u"RzToolButton%1"_s.arg(i))->text();
    QCOMPARE(buttons, (QStringList{u"现货资源(总)"_s, u"现货资源(本)"_s, u"销售历史查询"_s, u"进货历史查询"_s}));

    QStringList groups;
    // Name and caption are joined into one string, so a caption that moves to another group fails
    // the comparison just as a changed order does.
    for (TGroupBarGroup *g : main.groupBar()->groups())
        groups << g->objectName() + u"="_s + g->caption();
    QCOMPARE(groups, (QStringList{u"RzGroup1=财务处理"_s, u"RzGroup2=客户管理"_s, u"RzGroup3=进货管理"_s,
                                  u"RzGroup4=销售管理"_s, u"RzGroup5=统计分析"_s, u"RzGroup6=系统维护"_s,
                                  u"RzGroup7=系统设置"_s, u"RzGroup8=系统退出"_s}));
    QCOMPARE(main.groupBar()->group(u"RzGroup2"_s)->items().size(), 2);
    QCOMPARE(main.groupBar()->group(u"RzGroup7"_s)->items().size(), 10);

    // The dashboard buttons wait for their frames; the table already holds them.
    const QList<QPair<QString, int>> frames = {{u"Tkimage1"_s, 7}, {u"Tkimage2"_s, 6}, {u"Tkimage3"_s, 10},
                                               {u"Tkimage5"_s, 29}, {u"Tkimage6"_s, 4}, {u"Tkimage8"_s, 6}};
    for (const auto &[frame, count] : frames) {
        // The count comes from the entry table and not from a widget. Nothing is registered in
        // this test, so frame() must return something even for a frame that has no window class
        // behind it yet.
        QCOMPARE(entries::at(Place::Frame, {frame}).size(), count);
        QVERIFY(main.frame(frame));
    }
    QCOMPARE(entries::at(Place::Launcher, {u"Tindex"_s}).size(), 10);
    // With no group open, the home picture is the frame in front.
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);
}

void TestMainWindow::entryRefusedWithoutCodeOpenedWithIt_data()
{
    // A row holds just the position in entries::all(); the test reads the entry back from the same
    // table.
    QTest::addColumn<int>("index");
    const QList<Entry> &table = entries::all();
    for (int i = 0; i < table.size(); ++i) {
        const Entry &e = table[i];
        // An entry without a code cannot be refused, and one without a target has nothing to open,
        // so neither fits a test that expects both outcomes.
        if (e.code.isEmpty() || e.target.kind == Kind::None)
            continue;
        QStringList where = e.owner;
        where << e.caption;
        // Owner path, caption and code together tell apart rows whose captions repeat, such as
        // 借出管理 in two menus.
        QTest::addRow("%s", qPrintable(where.join(u'/') + u" "_s + e.code)) << i;
    }
}

void TestMainWindow::entryRefusedWithoutCodeOpenedWithIt()
{
    QFETCH(int, index);
    const Entry entry = entries::all().at(index);
    Dummies dummies;
    QWidget owner;
    EntryOpener opener(&owner);
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QStringList modalSeen;
    // Queued for every row but used just by modal entries. For the others the step remains unused,
    // and modalSeen has to stay empty.
    script.then([&](QDialog &d) {
        modalSeen << d.objectName();
        return int(QDialog::Accepted);
    });

    // Every other code but this one: refused, nothing opened.
    QStringList others;
    // A longer code contains its shorter form: "J3" also grants "J". For an entry with code "J"
    // every code starting with J is therefore left out. For "J3" a plain "J" may stay in the
    // string, and it must not be enough.
    for (const QString &code : rights::allCodes())
        if (!code.startsWith(entry.code))
            others << code;
    CurrentRights = u"A"_s + others.join(QString());
    // A refusal has three parts: open() returns false, exactly one box appears, and no factory has
    // run.
    QVERIFY(!opener.open(entry));
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QCOMPARE(boxes.shown().first().title, u"系统信息"_s);
    QVERIFY(dummies.log.created.isEmpty() && dummies.log.actions.isEmpty());

    // The refusal box has to be dropped here, or the next check for no boxes would still see it.
    boxes.clear();
    CurrentRights = u"Z"_s + entry.code;
    QVERIFY(opener.open(entry));
    QVERIFY(boxes.shown().isEmpty());
    if (entry.target.kind == Kind::Action) {
        QCOMPARE(dummies.log.actions, QStringList{entry.target.name});
        return;
    }
    QCOMPARE(dummies.log.created, QStringList{entry.target.name});
    // A modal open() returns after the dialog has closed, so the scripted step has already run and
    // the owner must have no dummy left.
    if (entry.mode == OpenMode::Modal) {
        QCOMPARE(modalSeen, QStringList{entry.target.name});
        QVERIFY(owner.findChildren<DummyWindow *>().isEmpty()); // freed after it closed
        return;
    }
    QVERIFY(modalSeen.isEmpty());
    // The window is a child of the owner and still a top-level window, so it can be found through
    // the owner although it has a frame of its own.
    const QList<DummyWindow *> open = owner.findChildren<DummyWindow *>();
    QCOMPARE(open.size(), 1);
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching freed memory.
    QPointer<DummyWindow> window = open.first();
    QVERIFY(window->isVisible() && window->isWindow());
    window->close();
    // The deletion may wait for the event loop, and QTRY_VERIFY keeps processing events until the
    // pointer is null or the time runs out.
    QTRY_VERIFY(window.isNull()); // a closed window is freed
}

void TestMainWindow::entriesOpenThroughTheirControls()
{
    // Must come before Tmain, which decides while it is built which controls are enabled.
    // Triggering a disabled action does nothing, so the clicks below would leave no trace.
    Dummies dummies;
    Tmain main;
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QStringList modalSeen;
    // Two steps for the two modal dialogs of this test: the sales contract from the menu and the
    // purchase history from the button row.
    for (int i = 0; i < 2; ++i)
        script.then([&](QDialog &d) {
            modalSeen << d.objectName();
            return int(QDialog::Accepted);
        });

    // 借出管理 is under two menus with their own codes.
    CurrentRights = u"BH4"_s;
    // Under "BH4" this item is refused, while the one with the same caption in the sales menu
    // opens. The code belongs to the entry in its menu, not to the caption.
    menuAction(main.menuBar(), {u"进货单据制作"_s, u"借出管理"_s})->trigger();
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QVERIFY(dummies.log.created.isEmpty());
    menuAction(main.menuBar(), {u"销售单据制作"_s, u"借出管理"_s})->trigger();
    menuAction(main.menuBar(), {u"销售单据制作"_s, u"借出管理"_s})->trigger();
    QCOMPARE(dummies.log.created, (QStringList{u"Tloan"_s, u"Tloan"_s})); // a new instance per click
    QCOMPARE(main.findChildren<DummyWindow *>(u"Tloan"_s).size(), 2);
    // Through "H", the sales contract: modal from the menu.
    menuAction(main.menuBar(), {u"销售单据制作"_s, u"销售合同"_s})->trigger();
    // Of the three windows opened so far just the contract went through the modal script; the two
    // loan windows are modeless and stay open.
    QCOMPARE(modalSeen, QStringList{u"Tcontract"_s});

    boxes.clear();
    dummies.log.created.clear();
    CurrentRights = u"BJ3F2"_s;
    // "BJ3F2" contains "J3" and "F2" but not "J1", so the first of these three clicks is refused
    // and the other two open their windows.
    main.findChild<QToolButton *>(u"RzToolButton1"_s)->click(); // 现货资源(总), "J1"
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    main.findChild<QToolButton *>(u"RzToolButton4"_s)->click(); // 进货历史查询, "J3", modal
    main.findChild<QToolButton *>(u"RzGroup2Items1"_s)->click(); // 客户管理, "F2"
    QCOMPARE(dummies.log.created, (QStringList{u"Tindex_stock"_s, u"Tclient"_s}));
    QCOMPARE(modalSeen, (QStringList{u"Tcontract"_s, u"Tindex_stock"_s}));

    boxes.clear();
    CurrentRights = u"E1"_s; // grants the backup through "E"
    menuAction(main.menuBar(), {u"系统维护"_s, u"数据备份"_s})->trigger();
    menuAction(main.menuBar(), {u"系统维护"_s, u"数据恢复"_s})->trigger();
    // Backup and restore start the same tool, so its name is logged twice.
    QCOMPARE(dummies.log.actions, (QStringList{entries::dataTransferTool, entries::dataTransferTool}));
    QVERIFY(boxes.shown().isEmpty());
}

void TestMainWindow::unregisteredEntriesAreDisabled()
{
    // Registered before the main window is built and removed right after it, yet the item stays
    // enabled: the check is made during construction and not at each click.
    windows::registerWindow(u"Tsell"_s, [](QWidget *parent) -> QWidget * { return new DummyWindow(u"Tsell"_s, parent); });
    Tmain main;
    windows::unregisterWindow(u"Tsell"_s);
    QVERIFY(menuAction(main.menuBar(), {u"销售单据制作"_s, u"销售管理"_s})->isEnabled());
    QVERIFY(!menuAction(main.menuBar(), {u"销售单据制作"_s, u"报价管理"_s})->isEnabled());
    QVERIFY(!menuAction(main.menuBar(), {u"系统设置"_s, u"本单位信息设置"_s})->isEnabled());
    QVERIFY(!menuAction(main.menuBar(), {u"系统维护"_s, u"数据备份"_s})->isEnabled());
    QVERIFY(!main.findChild<QToolButton *>(u"RzToolButton1"_s)->isEnabled());
    QVERIFY(!main.findChild<QToolButton *>(u"RzGroup2Items0"_s)->isEnabled());
    QVERIFY(main.findChild<QToolButton *>(u"RzGroup8Items0"_s)->isEnabled()); // the exit is the window's own
}

// Follows the navigator as it opens one group at a time and brings the matching frame to the
// front, with the home picture Tkimage4 whenever no frame belongs to the open group.
void TestMainWindow::navigatorShowsOneFrame()
{
    QWidget *salesFrame = nullptr;
    // The factory keeps the pointer it returns, so the test can check that frame() gives back this
    // very widget.
    windows::registerWindow(u"Tkimage1"_s, [&](QWidget *parent) {
        salesFrame = new QWidget(parent);
        return salesFrame;
    });
    Tmain main;
    windows::unregisterWindow(u"Tkimage1"_s);
    QVERIFY(salesFrame && main.frame(u"Tkimage1"_s) == salesFrame); // a registered frame takes its place

    TGroupBar *bar = main.groupBar();
    TGroupBarGroup *sales = bar->group(u"RzGroup4"_s);
    TGroupBarGroup *purchasing = bar->group(u"RzGroup3"_s);
    sales->header()->click();
    QVERIFY(sales->isOpen());
    QCOMPARE(main.visibleFrame(), u"Tkimage1"_s);
    // Opening a second group closes the first; the two are never open together.
    purchasing->header()->click();
    QVERIFY(purchasing->isOpen() && !sales->isOpen());
    QCOMPARE(main.visibleFrame(), u"Tkimage2"_s);
    bar->group(u"RzGroup1"_s)->header()->click();
    QCOMPARE(main.visibleFrame(), u"Tkimage8"_s);
    bar->group(u"RzGroup1"_s)->header()->click(); // closing shows the home picture
    QCOMPARE(bar->openGroup(), nullptr);
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);
    bar->group(u"RzGroup7"_s)->header()->click();
    bar->group(u"RzGroup2"_s)->header()->click();
    // Group 2 has no frame of its own. Opening it after group 7 still changes the picture: the
    // previous frame gives way to the home picture.
    QCOMPARE(bar->openGroup(), bar->group(u"RzGroup2"_s));
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);

    // A disabled group does not open and closes when disabled while open.
    bar->group(u"RzGroup5"_s)->header()->click();
    QCOMPARE(main.visibleFrame(), u"Tkimage5"_s);
    // Rights can change while a group is open, so disabling it has to close it and bring back the
    // home picture.
    bar->group(u"RzGroup5"_s)->setEnabled(false);
    QCOMPARE(bar->openGroup(), nullptr);
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);
    // Opening from code is bound by the same rule as a click: on a disabled group it has no
    // effect.
    bar->group(u"RzGroup5"_s)->setOpen(true);
    QCOMPARE(bar->openGroup(), nullptr);
}

void TestMainWindow::firstShowChecksCompanyThenRights_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("companyRow");
    QTest::addColumn<bool>("answer");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s, no company row, yes", engine) << QString::fromLatin1(engine) << false << true;
        QTest::addRow("%s, no company row, no", engine) << QString::fromLatin1(engine) << false << false;
        // With a company row there is no question, so the answer column has no influence and one
        // row per engine is enough.
        QTest::addRow("%s, company row", engine) << QString::fromLatin1(engine) << true << false;
    }
}

void TestMainWindow::firstShowChecksCompanyThenRights()
{
    QFETCH(bool, companyRow);
    QFETCH(bool, answer);
    // The macro also declares the db variable used from here on.
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    // The existence of a row is what suppresses the welcome question; the name itself is not
    // checked.
    if (companyRow)
        sql::exec(db, u"INSERT INTO mycompany (name) VALUES (?)"_s, QVariantList{u"泽尔摩拉轴承"_s});
    CurrentRights = u"AE"_s;
    msgbox::ScriptedResponder boxes;
    // The question appears inside show(), so its answer has to be queued beforehand.
    boxes.answer(answer);
    Tmain main(db);
    main.show();

    if (companyRow) {
        QVERIFY(boxes.shown().isEmpty());
    } else {
        QCOMPARE(boxes.shown().size(), 1);
        const msgbox::Shown box = boxes.shown().first();
        QCOMPARE(box.kind, msgbox::Kind::Question);
        QCOMPARE(box.title, u"确认"_s);
        QCOMPARE(box.icon, msgbox::Icon::Information);
        QCOMPARE(box.text, u"欢迎你使用Zelmora轴承管理软件！请先设置本公司的基本信息,才进行使用谢谢合作！"_s);
    }
    // Either way the groups follow the rights: "E" without "K".
    QVERIFY(main.groupBar()->group(u"RzGroup7"_s)->isEnabled());
    // "AE" contains "E" but no "K": system settings are open, while statistics and finance are
    // closed. The customer and exit groups stay enabled without a code of their own here.
    QVERIFY(!main.groupBar()->group(u"RzGroup5"_s)->isEnabled());
    QVERIFY(!main.groupBar()->group(u"RzGroup1"_s)->isEnabled());
    QVERIFY(main.groupBar()->group(u"RzGroup2"_s)->isEnabled());
    QVERIFY(main.groupBar()->group(u"RzGroup8"_s)->isEnabled());

    // Shown again after another login: asked again while the row is missing.
    main.hide();
    boxes.clear();
    main.show();
    // The answer to the first question is not remembered: without a company row the box comes back
    // on the next show, even after a yes.
    QCOMPARE(boxes.shown().size(), companyRow ? 0 : 1);
}

void TestMainWindow::closeQuestionAndLogoutStamp_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("yes");
    for (const char *engine : {"sqlite", "postgres"}) {
        QTest::addRow("%s, no", engine) << QString::fromLatin1(engine) << false;
        QTest::addRow("%s, yes", engine) << QString::fromLatin1(engine) << true;
    }
}

// Closes the window with both answers and checks the question, the windows, the connection and the
// rows in Tips. A no must leave everything as it was.
void TestMainWindow::closeQuestionAndLogoutStamp()
{
    QFETCH(bool, yes);
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    const QString earlier = u"2024-3-5 8:00:01"_s, now = u"2024-3-5 9:07:33"_s;
    // Two of the three rows are decoys: one has the same user with another login time, the other
    // has the same time with another user. A stamp that matched on just one of the two columns
    // would hit a wrong row.
    for (const auto &[user, time] : {std::pair{u"张三"_s, earlier}, {u"张三"_s, now}, {u"李四"_s, now}})
        sql::exec(db, u"INSERT INTO Tips (username, firsttime) VALUES (?, ?)"_s, QVariantList{user, time});
    CurrentUserName = u"张三"_s;
    // User name and login time together identify the row to stamp, so the text must equal the
    // stored firsttime exactly, including its unpadded month and hour.
    LoginTime = now;

    msgbox::ScriptedResponder boxes;
    Tmain main(db);
    Tlogin loginWindow(db, &main);
    login = &loginWindow;
    loginWindow.show();
    boxes.answer(false); // the welcome question of the first show
    main.show();
    boxes.clear();
    boxes.answer(yes);
    // Attached before close(), because the signal is emitted while the window is closing.
    QSignalSpy ended(&main, &Tmain::programEndRequested);
    main.close();

    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().title, u"确认"_s);
    QCOMPARE(boxes.shown().first().text, u"确认要退出系统吗？"_s);
    QCOMPARE(boxes.shown().first().icon, msgbox::Icon::Information);
    if (!yes) {
        QVERIFY(main.isVisible());
        QVERIFY(loginWindow.isVisible());
        QCOMPARE(ended.count(), 0);
        QVERIFY(db.isConnected());
        // Each row still ends in "|", so no lasttime was written. The order is that of sort(): 张
        // comes before 李 by code point, and 8:00:01 before 9:07:33.
        QCOMPARE(lasttimes(db), (QStringList{u"张三|"_s + earlier + u"|"_s, u"张三|"_s + now + u"|"_s,
                                            u"李四|"_s + now + u"|"_s}));
        return;
    }
    QVERIFY(!main.isVisible());
    QVERIFY(!loginWindow.isVisible());
    QCOMPARE(ended.count(), 1);
    // Checked before lasttimes() runs, because that query needs a connection again.
    QVERIFY(!db.isConnected());
    // Only this login's row; another user's login of the same second keeps its own.
    const QStringList rows = lasttimes(db);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], u"张三|"_s + earlier + u"|"_s);
    // The stamp is the real current time, so just the first digit of its year is compared. An
    // unstamped row would end at the "|" and fail.
    QVERIFY2(rows[1].startsWith(u"张三|"_s + now + u"|2"_s), qPrintable(rows[1]));
    QCOMPARE(rows[2], u"李四|"_s + now + u"|"_s);
    // Counted once more at the end: the shutdown itself must not bring up a second box.
    QVERIFY(boxes.shown().size() == 1);
}

void TestMainWindow::quickExitWithoutQuestionOrStamp()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    // The responder is created after show() in this test, so a company row is needed to keep the
    // welcome question from appearing with nobody to answer it.
    sql::exec(db, u"INSERT INTO mycompany (name) VALUES ('x')"_s);
    sql::exec(db, u"INSERT INTO Tips (username, firsttime) VALUES ('张三', '2024-3-5 9:07:33')"_s);
    CurrentUserName = u"张三"_s;
    LoginTime = u"2024-3-5 9:07:33"_s;
    Tmain main(db);
    main.show();
    msgbox::ScriptedResponder boxes;
    boxes.answer(true); // would stamp if the exit asked
    // The exit button asks nothing but ends the program as the confirmed close does: one signal, a
    // closed connection and a hidden window.
    QSignalSpy ended(&main, &Tmain::programEndRequested);
    main.findChild<QToolButton *>(u"RzGroup8Items0"_s)->click();

    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!db.isConnected());
    QVERIFY(!main.isVisible());
    // The missing stamp is the difference from closing the window: the row keeps its empty
    // lasttime.
    QCOMPARE(lasttimes(db), QStringList{u"张三|2024-3-5 9:07:33|"_s});
}

void TestMainWindow::launcherTestsEachButton()
{
    Dummies dummies;
    // Comes after Dummies so that it replaces the dummy factory; in the other order the dummy
    // would take its place.
    windows::registerWindow<Tindex>(); // the real launcher in place of its dummy
    Tmain main;
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QStringList seen;
    // The launcher: a refused button, an opened one, then 退出.
    script.then([&](QDialog &launcher) {
        // The two steps nest. The click on button 4 opens the sales history modally, so the second
        // step runs while this one is still waiting inside click(). Button 10 is pressed after
        // that dialog has returned.
        seen << launcher.objectName() + u":"_s + launcher.windowTitle();
        launcher.findChild<QToolButton *>(u"RzToolButton1"_s)->click(); // 询价单, "I1"
        launcher.findChild<QToolButton *>(u"RzToolButton4"_s)->click(); // 销售单, "J3"
        launcher.findChild<QToolButton *>(u"RzToolButton10"_s)->click();
        return int(QDialog::Rejected);
    });
    script.then([&](QDialog &history) {
        seen << history.objectName();
        return int(QDialog::Accepted);
    });
    CurrentRights = u"BJ3"_s; // "J3" also grants the launcher's own "J"
    menuAction(main.menuBar(), {u"日常查询"_s, u"历史记录查询"_s})->trigger();

    // The launcher's object name is "index", although it is registered as Tindex; the dummy
    // history window has its registered name.
    QCOMPARE(seen, (QStringList{u"index:查询历史记录"_s, u"Tindex_sell"_s}));
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    // Nothing pending means that both dialogs really opened, and nothing unexpected means that the
    // refused button did not open a third.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.unexpected(), 0);
    QVERIFY(main.findChildren<Tindex *>().isEmpty());
    windows::unregisterWindow(u"Tindex"_s);

    // Opened from a document window without a test; its buttons still test.
    CurrentRights.clear();
    boxes.clear();
    modal::Script again;
    again.then([&](QDialog &launcher) {
        launcher.findChild<QToolButton *>(u"RzToolButton2"_s)->click();
        return int(QDialog::Rejected);
    });
    windows::registerWindow<Tindex>();
    // openWindow() goes straight to the window and tests no right, unlike EntryOpener::open().
    // With empty rights the launcher still opens, and the single refusal comes from its button.
    entries::openWindow(u"Tindex"_s, OpenMode::Modal, &main);
    windows::unregisterWindow(u"Tindex"_s);
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QCOMPARE(again.pending(), 0);
}

void TestMainWindow::dataTransferToolStartsDetached()
{
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    // The tool is looked for relative to the current directory, so the test moves into an empty
    // one where it is certain to be missing at first.
    QVERIFY(QDir::setCurrent(dir.path()));
    msgbox::ScriptedResponder boxes;

    // Missing: nothing happens, nothing is said.
    external::startDataTransferTool();
    // startDataTransferTool() keeps silent about a missing tool; telling the user is the part of
    // runDataTransferTool(), tested below.
    QVERIFY(boxes.shown().isEmpty());

    QVERIFY(QDir().mkpath(u"DataBack"_s));
    const QString marker = dir.filePath(u"started"_s);
    // A small shell script takes the tool's place and writes its number of arguments into the
    // marker file.
    testfiles::write(dir.filePath(external::dataTransferToolPath),
              "#!/bin/sh\necho \"$#\" > \"" + marker.toUtf8() + "\"\n");
    // A newly written file is not executable, and without the execute bit the script could not be
    // started.
    QFile::setPermissions(dir.filePath(external::dataTransferToolPath),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    external::startDataTransferTool();
    QDir::setCurrent(oldDir);
    // The tool runs detached, so the test has to wait for its result. The shell creates the marker
    // before echo fills it, which is why the size is tested as well as the existence.
    QTRY_VERIFY(QFile::exists(marker) && QFileInfo(marker).size() > 0);
    QFile f(marker);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().trimmed(), QByteArray("0")); // no arguments
    QVERIFY(boxes.shown().isEmpty());
}

void TestMainWindow::missingDataTransferToolIsReported()
{
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    msgbox::ScriptedResponder boxes;
    external::runDataTransferTool(nullptr);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // later tests in a directory that has been deleted.
    QDir::setCurrent(oldDir);
    // Nobody may believe a backup ran.
    QCOMPARE(boxes.texts(), QStringList{external::dataTransferToolMissing});
}

namespace {

// Builds a real frame without a main window. The caller owns it, and the name must be in the
// table: for an unknown one value() gives an empty function, and calling that throws.
std::unique_ptr<QWidget> makeFrame(const QString &name)
{
    static const QHash<QString, std::function<QWidget *()>> frames = {
        {u"Tkimage1"_s, [] { return new Tkimage1; }}, {u"Tkimage2"_s, [] { return new Tkimage2; }},
        {u"Tkimage3"_s, [] { return new Tkimage3; }}, {u"Tkimage4"_s, [] { return new Tkimage4; }},
        {u"Tkimage5"_s, [] { return new Tkimage5; }}, {u"Tkimage6"_s, [] { return new Tkimage6; }},
        {u"Tkimage8"_s, [] { return new Tkimage8; }}};
    std::unique_ptr<QWidget> frame(frames.value(name)());
    // The size matters to framesCarryTheirEntries(), which requires every button to lie inside the
    // frame.
    frame->resize(644, 480); // about the main window's panel
    return frame;
}

} // namespace

void TestMainWindow::framesCarryTheirEntries()
{
    // With a dummy behind every target, a button that is disabled below is so by its own
    // definition and not for want of a window.
    Dummies dummies;
    for (const QString &name : entries::frameCreationOrder()) {
        // The frame is never shown, so the positions compared below are those set by its
        // constructor and by the resize.
        std::unique_ptr<QWidget> frame = makeFrame(name);
        QCOMPARE(frame->objectName(), name);
        const QList<Entry> table = entries::at(Place::Frame, {name});
        const QList<QToolButton *> buttons = frame->findChildren<QToolButton *>();
        // Equal counts together with a lookup for each entry leave no room for a button without an
        // entry or an entry without a button.
        QCOMPARE(buttons.size(), table.size());
        for (const Entry &e : table) {
            QToolButton *b = frame->findChild<QToolButton *>(e.objectName);
            QVERIFY2(b, qPrintable(name + u"/"_s + e.objectName));
            QCOMPARE(b->text(), e.caption);
            QCOMPARE(b->accessibleName(), e.caption);
            // On the picture, clear of every other button.
            QVERIFY2(frame->rect().contains(b->geometry()), qPrintable(name + u"/"_s + e.caption));
            // Each button is compared with every other one, so two that overlap are reported by
            // name. Comparing a button with itself would always intersect, hence the exception.
            for (QToolButton *other : buttons)
                QVERIFY2(other == b || !other->geometry().intersects(b->geometry()),
                         qPrintable(name + u": "_s + e.caption + u" over "_s + other->text()));
        }
    }
    // 主营产品 is a label only: its click does nothing.
    std::unique_ptr<QWidget> settings = makeFrame(u"Tkimage3"_s);
    QVERIFY(!settings->findChild<QToolButton *>(u"RzToolButton2"_s)->isEnabled());
    QVERIFY(settings->findChild<QToolButton *>(u"RzToolButton3"_s)->isEnabled());
}

void TestMainWindow::frameButtonsOpenThePartsWindows_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("modal");
    // frame: button=target, "*" for modal.
    const QList<std::pair<QString, QStringList>> part = {
        {u"Tkimage1"_s, {u"1=Tclient"_s, u"2=Tquote"_s, u"3=Tloan"_s, u"4=Treturnloan"_s, u"5=Tcontract"_s,
                         u"6=Tsell"_s, u"7=Treturnsell"_s}},
        {u"Tkimage2"_s, {u"1=Tsupplier"_s, u"2=Torder"_s, u"3=Tinquire"_s, u"4=Tstocknew"_s, u"5=TFreturn"_s,
                         u"8=Tlocalstoragedetail"_s}},
        {u"Tkimage3"_s, {u"1=Tappend_mycompany"_s, u"3=Tappend_class*"_s, u"5=Tappend_unit*"_s, u"6=Tappend_pack*"_s,
                         u"7=Tappend_company*"_s, u"8=Tappend_depot*"_s, u"9=Tappend_calling*"_s,
                         u"10=Tappend_address*"_s, u"4=Tcontroluser"_s}},
        {u"Tkimage5"_s, {u"1=Tclient_sum*"_s, u"2=Tclient_sell*"_s, u"3=Tclient_balance*"_s, u"4=Tclient_pay*"_s,
                         u"5=Tmodelsum*"_s, u"6=Tmodelsell*"_s, u"7=Tstorage_sum*"_s, u"8=Tstock_sum*"_s,
                         u"9=Tstoragedetail_sum*"_s, u"10=Tstoragedetail_company*"_s, u"11=Tstoragedetail_class*"_s,
                         u"12=Tstoragedetail_class*"_s, u"13=Tsell_taskman*"_s, u"14=Tsellman_sum*"_s,
                         u"15=Tstocksell_pay*"_s, u"16=Ttaskmansell_pay*"_s, u"17=Tstock_supplier*"_s,
                         u"18=Tstock_pay*"_s, u"19=Tsupplier_pay*"_s, u"20=Tsell_calling*"_s, u"21=Tsell_addressing*"_s,
                         u"22=Tcalling_sum*"_s, u"23=Taddressing_sum*"_s, u"24=Tclass_sum*"_s, u"25=Tcompany_sum*"_s,
                         u"26=Tclass_sum*"_s, u"27=Tsell_model*"_s, u"28=Tmodel_fre*"_s, u"29=Tmodel_cl*"_s}},
        {u"Tkimage6"_s, {u"1=DataTransferTool"_s, u"2=DataTransferTool"_s, u"3=SystemInitQuiet"_s, u"5=Tsofeupdate"_s}},
        {u"Tkimage8"_s, {u"2=Tselldate*"_s, u"3=Tstockdate*"_s, u"5=Tstockfinance"_s, u"6=Tsellpayment"_s,
                         u"1=Tappend_pay"_s, u"4=Tsellpaydate"_s}},
    };
    // "3=Tappend_class*" under Tkimage3 becomes the row "Tkimage3/3" with button RzToolButton3,
    // target Tappend_class and modal true. Without the star the window is expected to be modeless.
    for (const auto &[frame, buttons] : part)
        for (const QString &b : buttons) {
            const QString number = b.section(u'=', 0, 0);
            QString target = b.section(u'=', 1);
            const bool modal = target.endsWith(u'*');
            target.remove(u'*');
            // The button number is in the row name because a target may repeat within a frame:
            // buttons 11 and 12 of Tkimage5 both open Tstoragedetail_class.
            QTest::addRow("%s/%s", qPrintable(frame), qPrintable(number))
                << frame << u"RzToolButton"_s + number << target << modal;
        }
}

void TestMainWindow::frameButtonsOpenThePartsWindows()
{
    QFETCH(QString, frame);
    QFETCH(QString, button);
    QFETCH(QString, target);
    QFETCH(bool, modal);
    Dummies dummies;
    std::unique_ptr<QWidget> page = makeFrame(frame);
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QStringList modalSeen;
    script.then([&](QDialog &d) {
        modalSeen << d.objectName();
        return int(QDialog::Accepted);
    });
    // Every code is granted, so a box at this point would mean something other than a missing
    // right.
    CurrentRights = u"A"_s + rights::allCodes().join(QString());
    page->findChild<QToolButton *>(button)->click();

    QVERIFY(boxes.shown().isEmpty());
    // Actions are told from windows by their names: in the table above the windows begin with T
    // and the actions with Data or System.
    if (target.startsWith(u"Data"_s) || target.startsWith(u"System"_s)) {
        QCOMPARE(dummies.log.actions, QStringList{target});
        return;
    }
    QCOMPARE(dummies.log.created, QStringList{target});
    // For a modeless row the queued step must not have run, so the list has to be empty.
    QCOMPARE(modalSeen, modal ? QStringList{target} : QStringList{});
    qDeleteAll(page->findChildren<DummyWindow *>());
}

void TestMainWindow::frameButtonsTestTheirRights()
{
    Dummies dummies;
    msgbox::ScriptedResponder boxes;
    modal::Script script;

    // "H" alone: the frame's sales contract opens modeless, the sales bill is refused.
    std::unique_ptr<QWidget> sales = makeFrame(u"Tkimage1"_s);
    CurrentRights = u"BH"_s;
    sales->findChild<QToolButton *>(u"RzToolButton5"_s)->click();
    QCOMPARE(dummies.log.created, QStringList{u"Tcontract"_s});
    // No step was queued, so a modal dialog would be counted as unexpected. The same contract
    // opens modally from the menu: the mode belongs to the entry, not to the window.
    QCOMPARE(script.unexpected(), 0);
    sales->findChild<QToolButton *>(u"RzToolButton6"_s)->click();
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QCOMPARE(dummies.log.created, QStringList{u"Tcontract"_s});

    // Every code but "K": every ranking and finance button refused.
    QStringList withoutK;
    // Just the exact code "K" is dropped, so these buttons must depend on it and on no other code.
    for (const QString &code : rights::allCodes())
        if (code != u"K"_s)
            withoutK << code;
    CurrentRights = u"A"_s + withoutK.join(QString());
    for (const QString &name : {u"Tkimage5"_s, u"Tkimage8"_s}) {
        std::unique_ptr<QWidget> frame = makeFrame(name);
        const QList<QToolButton *> buttons = frame->findChildren<QToolButton *>();
        boxes.clear();
        for (QToolButton *b : buttons)
            b->click();
        // One refusal per button: 29 boxes for Tkimage5 and 6 for Tkimage8. A disabled button
        // would ignore its click and make the list too short.
        QCOMPARE(boxes.texts(), QStringList(buttons.size(), kRefusal));
    }
    QCOMPARE(dummies.log.created, QStringList{u"Tcontract"_s});
    qDeleteAll(sales->findChildren<DummyWindow *>());
}

void TestMainWindow::mainWindowShowsTheRegisteredFrames()
{
    windows::registerWindow<Tkimage1>();
    windows::registerWindow<Tkimage4>();
    windows::registerWindow<Tkimage5>();
    Tmain main;
    // The frames are created with the main window, so the names can be taken out at once and do
    // not reach the next test.
    for (const char *name : {"Tkimage1", "Tkimage4", "Tkimage5"})
        windows::unregisterWindow(QLatin1String(name));
    // The class name proves that this is the real frame; an object name could be the same on a
    // placeholder.
    QCOMPARE(main.frame(u"Tkimage1"_s)->metaObject()->className(), "Tkimage1");
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);
    // Opening the group from code switches the frame just as a click on its header does.
    main.groupBar()->group(u"RzGroup5"_s)->setOpen(true);
    QWidget *rankings = main.frame(u"Tkimage5"_s);
    QCOMPARE(main.visibleFrame(), u"Tkimage5"_s);
    QCOMPARE(rankings->findChildren<QToolButton *>().size(), 29);
    // Nothing registered behind them yet: the buttons wait, disabled.
    QVERIFY(!rankings->findChild<QToolButton *>(u"RzToolButton1"_s)->isEnabled());
}

// Opens one window without a position and one that sets its own, and checks that just the first is
// moved to the middle of the screen.
void TestMainWindow::openedWindowsAreCentred()
{
    QWidget owner;
    QPointer<QWidget> placed;
    windows::registerWindow(u"Tunplaced"_s, [](QWidget *parent) -> QWidget * {
        auto *w = new QWidget(parent);
        w->setFixedSize(300, 200);
        return w;
    });
    windows::registerWindow(u"Tplaced"_s, [&](QWidget *parent) -> QWidget * {
        placed = new QWidget(parent, Qt::Window);
        placed->setGeometry(10, 20, 300, 200); // a window that places itself stays there
        return placed;
    });
    QPointer<QWidget> unplaced = entries::openWindow(u"Tunplaced"_s, OpenMode::Modeless, &owner);
    entries::openWindow(u"Tplaced"_s, OpenMode::Modeless, &owner);
    windows::unregisterWindow(u"Tunplaced"_s);
    windows::unregisterWindow(u"Tplaced"_s);

    // The distance adds the horizontal and vertical offsets: 3 and 5 pixels make 8 and pass, 5 and
    // 4 make 9 and fail. The available area leaves out taskbars, so its centre may differ from
    // that of the whole screen.
    const QPoint centre = unplaced->screen()->availableGeometry().center();
    // Within the window frame's margins, unknown until it is shown.
    QVERIFY2((unplaced->frameGeometry().center() - centre).manhattanLength() <= 8,
             qPrintable(u"%1,%2"_s.arg(unplaced->frameGeometry().center().x()).arg(unplaced->frameGeometry().center().y())));
    QCOMPARE(placed->geometry().topLeft(), QPoint(10, 20));
    // Both windows are deleted while the owner still exists, which removes them from its children,
    // so it does not delete them again. data() is null if one has already gone, and deleting null
    // does nothing.
    delete unplaced.data();
    delete placed.data();
}

void TestMainWindow::manualAddressFromConfig()
{
    QTemporaryDir dir;
    const QString config = dir.filePath(u"config.ini"_s);
    UrlCatcher catcher;
    // Takes over https addresses for the whole process, so openManual() ends up in the catcher.
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    msgbox::ScriptedResponder boxes;

    // The address has a space on either side in the file, and the expected one has none, so the
    // value must be trimmed.
    testfiles::write(config, "[ini]\nDATABASE NAME=x\nMANUAL URL= https://zelmora.example/manual/index.html \n");
    external::openManual(config, nullptr);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(u"https://zelmora.example/manual/index.html"_s)});
    QVERIFY(boxes.shown().isEmpty());

    // Unset, or an address that is no page: nothing opened, the user is told.
    for (const QByteArray &text : {QByteArray("[ini]\nDATABASE NAME=x\n"), QByteArray("[ini]\nMANUAL URL=smb://host/run.exe\n")}) {
        catcher.urls.clear();
        boxes.clear();
        // The file is rewritten for each case and openManual() called again, so the setting has to
        // be read at every call.
        testfiles::write(config, text);
        external::openManual(config, nullptr);
        QVERIFY(catcher.urls.isEmpty());
        QCOMPARE(boxes.shown().size(), 1);
    }
    // The handler is registered for the whole process, while the catcher lives on this stack and
    // is gone after the return.
    QDesktopServices::unsetUrlHandler(u"https"_s);
}

void TestMainWindow::clockText()
{
    // Month, day and hour are padded to two digits, and the leading spaces belong to the text.
    // Seconds are cut off, not rounded: 23:59:59 on 31 December stays 23:59 of the old year.
    QCOMPARE(Tmain::clockText(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 33))), u"       当前时间：2024年03月05日09:07"_s);
    QCOMPARE(Tmain::clockText(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))), u"       当前时间：2023年12月31日23:59"_s);
}

void TestMainWindow::companyColumnOrderIsFixed()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    // Compares the order in which the table really holds its columns, on each engine; a new column
    // placed between the others fails here.
    QCOMPARE(testdb::physicalColumns(db, u"mycompany"_s), (QStringList{u"name"_s, u"noth"_s, u"address"_s, u"telephone"_s, u"fax"_s, u"postcode"_s,
                                 u"bankname"_s, u"banknumber"_s, u"retail"_s, u"job"_s, u"minp"_s}));
}

// The classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included after
// them or their meta-object code would be missing at link time.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
