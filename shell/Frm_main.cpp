/*
 * Builds the main window and carries the session from login to program end. The constructor fills
 * the menus, navigator and button row from the shared entry table and binds the entries to
 * m_opener, while opening a navigator group switches the frame in the centre stack. Each show that
 * the program itself makes checks the company record and enables the groups. Closing the window
 * asks first, stamps the log-out and ends the program; the quick exit does neither. Both go
 * through endProgram, which sets m_ending so that closeEvent no longer asks.
 */
#include "Frm_main.h"

#include "Database.h"
#include "Frm_login.h"
#include "GroupBar.h"
#include "LoginGlobals.h"
#include "LoginLog.h"
#include "MessageService.h"
#include "MyCompany.h"
#include "Sql.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tmain *mainForm = nullptr;

using entries::Entry;
using entries::Place;

// Without a data module the window is still built, but m_db is null, and the company check, the
// log-out stamp and the disconnect are skipped.
Tmain::Tmain(QWidget *parent)
    : Tmain(dm ? &dm->Database1 : nullptr, parent)
{
}

Tmain::Tmain(Database &db, QWidget *parent)
    : Tmain(&db, parent)
{
}

// Both public constructors end here. The pointer may be null, so each use of m_db has to test it
// first.
Tmain::Tmain(Database *db, QWidget *parent)
    : QMainWindow(parent)
    , m_db(db)
    , m_opener(this)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Zelmora通用轴承管理系统(正式版)"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The quick exit is a method of this window, so the opener gets a callback for it, registered
    // before the builders below bind their entries.
    m_opener.addLocalAction(entries::quickExit, [this] { quickExit(); });

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    client->setPalette(QPalette(Qt::white));
    auto *columns = new QHBoxLayout(client);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(4);

    RzGroupBar1 = new TGroupBar(client);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    RzGroupBar1->setFixedWidth(156);
    columns->addWidget(RzGroupBar1);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 4, 0);
    right->setSpacing(2);
    right->addWidget(buildBanner());
    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_frameStack = new QStackedLayout(Panel1);
    right->addWidget(Panel1, 1);
    right->addWidget(buildButtonRow());
    columns->addLayout(right, 1);
    setCentralWidget(client);

    // Order matters from here on: FormCreate needs Panel1 and its stack, the size below needs the
    // filled menu bar, and the first clock update needs the label from buildStatusBar.
    buildMenus();
    buildNavigator();
    buildStatusBar();
    FormCreate();

    // The menu bar's height is added on top, so it takes nothing from the content: a hint of 22
    // gives a window height of 618.
    setFixedSize(808, 596 + menuBar()->sizeHint().height());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tmain::Timer1Timer);
    Timer1->start();
    // The first timeout comes only after a full second, so this call fills the clock at once.
    Timer1Timer();
}

QWidget *Tmain::buildBanner()
{
    auto *banner = new QLabel(QStringLiteral("Zelmora通用轴承管理系统"), this);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setFixedHeight(44);
    banner->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    banner->setIndent(16);
    banner->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-size: 18px; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #28468c, stop:1 #9dbaf4); }"));
    return banner;
}

QWidget *Tmain::buildButtonRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("Image2"));
    row->setFixedHeight(44);
    row->setAttribute(Qt::WA_StyledBackground);
    // The #Image2 selector keeps the gradient on the row itself; the buttons inside have their own
    // rules and stay transparent.
    row->setStyleSheet(QStringLiteral(
        "#Image2 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef3fc, stop:1 #c9d7f2); }"
        " QToolButton { background: transparent; border: none; color: #1c3468; padding: 4px 10px; }"
        " QToolButton:hover { text-decoration: underline; }"
        " QToolButton:disabled { color: #8a94a8; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    for (const Entry &entry : entries::at(Place::ButtonRow, {QStringLiteral("main")})) {
        auto *button = new QToolButton(row);
        button->setObjectName(entry.objectName);
        button->setText(entry.caption);
        button->setAccessibleName(entry.caption);
        m_opener.bind(button, entry);
        layout->addWidget(button);
    }
    return row;
}

