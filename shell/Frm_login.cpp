/*
 * Shows the users as icons, checks the chosen one's password and hands the session over to the
 * main window. Each show event runs FormShow, which reads the users into m_users, fills the list
 * and sets m_current, the index that the two labels and the login button work on. A successful
 * login sets the shared login globals, hides this window, writes the login log and then shows the
 * main window, whose log-out stamp uses those globals. While the users table is empty, an extra
 * button opens the dialog for the first administrator.
 */
#include "Frm_login.h"

#include "Database.h"
#include "DocumentWindowParts.h"
#include "FocusMoves.h"
#include "Frm_main.h"
#include "Frm_setup_admin.h"
#include "LoginGlobals.h"
#include "LoginLog.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "Sql.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

// Can be null: Tmain::FormCloseQuery tests it before closing the login window through it.
Tlogin *login = nullptr;

namespace {

// Drawn icons: a person, with a gold collar for the administrator.
QIcon userIcon(bool administrator)
{
    QPixmap pm(32, 32);
    // A new pixmap has undefined content, so it is cleared before the shapes are drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(administrator ? QColor(200, 60, 40) : QColor(50, 90, 170));
    p.drawEllipse(QPointF(16, 10), 7, 7);
    p.drawRoundedRect(QRectF(5, 18, 22, 13), 6, 6);
    if (administrator) {
        // Drawn last so that it lies over the body. It spans x 12 to 20, centred on 16 like the
        // head, and starts at y 18, the body's top edge.
        p.setBrush(QColor(240, 200, 40));
        p.drawRect(QRectF(12, 18, 8, 4));
    }
    return QIcon(pm);
}

// No layout manages these labels, so each gets its size here: a positive w fixes the width, while
// the default 0 fits the label to its text in the font it has at that moment.
QLabel *labelAt(QWidget *parent, const QString &text, int x, int y, int w = 0)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    if (w > 0)
        label->setFixedWidth(w);
    else
        label->adjustSize();
    return label;
}

} // namespace

Tlogin::Tlogin(Database &db, Tmain *mainWindow, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_main(mainWindow)
{
    setObjectName(QStringLiteral("login"));
    setWindowTitle(QStringLiteral("系统登录"));
    setFixedSize(610, 348);
    // The fixed size is already set, so rect() gives the final centre. On a 1920 by 1040 area
    // starting at 0,0 the centre 959,519 minus 304,173 puts the window at 655,346.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The shadowed title: a white copy behind a red one.
    QFont titleFont(QStringLiteral("KaiTi"));
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    QLabel *shadow = labelAt(this, QStringLiteral("Zelmora通用轴承管理系统    "), 22, 14);
    shadow->setFont(titleFont);
    shadow->setStyleSheet(QStringLiteral("color: white;"));
    // labelAt fitted the label before the title font was set, so it has to be fitted again or the
    // text could be cut off.
    shadow->adjustSize();
    // Created after the shadow and therefore stacked above it; the two pixels of offset leave the
    // white copy showing to the right and below.
    QLabel *title = labelAt(this, QStringLiteral("Zelmora通用轴承管理系统"), 20, 12);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: red;"));
    title->adjustSize();

    // The decorative picture panel on the left.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(20, 50, 170, 280);
    picture->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #9dbaf4, stop:1 #28468c); border-radius: 6px;"));

    QLabel *listLabel = labelAt(this, QStringLiteral("在下面选择用来登陆的身份：        "), 205, 50);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setMovement(QListView::Static);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setIconSize(QSize(32, 32));
    ListView1->setGridSize(QSize(80, 60));
    ListView1->setGeometry(205, 72, 385, 140);
    ListView1->setAccessibleName(listLabel->text().trimmed());
    listLabel->setBuddy(ListView1);
    // A click on the row already selected changes no selection, and a move by keyboard makes no
    // click, so both signals are needed. When both fire for one action, the second call just finds
    // the same row again.
    connect(ListView1, &QListWidget::itemClicked, this, [this] { ListView1Click(); });
    connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] { ListView1Click(); });

    // Makes one caption and value pair at y 224. The value gets a fixed width because its text
    // changes with the chosen user and is not fitted again.
    const auto valueAt = [this](const QString &caption, const QString &name, int captionX, int valueX) {
        QLabel *value = docwindow::makeValue(labelAt(this, caption, captionX, 224), this, name, QString());
        value->move(valueX, 224);
        value->setFixedWidth(120);
        return value;
    };
    DBText1 = valueAt(QStringLiteral("姓名："), QStringLiteral("DBText1"), 205, 250);
    DBText2 = valueAt(QStringLiteral("员工类型："), QStringLiteral("DBText2"), 390, 460);

    QLabel *pwLabel = labelAt(this, QStringLiteral("口令："), 205, 258);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setToolTip(QStringLiteral("请输入用户口令"));
    Edit1->setGeometry(250, 254, 200, 24);
    pwLabel->setBuddy(Edit1);

    BitBtn1 = new QPushButton(QStringLiteral("登陆"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("登陆"));
    BitBtn1->setAutoDefault(true); // Enter on the focused button presses it
    BitBtn1->setGeometry(390, 300, 90, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &Tlogin::BitBtn1Click);
    focus::enterMoves(Edit1, BitBtn1); // Enter only moves on; a second Enter logs in

    BitBtn2 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("关闭系统"));
    BitBtn2->setAutoDefault(true);
    BitBtn2->setGeometry(500, 300, 90, 28);
    connect(BitBtn2, &QPushButton::clicked, this, &Tlogin::BitBtn2Click);

    // Offered only while the users table is empty: the first administrator.
    // Between the password and the buttons, clear of the user list.
    m_setupHint = labelAt(this, QStringLiteral("还没有任何用户，请先设置系统管理员。"), 205, 281);
    m_setupHint->setObjectName(QStringLiteral("LabelSetup"));
    m_setupHint->setStyleSheet(QStringLiteral("color: #a00000;"));
    BitBtnSetup = new QPushButton(QStringLiteral("设置管理员"), this);
    BitBtnSetup->setObjectName(QStringLiteral("BitBtnSetup"));
    BitBtnSetup->setGeometry(205, 300, 110, 28);
    connect(BitBtnSetup, &QPushButton::clicked, this, &Tlogin::SetupAdministratorClick);
    m_setupHint->hide();
    BitBtnSetup->hide();
}

