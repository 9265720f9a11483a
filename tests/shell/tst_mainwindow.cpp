#include "Database.h"
#include "Entries.h"
#include "EntryOpener.h"
#include "ExternalPrograms.h"
#include "Frm_index.h"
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
#include <QTest>
#include <QToolButton>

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
        setObjectName(className);
    }
};

namespace {

const QString kRefusal = u"对不起你没有权限打开，要正常使用请与管理员联系! "_s;

// Stands in for every window and action that later parts of the program
// register: records what was opened.
struct OpenedLog {
    QStringList created;
    QStringList actions;
};

class Dummies
{
public:
    Dummies()
    {
        for (const Entry &e : entries::all()) {
            const QString name = e.target.name;
            if (e.target.kind == Kind::Window && !m_windows.contains(name)) {
                m_windows << name;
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

QAction *menuAction(QMenuBar *bar, const QStringList &path)
{
    QList<QAction *> actions = bar->actions();
    QAction *found = nullptr;
    for (const QString &title : path) {
        found = nullptr;
        for (QAction *a : actions)
            if (!a->isSeparator() && a->text() == title)
                found = a;
        if (!found)
            return nullptr;
        if (found->menu())
            actions = found->menu()->actions();
    }
    return found;
}

// The menus as the user sees them: "menu > item", "menu > submenu > item", "menu > -".
QStringList menuLines(const QList<QAction *> &actions, const QString &prefix)
{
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

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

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
    void quickExitWithoutQuestionOrStamp_data() { testdb::addEngineRows(); }
    void quickExitWithoutQuestionOrStamp();
    void launcherTestsEachButton();
    void dataTransferToolStartsDetached();
    void manualAddressFromConfig();
    void clockText();
    void companyColumnOrderIsFixed_data() { testdb::addEngineRows(); }
    void companyColumnOrderIsFixed();
};

void TestMainWindow::init()
{
    CurrentRights.clear();
    CurrentUserName.clear();
    LoginTime.clear();
}

void TestMainWindow::cleanup()
{
    init();
    login = nullptr;
}

void TestMainWindow::menuTree()
{
    Tmain main;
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
    QCOMPARE(menuLines(main.menuBar()->actions(), QString()), expected);
    QCOMPARE(main.menuBar()->actions().size(), 9);
}

void TestMainWindow::buttonRowNavigatorAndFrames()
{
    Tmain main;
    QStringList buttons;
    for (int i = 1; i <= 4; ++i)
        buttons << main.findChild<QWidget *>(u"Image2"_s)->findChild<QToolButton *>(u"RzToolButton%1"_s.arg(i))->text();
    QCOMPARE(buttons, (QStringList{u"现货资源(总)"_s, u"现货资源(本)"_s, u"销售历史查询"_s, u"进货历史查询"_s}));

    QStringList groups;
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
        QCOMPARE(entries::at(Place::Frame, {frame}).size(), count);
        QVERIFY(main.frame(frame));
    }
    QCOMPARE(entries::at(Place::Launcher, {u"Tindex"_s}).size(), 10);
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);
}

void TestMainWindow::entryRefusedWithoutCodeOpenedWithIt_data()
{
    QTest::addColumn<int>("index");
    const QList<Entry> &table = entries::all();
    for (int i = 0; i < table.size(); ++i) {
        const Entry &e = table[i];
        if (e.code.isEmpty() || e.target.kind == Kind::None)
            continue;
        QStringList where = e.owner;
        where << e.caption;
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
    script.then([&](QDialog &d) {
        modalSeen << d.objectName();
        return int(QDialog::Accepted);
    });

    // Every other code but this one: refused, nothing opened.
    QStringList others;
    for (const QString &code : rights::allCodes())
        if (!code.startsWith(entry.code))
            others << code;
    CurrentRights = u"A"_s + others.join(QString());
    QVERIFY(!opener.open(entry));
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QCOMPARE(boxes.shown().first().title, u"系统信息"_s);
    QVERIFY(dummies.log.created.isEmpty() && dummies.log.actions.isEmpty());

    boxes.clear();
    CurrentRights = u"Z"_s + entry.code;
    QVERIFY(opener.open(entry));
    QVERIFY(boxes.shown().isEmpty());
    if (entry.target.kind == Kind::Action) {
        QCOMPARE(dummies.log.actions, QStringList{entry.target.name});
        return;
    }
    QCOMPARE(dummies.log.created, QStringList{entry.target.name});
    if (entry.mode == OpenMode::Modal) {
        QCOMPARE(modalSeen, QStringList{entry.target.name});
        QVERIFY(owner.findChildren<DummyWindow *>().isEmpty()); // freed after it closed
        return;
    }
    QVERIFY(modalSeen.isEmpty());
    const QList<DummyWindow *> open = owner.findChildren<DummyWindow *>();
    QCOMPARE(open.size(), 1);
    QPointer<DummyWindow> window = open.first();
    QVERIFY(window->isVisible() && window->isWindow());
    window->close();
    QTRY_VERIFY(window.isNull()); // a closed window is freed
}

void TestMainWindow::entriesOpenThroughTheirControls()
{
    Dummies dummies;
    Tmain main;
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QStringList modalSeen;
    for (int i = 0; i < 2; ++i)
        script.then([&](QDialog &d) {
            modalSeen << d.objectName();
            return int(QDialog::Accepted);
        });

    // 借出管理 is under two menus with their own codes.
    CurrentRights = u"BH4"_s;
    menuAction(main.menuBar(), {u"进货单据制作"_s, u"借出管理"_s})->trigger();
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QVERIFY(dummies.log.created.isEmpty());
    menuAction(main.menuBar(), {u"销售单据制作"_s, u"借出管理"_s})->trigger();
    menuAction(main.menuBar(), {u"销售单据制作"_s, u"借出管理"_s})->trigger();
    QCOMPARE(dummies.log.created, (QStringList{u"Tloan"_s, u"Tloan"_s})); // a new instance per click
    QCOMPARE(main.findChildren<DummyWindow *>(u"Tloan"_s).size(), 2);
    // Through "H", the sales contract: modal from the menu.
    menuAction(main.menuBar(), {u"销售单据制作"_s, u"销售合同"_s})->trigger();
    QCOMPARE(modalSeen, QStringList{u"Tcontract"_s});

    boxes.clear();
    dummies.log.created.clear();
    CurrentRights = u"BJ3F2"_s;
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
    QCOMPARE(dummies.log.actions, (QStringList{entries::dataTransferTool, entries::dataTransferTool}));
    QVERIFY(boxes.shown().isEmpty());
}

void TestMainWindow::unregisteredEntriesAreDisabled()
{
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

void TestMainWindow::navigatorShowsOneFrame()
{
    QWidget *salesFrame = nullptr;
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
    QCOMPARE(bar->openGroup(), bar->group(u"RzGroup2"_s));
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);

    // A disabled group does not open and closes when disabled while open.
    bar->group(u"RzGroup5"_s)->header()->click();
    QCOMPARE(main.visibleFrame(), u"Tkimage5"_s);
    bar->group(u"RzGroup5"_s)->setEnabled(false);
    QCOMPARE(bar->openGroup(), nullptr);
    QCOMPARE(main.visibleFrame(), u"Tkimage4"_s);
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
        QTest::addRow("%s, company row", engine) << QString::fromLatin1(engine) << true << false;
    }
}

void TestMainWindow::firstShowChecksCompanyThenRights()
{
    QFETCH(bool, companyRow);
    QFETCH(bool, answer);
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    if (companyRow)
        sql::exec(db, u"INSERT INTO mycompany (name) VALUES (?)"_s, QVariantList{u"泽尔摩拉轴承"_s});
    CurrentRights = u"AE"_s;
    msgbox::ScriptedResponder boxes;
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
    QVERIFY(!main.groupBar()->group(u"RzGroup5"_s)->isEnabled());
    QVERIFY(!main.groupBar()->group(u"RzGroup1"_s)->isEnabled());
    QVERIFY(main.groupBar()->group(u"RzGroup2"_s)->isEnabled());
    QVERIFY(main.groupBar()->group(u"RzGroup8"_s)->isEnabled());

    // Shown again after another login: asked again while the row is missing.
    main.hide();
    boxes.clear();
    main.show();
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

void TestMainWindow::closeQuestionAndLogoutStamp()
{
    QFETCH(bool, yes);
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    const QString earlier = u"2024-3-5 8:00:01"_s, now = u"2024-3-5 9:07:33"_s;
    for (const auto &[user, time] : {std::pair{u"张三"_s, earlier}, {u"张三"_s, now}, {u"李四"_s, now}})
        sql::exec(db, u"INSERT INTO Tips (username, firsttime) VALUES (?, ?)"_s, QVariantList{user, time});
    CurrentUserName = u"张三"_s;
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
        QCOMPARE(lasttimes(db), (QStringList{u"张三|"_s + earlier + u"|"_s, u"张三|"_s + now + u"|"_s,
                                            u"李四|"_s + now + u"|"_s}));
        return;
    }
    QVERIFY(!main.isVisible());
    QVERIFY(!loginWindow.isVisible());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!db.isConnected());
    // Only this login's row; another user's login of the same second keeps its own.
    const QStringList rows = lasttimes(db);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], u"张三|"_s + earlier + u"|"_s);
    QVERIFY2(rows[1].startsWith(u"张三|"_s + now + u"|2"_s), qPrintable(rows[1]));
    QCOMPARE(rows[2], u"李四|"_s + now + u"|"_s);
    QVERIFY(boxes.shown().size() == 1);
}

