#include "Frm_sell_select2.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "Sql.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Tsell_select2::Tsell_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("sell_select2"));
    setWindowTitle(QStringLiteral("请双击选中销售单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！         "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    auto *searchBox = new QGroupBox(this);
    searchBox->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *searchLabel = new QLabel(QStringLiteral("快速搜索"), searchBox);
    bsSkinEdit1 = new QLineEdit(searchBox);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    bsSkinEdit1->setAccessibleName(searchLabel->text());
    searchLabel->setBuddy(bsSkinEdit1);
    bsSkinEdit1->installEventFilter(this);
    bsSkinButton1 = new QPushButton(QStringLiteral("查询"), searchBox);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setAutoDefault(true); // Enter on the focused button searches
    connect(bsSkinButton1, &QPushButton::clicked, this, &Tsell_select2::bsSkinButton1Click);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(bsSkinEdit1, 1);
    searchLayout->addWidget(bsSkinButton1);

    Panel1 = new QLabel(QStringLiteral("正在读取数据中。。。。。"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->hide();

    const QStringList titles{QStringLiteral("      销售单号"), QStringLiteral("          客户"),
                             QStringLiteral("    销售时间"),   QStringLiteral("  负责人"),
                             QStringLiteral("  销售数量"),     QStringLiteral("    销售金额")};
    DBGridEh1 = new QTableWidget(0, int(titles.size()), this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(windowTitle());
    DBGridEh1->setHorizontalHeaderLabels(titles);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEnabled(false);
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        DBGridEh1->setCurrentCell(row, column);
        DBGridEh1DblClick();
    });

    auto *exitButton = new QPushButton(QStringLiteral("退出"), this);
    exitButton->setObjectName(QStringLiteral("bsSkinButton2"));
    exitButton->setAutoDefault(false);
    connect(exitButton, &QPushButton::clicked, this, &Tsell_select2::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(searchBox);
    layout->addWidget(Panel1);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

bool Tsell_select2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == bsSkinEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bsSkinButton1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsell_select2::bsSkinButton1Click()
{
    Panel1->show();
    Panel1->repaint();
    try {
        m_rows = SellDraft(m_db).find(bsSkinEdit1->text());
    } catch (const DbError &e) {
        Panel1->hide();
        msgbox::error(this, e.text());
        return;
    }
    DBGridEh1->setRowCount(0);
    DBGridEh1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const SellDraftSummary &s = m_rows[r];
        const QStringList cells{s.sellid,  s.client, sql::dateText(s.selltime), s.taskman, QString::number(s.squantity),
                                numfmt::formatGeneral(s.ssum)};
        for (int c = 0; c < cells.size(); ++c)
            DBGridEh1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    Panel1->hide();
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), SellDraft::notFoundText(), msgbox::Icon::Information);
}

void Tsell_select2::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    const SellDraftContent draft = SellDraft(m_db).load(m_rows[row].sellid);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tsell_select2::bsSkinButton2Click()
{
    m_draft = SellDraftContent();
    m_hasPick = false;
    reject();
}
