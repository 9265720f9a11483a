#include "Frm_sell_select.h"

#include "MessageService.h"
#include "NumberFormat.h"
#include "PickList.h"
#include "ReturnSellDraft.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

Tsell_select::Tsell_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("sell_select"));
    setWindowTitle(QStringLiteral("双击选中销售单"));

    auto *hint = new QLabel(QStringLiteral("操作说明：请双击选中！"), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));
    const picklist::SearchBox search =
        picklist::makeSearchBox(this, {.editName = QStringLiteral("bsSkinEdit1"),
                                       .buttonName = QStringLiteral("bsSkinButton2"),
                                       .boxName = QStringLiteral("bsSkinGroupBox1")});
    bsSkinEdit1 = search.edit;
    connect(search.button, &QPushButton::clicked, this, &Tsell_select::bsSkinButton2Click);
    Panel1 = picklist::makeBusyPanel(this, QStringLiteral("正在取读取数据。。。。。"));

    const QStringList titles{QStringLiteral("    销售单号"), QStringLiteral("        客户名称"),
                             QStringLiteral("  销售时间"), QStringLiteral("  总数量"), QStringLiteral("    总金额")};
    DBGridEh1 = picklist::makeListGrid(this, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton3"));
    connect(exitButton, &QPushButton::clicked, this, &Tsell_select::bsSkinButton3Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Tsell_select::bsSkinButton2Click()
{
    if (!picklist::read(this, Panel1, [this] { m_rows = PostedSales(m_db).find(bsSkinEdit1->text()); }))
        return;
    picklist::fillGrid(
        DBGridEh1, m_rows,
        [](const PostedSaleSummary &s) {
            return QStringList{s.sellid, s.client, sql::dateText(s.selltime), QString::number(s.squantity),
                               numfmt::formatFixed(s.stotal, 2)};
        },
        picklist::CurrentCell::None);
    if (m_rows.isEmpty())
        msgbox::info(this, QStringLiteral("系统信息"), ReturnSellDraft::notFoundText(), msgbox::Icon::Information);
}

void Tsell_select::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    PostedSale sale;
    if (!picklist::read(this, nullptr, [&] { sale = PostedSales(m_db).load(m_rows[row].sellid); }))
        return;
    if (sale.lines.isEmpty()) {
        msgbox::info(this, QStringLiteral("系统信息"), ReturnSellDraft::notFoundText());
        return;
    }
    m_sale = sale;
    m_hasPick = true;
    accept();
}

void Tsell_select::bsSkinButton3Click()
{
    m_sale = PostedSale();
    m_hasPick = false;
    reject();
}