void Tmain::buildMenus()
{
    // The path of menus above an item, created in the order the table first names them.
    const auto menuAt = [this](const QStringList &path) {
        // Null stands for the menu bar. For the path A, B the first pass looks for A in the bar
        // and the second for B inside A, adding whichever is missing, so entries with the same
        // path share one menu. An empty path would return null, so a menu entry must name at least
        // one title.
        QMenu *menu = nullptr;
        for (const QString &title : path) {
            const QList<QAction *> actions = menu ? menu->actions() : menuBar()->actions();
            QMenu *found = nullptr;
            for (QAction *a : actions)
                if (a->menu() && a->menu()->title() == title)
                    found = a->menu();
            if (!found)
                found = menu ? menu->addMenu(title) : menuBar()->addMenu(title);
            menu = found;
        }
        return menu;
    };
    for (const Entry &entry : entries::menu()) {
        QMenu *menu = menuAt(entry.owner);
        if (entry.separatorBefore)
            menu->addSeparator();
        QAction *action = menu->addAction(entry.caption);
        if (!entry.objectName.isEmpty())
            action->setObjectName(entry.objectName);
        m_opener.bind(action, entry);
    }
}

void Tmain::buildNavigator()
{
    for (const entries::NavigatorGroup &g : entries::navigatorGroups()) {
        TGroupBarGroup *group = RzGroupBar1->addGroup(g.objectName, g.caption);
        for (const Entry &entry : entries::at(Place::Navigator, {g.objectName})) {
            // An entry without a target has nothing to open, so it becomes a plain label and is
            // not bound to the opener.
            if (entry.target.kind == entries::Target::Kind::None) {
                group->addItem(new QLabel(entry.caption));
                continue;
            }
            auto *item = new QToolButton;
            item->setObjectName(entry.objectName);
            item->setText(entry.caption);
            item->setAccessibleName(entry.caption);
            item->setAutoRaise(true);
            m_opener.bind(item, entry);
            group->addItem(item);
        }
    }
    // At most one group is open (the bar sees to it); its frame is the one
    // shown, the home picture while none is open.
    connect(RzGroupBar1, &TGroupBar::groupOpened, this, [this](TGroupBarGroup *group) {
        // The signal brings only the group widget, so its frame is found through the object name,
        // which must equal the name in the navigator table.
        for (const entries::NavigatorGroup &g : entries::navigatorGroups())
            if (g.objectName == group->objectName())
                showFrame(g.frame);
    });
    // The last call decides which frame shows. If the bar reports a close while switching groups,
    // that must come before the open, or the home picture would replace the new frame.
    connect(RzGroupBar1, &TGroupBar::groupClosed, this, [this] { showFrame(entries::homeFrame); });
}

void Tmain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    m_productPanel = new QLabel(QStringLiteral("           Zelmora通用轴承管理软件"), bar);
    m_productPanel->setFixedWidth(200);
    m_userPanel = new QLabel(bar);
    m_userPanel->setFixedWidth(200);
    m_clockPanel = new QLabel(bar);
    m_clockPanel->setMinimumWidth(50);
    bar->addWidget(m_productPanel);
    bar->addWidget(m_userPanel);
    // The stretch of 1 gives the clock all the width that the two fixed panels leave.
    bar->addWidget(m_clockPanel, 1);
}

void Tmain::FormCreate()
{
    // A frame that is not registered yet is an empty panel of its name.
    for (const QString &name : entries::frameCreationOrder()) {
        QWidget *page = windows::createWindow(name, Panel1);
        if (!page) {
            page = new QWidget(Panel1);
            page->setObjectName(name);
        }
        // Each page goes into both the stack and m_frames; showFrame and visibleFrame translate
        // between name and widget through that hash.
        m_frameStack->addWidget(page);
        m_frames.insert(name, page);
    }
    showFrame(entries::homeFrame);
}