// Reading on each show means that a window hidden by a login starts from fresh rows when it is
// shown again.
void Tlogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void Tlogin::FormShow()
{
    Edit1->setFocus();
    // Blocked so that clearing the list cannot call ListView1Click while the list and m_users are
    // out of step; the refill below does the same.
    ListView1->blockSignals(true);
    ListView1->clear();
    ListView1->blockSignals(false);
    m_users.clear();
    m_current = -1;
    // Stays false when the read fails, so the administrator setup is not offered merely because
    // the database could not be read.
    bool emptyTable = false;
    m_usersUnread = false;
    try {
        UserAccounts accounts(m_db);
        m_users = accounts.users();
        // The count is asked for only when the list came back empty, and the setup is offered only
        // if it is 0 as well.
        emptyTable = m_users.isEmpty() && accounts.count() == 0;
    } catch (const DbError &e) {
        m_usersUnread = true;
        if (!m_startFailureShown)
            msgbox::error(this, e);
    }
    // Cleared after the first read whether it worked or not, so one failure at most stays quiet; a
    // retry by the login button reports its error.
    m_startFailureShown = false;
    ListView1->blockSignals(true);
    for (const UserRow &u : m_users)
        new QListWidgetItem(userIcon(u.no == UserAccounts::administratorNo), u.name, ListView1);
    ListView1->blockSignals(false);
    // Without a click, the last row read stays current.
    m_current = int(m_users.size()) - 1;
    // With three users m_current is now 2. With none, or after a failed read, it is -1 and both
    // labels are cleared.
    showCurrentRow();
    m_setupHint->setVisible(emptyTable);
    BitBtnSetup->setVisible(emptyTable);
}

void Tlogin::ListView1Click()
{
    QListWidgetItem *item = ListView1->currentItem();
    if (!item || !item->isSelected())
        return;
    // The list items hold only the name, so the index into m_users is found again by text. If no
    // name matches, the current row stays as it was.
    for (int i = 0; i < m_users.size(); ++i)
        if (m_users[i].name.compare(item->text(), Qt::CaseInsensitive) == 0) {
            m_current = i;
            break;
        }
    showCurrentRow();
}

void Tlogin::showCurrentRow()
{
    const bool valid = m_current >= 0 && m_current < m_users.size();
    DBText1->setText(valid ? m_users[m_current].name : QString());
    DBText2->setText(valid ? m_users[m_current].kind : QString());
}

void Tlogin::BitBtn1Click()
{
    // The users could not be read (the server could not be reached, or was
    // full): connect and read them again; the user then picks one.
    if (m_usersUnread) {
        FormShow();
        return;
    }
    if (m_current < 0 || m_current >= m_users.size()) {
        msgbox::plain(this, QStringLiteral("没有可以登陆的用户! "));
        return;
    }
    // A copy, so the steps below do not depend on m_users staying unchanged while a message box is
    // open.
    const UserRow user = m_users[m_current];
    const QString typed = Edit1->text(); // as typed: a trailing blank counts
    const auto check = UserAccounts::checkPassword(user.password, typed);
    if (check == UserAccounts::PasswordCheck::Mismatch) {
        // Nothing has been changed yet at this point: the globals, the main window and the typed
        // text stay as they are.
        msgbox::plain(this, QLatin1Char('[') + user.name + QStringLiteral("]的口令错误."));
        Edit1->setFocus();
        return;
    }
    // The globals must be set before the main window is shown, because its show event runs the
    // checks for the new user.
    CurrentRights = user.rights;
    const QString status = user.no == UserAccounts::administratorNo
                               ? QStringLiteral("       当前用户是[") + user.name + QLatin1Char(']')
                               : QStringLiteral("        当前用户是用户[") + user.name + QLatin1Char(']');
    if (m_main)
        m_main->setUserPanelText(status);
    CurrentUserName = user.name;
    CurrentUserNo = user.no;
    Edit1->clear();
    // The password matched in its old stored form, so it is stored again hashed, from the copy in
    // typed, as the edit is already empty. A failure is reported but does not stop the login.
    if (check == UserAccounts::PasswordCheck::LegacyMatch) {
        try {
            UserAccounts(m_db).storeHashed(user.no, typed);
        } catch (const DbError &e) {
            msgbox::error(this, e);
        }
    }
    hide();
    Tips();
    if (m_main)
        m_main->show();
}

void Tlogin::Tips()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Kept even when the log cannot be written. Both the text and the log row come from the same
    // now, so the time that Tmain::TipsExit passes later agrees with the row.
    LoginTime = loginlog::timeText(now);
    try {
        loginlog::writeLogin(m_db, CurrentUserName, now);
    } catch (const DbError &e) {
        // The login goes on; the log-out stamp will find no row.
        msgbox::error(this, e);
    }
}

void Tlogin::BitBtn2Click()
{
    Q_EMIT programEndRequested();
}

void Tlogin::SetupAdministratorClick()
{
    // After an accepted setup the users are read again, which lists the new administrator and
    // hides the setup button once the table has a row.
    TSetupAdmin dialog(m_db, this);
    if (modal::exec(dialog) == QDialog::Accepted)
        FormShow();
}
