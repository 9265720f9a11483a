#include "Frm_stock_select2.h"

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

Tstock_select2::Tstock_select2(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("stock_select2"));
    setWindowTitle(QStringLiteral("请双击选中入库单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中记录！                     "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    auto *searchBox = new QGroupBox(this);
    auto *searchLabel = new QLabel(QStringLiteral("快速搜索  "), searchBox);
    searchEdit = new QLineEdit(searchBox);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setAccessibleName(searchLabel->text().trimmed());
    searchLabel->setBuddy(searchEdit);
    searchEdit->installEventFilter(this);
    searchButton = new QPushButton(QStringLiteral("查询"), searchBox);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setAutoDefault(true); // Enter on the focused button searches
    connect(searchButton, &QPushButton::clicked, this, &Tstock_select2::searchButtonClick);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchEdit, 1);
    searchLayout->addWidget(searchButton);

    Panel1 = new QLabel(QStringLiteral("正在读取数据。。。。。"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->hide();

    const QStringList titles{QStringLiteral("          单 据 编 号"),
                             QStringLiteral("　　总数量"),
                             QStringLiteral("　　总金额"),
                             QStringLiteral("                             供  应  商  名  称 "),
                             QStringLiteral("        进 货 人 "),
                             QStringLiteral("        进 货 日 期")};
    DBGridEh1 = new QTableWidget(0, int(titles.size()), this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(windowTitle());
    DBGridEh1->setHorizontalHeaderLabels(titles);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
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
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setAutoDefault(false);
    connect(exitButton, &QPushButton::clicked, this, &Tstock_select2::exitButtonClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(searchBox);
    layout->addWidget(Panel1);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    resize(760, 420);
}

QString Tstock_select2::GetPickedReceiptCost() const
{
    return m_hasPick ? numfmt::formatGeneral(m_picked.cost) : QString();
}

bool Tstock_select2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchButton->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tstock_select2::searchButtonClick()
{
    Panel1->show();
    Panel1->repaint();
    try {
        m_rows = GoodsReceiptDraft(m_db).find(searchEdit->text());
    } catch (const DbError &e) {
        Panel1->hide();
        msgbox::error(this, e.text());
        return;
    }
    DBGridEh1->setRowCount(0);
    DBGridEh1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const DraftSummary &s = m_rows[r];
        const QStringList cells{s.stockno,   QString::number(s.quantity), numfmt::formatGeneral(s.total),
                                s.supplier,  s.taskman,                   sql::dateText(s.stocktime)};
        for (int c = 0; c < cells.size(); ++c)
            DBGridEh1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    Panel1->hide();
    DBGridEh1->setEnabled(!m_rows.isEmpty());
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), GoodsReceiptDraft::notFoundText(), msgbox::Icon::Information);
}

void Tstock_select2::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    const DraftContent draft = GoodsReceiptDraft(m_db).load(m_rows[row].stockno);
    if (!draft.outcome.ok) {
        // Posted or deleted since the list was read: the picker stays open.
        showOutcome(this, draft.outcome);
        return;
    }
    m_picked = m_rows[row];
    m_draft = draft;
    m_hasPick = true;
    accept();
}

void Tstock_select2::exitButtonClick()
{
    m_picked = DraftSummary();
    m_draft = DraftContent();
    m_hasPick = false;
    reject();
}