void Tmain::showFrame(const QString &name)
{
    // An unknown name yields a null page, and the frame shown so far stays.
    if (QWidget *page = m_frames.value(name))
        m_frameStack->setCurrentWidget(page);
}

QString Tmain::visibleFrame() const
{
    // Looks the name up backwards from the widget; the result is an empty string if the current
    // page is not in m_frames.
    return m_frames.key(m_frameStack->currentWidget());
}

void Tmain::setUserPanelText(const QString &text)
{
    m_userPanel->setText(text);
}

QString Tmain::userPanelText() const
{
    return m_userPanel->text();
}

QString Tmain::clockText() const
{
    return m_clockPanel->text();
}

QString Tmain::clockText(const QDateTime &now)
{
    // Hours run from 00 to 23 and have a leading zero, so five past nine in the morning ends in
    // 09:05. Seconds are left out, so the text changes once a minute although the timer runs each
    // second.
    return QStringLiteral("       当前时间：") + now.toString(QStringLiteral("yyyy年MM月dd日HH:mm"));
}

void Tmain::Timer1Timer()
{
    m_clockPanel->setText(clockText(QDateTime::currentDateTime()));
}

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Not when the window comes back from the taskbar, only when shown.
    if (!event->spontaneous())
        FormShow();
}

// Tlogin sets the login globals before it shows this window, so both steps already run for the new
// user.
void Tmain::FormShow()
{
    checkCompanyRecord();
    applyGroupRights();
}

void Tmain::checkCompanyRecord()
{
    if (!m_db)
        return;
    bool present = true;
    try {
        present = mycompany::exists(*m_db);
    } catch (const DbError &e) {
        // Returning here keeps a failed read apart from a missing record: the user sees the error
        // and not the request to enter the company data.
        msgbox::error(this, e);
        return;
    }
    // Either answer goes on; the company window is opened from its entries.
    if (!present)
        msgbox::question(this, QStringLiteral("确认"),
                         QStringLiteral("欢迎你使用Zelmora轴承管理软件！请先设置本公司的基本信息,才进行使用谢谢合作！"),
                         msgbox::Icon::Information);
}

void Tmain::applyGroupRights()
{
    // A group that the table does not mention counts as enabled, so only an explicit false locks
    // one.
    const QHash<QString, bool> enabled = entries::enabledGroups();
    for (TGroupBarGroup *group : RzGroupBar1->groups())
        group->setEnabled(enabled.value(group->objectName(), true));
}

void Tmain::closeEvent(QCloseEvent *event)
{
    // m_ending is tested first, so a close during or after the program's end is accepted without a
    // second question.
    if (m_ending || FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool Tmain::FormCloseQuery()
{
    // A refusal returns before anything has changed, and closeEvent then ignores the close.
    if (!msgbox::question(this, QStringLiteral("确认"), QStringLiteral("确认要退出系统吗？"), msgbox::Icon::Information))
        return false;
    if (login)
        login->close();
    // The stamp needs the database connection that endProgram closes, so it has to come first.
    TipsExit();
    endProgram();
    return true;
}

void Tmain::TipsExit()
{
    if (!m_db)
        return;
    try {
        // The name and the time text are the ones Tlogin kept at login; together they tell which
        // session is stamped.
        loginlog::stampLogout(*m_db, CurrentUserName, LoginTime, QDateTime::currentDateTime());
    } catch (const DbError &e) {
        // The program ends all the same.
        msgbox::error(this, e);
    }
}

void Tmain::quickExit()
{
    // Must come before close(): it sets m_ending, so closeEvent accepts at once. The other way
    // round, the user would get the exit question and the log-out stamp.
    endProgram();
    close();
}

void Tmain::endProgram()
{
    // Set before the signal goes out, so that a close made by a receiver is accepted without
    // asking. The database is disconnected by then too.
    m_ending = true;
    if (m_db)
        m_db->disconnect();
    Q_EMIT programEndRequested();
}