void TestMainWindow::quickExitWithoutQuestionOrStamp()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    sql::exec(db, u"INSERT INTO mycompany (name) VALUES ('x')"_s);
    sql::exec(db, u"INSERT INTO Tips (username, firsttime) VALUES ('张三', '2024-3-5 9:07:33')"_s);
    CurrentUserName = u"张三"_s;
    LoginTime = u"2024-3-5 9:07:33"_s;
    Tmain main(db);
    main.show();
    msgbox::ScriptedResponder boxes;
    boxes.answer(true); // would stamp if the exit asked
    QSignalSpy ended(&main, &Tmain::programEndRequested);
    main.findChild<QToolButton *>(u"RzGroup8Items0"_s)->click();

    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!db.isConnected());
    QVERIFY(!main.isVisible());
    QCOMPARE(lasttimes(db), QStringList{u"张三|2024-3-5 9:07:33|"_s});
}

void TestMainWindow::launcherTestsEachButton()
{
    Dummies dummies;
    windows::registerWindow<Tindex>(); // the real launcher in place of its dummy
    Tmain main;
    msgbox::ScriptedResponder boxes;
    modal::Script script;
    QStringList seen;
    // The launcher: a refused button, an opened one, then 退出.
    script.then([&](QDialog &launcher) {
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

    QCOMPARE(seen, (QStringList{u"index:查询历史记录"_s, u"Tindex_sell"_s}));
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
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
    entries::openWindow(u"Tindex"_s, OpenMode::Modal, &main);
    windows::unregisterWindow(u"Tindex"_s);
    QCOMPARE(boxes.texts(), QStringList{kRefusal});
    QCOMPARE(again.pending(), 0);
}

void TestMainWindow::dataTransferToolStartsDetached()
{
    QTemporaryDir dir;
    const QString oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    msgbox::ScriptedResponder boxes;

    // Missing: nothing happens, nothing is said.
    external::startDataTransferTool();
    QVERIFY(boxes.shown().isEmpty());

    QVERIFY(QDir().mkpath(u"DataBack"_s));
    const QString marker = dir.filePath(u"started"_s);
    testfiles::write(dir.filePath(external::dataTransferToolPath),
              "#!/bin/sh\necho \"$#\" > \"" + marker.toUtf8() + "\"\n");
    QFile::setPermissions(dir.filePath(external::dataTransferToolPath),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    external::startDataTransferTool();
    QDir::setCurrent(oldDir);
    QTRY_VERIFY(QFile::exists(marker) && QFileInfo(marker).size() > 0);
    QFile f(marker);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().trimmed(), QByteArray("0")); // no arguments
    QVERIFY(boxes.shown().isEmpty());
}

void TestMainWindow::manualAddressFromConfig()
{
    QTemporaryDir dir;
    const QString config = dir.filePath(u"config.ini"_s);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    msgbox::ScriptedResponder boxes;

    testfiles::write(config, "[ini]\nDATABASE NAME=x\nMANUAL URL= https://zelmora.example/manual/index.html \n");
    external::openManual(config, nullptr);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(u"https://zelmora.example/manual/index.html"_s)});
    QVERIFY(boxes.shown().isEmpty());

    // Unset, or an address that is no page: nothing opened, the user is told.
    for (const QByteArray &text : {QByteArray("[ini]\nDATABASE NAME=x\n"), QByteArray("[ini]\nMANUAL URL=smb://host/run.exe\n")}) {
        catcher.urls.clear();
        boxes.clear();
        testfiles::write(config, text);
        external::openManual(config, nullptr);
        QVERIFY(catcher.urls.isEmpty());
        QCOMPARE(boxes.shown().size(), 1);
    }
    QDesktopServices::unsetUrlHandler(u"https"_s);
}

void TestMainWindow::clockText()
{
    QCOMPARE(Tmain::clockText(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 33))), u"       当前时间：2024年03月05日09:07"_s);
    QCOMPARE(Tmain::clockText(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))), u"       当前时间：2023年12月31日23:59"_s);
}

void TestMainWindow::companyColumnOrderIsFixed()
{
    TESTDB_OPEN_SCHEMA(scratch, shellCatalogue());
    QCOMPARE(testdb::physicalColumns(db, u"mycompany"_s), (QStringList{u"name"_s, u"noth"_s, u"address"_s, u"telephone"_s, u"fax"_s, u"postcode"_s,
                                 u"bankname"_s, u"banknumber"_s, u"retail"_s, u"job"_s, u"minp"_s}));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
