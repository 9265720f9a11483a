#include "PartySelect.h"

#include "MessageService.h"
#include "ModalRunner.h"
#include "PartyRecords.h"
#include "Sql.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

struct SelectTexts {
    QString caption;
    QString hint;
    QStringList columns;
    QStringList titles;
};

SelectTexts textsOf(PartyKind kind)
{
    auto list = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromUtf8(s);
        return r;
    };
    if (kind == PartyKind::Customer)
        return {QStringLiteral("请双击选中客户"), QStringLiteral("操作说明：请双击选中！            "),
                list({"name", "addressing", "telephone", "fax", "taskman", "ArrearCash"}),
                list({"客 户 名 称", "联 系 地 址", "联 系 电 话", "联系传真", "联系人", "客户欠款"})};
    return {QStringLiteral("请双击选中供应商"), QStringLiteral("操作说明：请双击选中记录！        "),
            list({"name", "address", "taskman", "telephone", "fax", "postcode", "bankname", "banknumber", "email"}),
            list({"供应商名称", "联系地址", "负责人", "联系电话", "联系传真", "联系邮编", "银行名称", "银行帐号", "联系邮件"})};
}

} // namespace

TPartySelect::TPartySelect(PartyKind kind, Database &db, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_db(db)
{
    const SelectTexts texts = textsOf(kind);
    m_columns = texts.columns;
    setWindowTitle(texts.caption);

    auto *hint = new QLabel(texts.hint, this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    auto *searchBox = new QGroupBox(this);
    auto *searchLabel = new QLabel(QStringLiteral("快速搜索"), searchBox);
    searchEdit = new QLineEdit(searchBox);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setAccessibleName(searchLabel->text());
    searchLabel->setBuddy(searchEdit);
    searchEdit->installEventFilter(this);
    searchButton = new QPushButton(QStringLiteral("查询"), searchBox);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setAutoDefault(true); // Enter on the focused button searches
    connect(searchButton, &QPushButton::clicked, this, &TPartySelect::searchButtonClick);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(searchEdit, 1);
    searchLayout->addWidget(searchButton);

    Panel1 = new QLabel(QStringLiteral("正在读取数据。。。。。"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->hide();

    DBGridEh1 = new QTableWidget(0, int(m_columns.size()), this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(texts.caption);
    DBGridEh1->setHorizontalHeaderLabels(texts.titles);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        DBGridEh1->setCurrentCell(row, column);
        DBGridEh1DblClick();
    });
    // The supplier list is closed until a search finds rows.
    DBGridEh1->setEnabled(kind == PartyKind::Customer);

    auto *exitButton = new QPushButton(QStringLiteral("退出"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    exitButton->setAutoDefault(false);
    connect(exitButton, &QPushButton::clicked, this, &TPartySelect::exitButtonClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(searchBox);
    layout->addWidget(Panel1);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    resize(kind == PartyKind::Customer ? 620 : 760, 420);
}

bool TPartySelect::eventFilter(QObject *watched, QEvent *event)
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

void TPartySelect::searchButtonClick()
{
    // The supplier picker trims the text; the customer picker searches it as typed.
    const QString text = m_kind == PartyKind::Supplier ? searchEdit->text().trimmed() : searchEdit->text();
    Panel1->show();
    Panel1->repaint();
    QList<PartyRow> found;
    try {
        found = PartyRecords(m_db, m_kind).search(text);
    } catch (const DbError &e) {
        Panel1->hide();
        msgbox::error(this, e.text());
        return;
    }
    m_rows = found;
    DBGridEh1->clearContents();
    DBGridEh1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_columns.size(); ++c)
            DBGridEh1->setItem(r, c, new QTableWidgetItem(m_rows[r].value(m_columns[c])));
    if (!m_rows.isEmpty())
        DBGridEh1->setCurrentCell(0, 0);
    Panel1->hide();
    if (m_kind == PartyKind::Supplier) {
        DBGridEh1->setEnabled(!m_rows.isEmpty());
        if (m_rows.isEmpty())
            msgbox::info(this, QStringLiteral("系统信息"), QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
    }
}

void TPartySelect::DBGridEh1DblClick()
{
    if (m_rows.isEmpty() || !DBGridEh1->isEnabled())
        return;
    const int row = qBound(0, DBGridEh1->currentRow(), int(m_rows.size()) - 1);
    m_picked = m_rows[row];
    accept();
}

void TPartySelect::exitButtonClick()
{
    reject();
}

std::optional<PartyRow> TPartySelect::run(TPartySelect &picker)
{
    if (modal::exec(picker) != QDialog::Accepted)
        return std::nullopt;
    return picker.picked();
}

QString TPartySelect::pickedValue(const QString &column) const
{
    return m_picked ? m_picked->value(column) : QString();
}
