/*
 * Shows the login log in a small window that slides in at the bottom right, queries it by day and
 * user, and prints it. m_rows connects these parts: FormCreate fills it with the whole log, a
 * query replaces it, and printing passes on what it then holds. Only a query fills the table,
 * through showRows, so before the first one the rows can be printed but are not displayed.
 * tips_time points to the newest window until that window is destroyed.
 */
#include "Frm_tips_time.h"

#include "CompanyRecord.h"
#include "LoginLogQuery.h"
#include "MessageService.h"
#include "Sql.h"
#include "StaffNames.h"
#include "Tdm.h"
#include "Tips_print.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

Ttips_time *tips_time = nullptr;

namespace {

// The group and grid sizes derive from these two: the group is 405 - 16 = 389 wide and 456 - 14 =
// 442 high, the grid 405 - 40 = 365 wide.
constexpr int kClientWidth = 405;
constexpr int kClientHeight = 456;

// Keys into the row maps, in grid column order; they must match both the names LoginLogQuery
// selects and the order of the header labels.
const QStringList kColumns{QStringLiteral("username"), QStringLiteral("firsttime"), QStringLiteral("lasttime")};

QPushButton *buttonAt(QWidget *parent, const QString &name, const QString &caption, int x, int y)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(x, y, 100, 28);
    return button;
}

} // namespace

// dm must already be set up, as it is dereferenced here.
Ttips_time::Ttips_time(QWidget *parent)
    : Ttips_time(dm->Database1, parent)
{
}

// The title bar has no close button; the exit button below is the visible way out.
Ttips_time::Ttips_time(Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_db(db)
{
    tips_time = this;
    setObjectName(QStringLiteral("tips_time"));
    setWindowTitle(QStringLiteral("日志文件"));
    setFixedSize(kClientWidth, kClientHeight);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    group->setGeometry(8, 6, kClientWidth - 16, kClientHeight - 14);

    auto *nameLabel = new QLabel(QStringLiteral("用户名："), group);
    nameLabel->setGeometry(12, 22, 60, 22);
    bsSkinComboBox1 = new QComboBox(group);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->setEditable(true);
    // A typed name need not be in the list, and it is not added to it.
    bsSkinComboBox1->setInsertPolicy(QComboBox::NoInsert);
    bsSkinComboBox1->setGeometry(70, 20, 120, 24);
    nameLabel->setBuddy(bsSkinComboBox1);

    auto *dayLabel = new QLabel(QStringLiteral("时 间："), group);
    dayLabel->setGeometry(205, 22, 50, 22);
    bsSkinDateEdit1 = new QDateEdit(QDate::currentDate(), group);
    bsSkinDateEdit1->setObjectName(QStringLiteral("bsSkinDateEdit1"));
    bsSkinDateEdit1->setCalendarPopup(true);
    bsSkinDateEdit1->setDisplayFormat(QStringLiteral("yyyy-M-d"));
    bsSkinDateEdit1->setGeometry(255, 20, 120, 24);
    dayLabel->setBuddy(bsSkinDateEdit1);

    DBGrid1 = new QTableWidget(0, 3, group);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("          用户名"), QStringLiteral("         登录时间"),
                                        QStringLiteral("          退出时间")});
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setColumnWidth(0, 100);
    DBGrid1->setColumnWidth(1, 125);
    DBGrid1->setColumnWidth(2, 125);
    DBGrid1->setGeometry(12, 54, kClientWidth - 40, 330);

    bsSkinButton2 = buttonAt(group, QStringLiteral("bsSkinButton2"), QStringLiteral("查询"), 22, 396);
    bsSkinButton1 = buttonAt(group, QStringLiteral("bsSkinButton1"), QStringLiteral("打印报表"), 142, 396);
    bsSkinButton3 = buttonAt(group, QStringLiteral("bsSkinButton3"), QStringLiteral("退出日志文件"), 262, 396);
    connect(bsSkinButton2, &QPushButton::clicked, this, &Ttips_time::bsSkinButton2Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &Ttips_time::bsSkinButton1Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &Ttips_time::bsSkinButton3Click);

    FormCreate();
}

Ttips_time::~Ttips_time()
{
    if (tips_time == this)
        tips_time = nullptr;
}

void Ttips_time::FormCreate()
{
    try {
        // Read before the names, so if only the names fail, the rows remain available for
        // printing. After either error the window still opens.
        m_rows = LoginLogQuery(m_db).allRows();
        bsSkinComboBox1->addItems(staff::names(m_db));
        // Adding items to an empty combo box selects the first one. Index and text are cleared so
        // that the first query covers all users instead of that one.
        bsSkinComboBox1->setCurrentIndex(-1);
        bsSkinComboBox1->setEditText(QString());
    } catch (const DbError &e) {
        msgbox::error(this, e);
    }
}

void Ttips_time::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes again whenever the window is shown after being hidden; the slide belongs
    // to the first one only.
    if (!m_slid) {
        m_slid = true;
        slideIn();
    }
}

// Grows up out of the bottom right corner of the screen.
void Ttips_time::slideIn()
{
    QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // Example: an available area of 1920 x 1040 at the origin gives left = 1920 - 405 - 2 = 1513.
    // The window starts at y = 1000, 16 high, and ends at y = 1040 - 40 - 528 = 472, 456 high. On
    // an area 560 high the end would be -8, so max holds it at the top edge.
    const int left = area.x() + area.width() - kClientWidth - 2;
    const int bottom = area.y() + area.height();
    const QRect start(left, bottom - 40, kClientWidth, 16);
    const QRect end(left, std::max(area.top(), bottom - 40 - 528), kClientWidth, kClientHeight);
    // The constructor fixed the height at 456; unless the minimum is lowered, the 16 high start
    // would be forced back to full size.
    setMinimumHeight(16);
    setMaximumHeight(kClientHeight);
    setGeometry(start);
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(880);
    animation->setStartValue(start);
    animation->setEndValue(end);
    // With this as context the handler is not called once the window is gone. It fixes the height
    // again and sets the background colour, which a QWidget subclass paints from a style sheet
    // only with WA_StyledBackground.
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        setFixedHeight(kClientHeight);
        setStyleSheet(QStringLiteral("Ttips_time { background-color: rgb(157, 186, 244); }"));
        setAttribute(Qt::WA_StyledBackground, true);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Ttips_time::showRows()
{
    // The row count is set first because setItem needs existing rows. A null or absent value, such
    // as lasttime before the log-out, becomes an empty cell.
    DBGrid1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < kColumns.size(); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(m_rows[r].value(kColumns[c]).toString()));
    }
}

void Ttips_time::bsSkinButton2Click()
{
    try {
        // If the query throws, m_rows and the table both keep the previous result.
        m_rows = LoginLogQuery(m_db).dayRows(bsSkinDateEdit1->date(), bsSkinComboBox1->currentText());
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Runs for an empty result too, so old rows are gone before the message appears.
    showRows();
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
}

// A DbError passes through to the caller.
QString Ttips_time::companyName() const
{
    const std::optional<CompanyRow> company = CompanyRecord(m_db).read();
    return company ? company->name : QString();
}

void Ttips_time::bsSkinButton1Click()
{
    QString company;
    try {
        company = companyName();
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Prints the rows last read; a date or name changed since then has no effect until the next
    // query.
    TTips_print(m_rows, company).preview(this);
}

void Ttips_time::bsSkinButton3Click()
{
    // Only this button asks; closing the window by another route skips the question.
    if (msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确定要退出日志文件吗？"), msgbox::Icon::Information))
        close();
}
