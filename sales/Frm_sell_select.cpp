/*
 * Lets the user search posted sales and pick one to take back. The search button turns the typed
 * text into a PostedSales listing, which the paged model reads as the list scrolls. A double-click
 * uses the row only for its sale number, loads the complete sale by it and accepts the dialog. The
 * sale and the pick flag are set together just before accepting, so a caller should check
 * hasPick() before using pickedSale().
 */
#include "Frm_sell_select.h"

#include "MessageService.h"
#include "GridCells.h"
#include "NumberFormat.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "ReturnSellDraft.h"
#include "Sql.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

Tsell_select::Tsell_select(Database &db, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_db(db)
    , m_rows(new PagedQueryModel(db, this))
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
    const auto trimmed = [](const QVariant &v) { return v.toString().trimmed(); };
    // Formatters are keyed by column name and must match the aliases selected in
    // PostedSales::listing.
    m_rows->setCellText(QStringLiteral("sellid"), trimmed);
    m_rows->setCellText(QStringLiteral("client"), trimmed);
    m_rows->setCellText(QStringLiteral("selltime"),
                        [](const QVariant &v) { return sql::dateText(gridcells::parseDate(v.toString())); });
    m_rows->setCellText(QStringLiteral("squantity"), [](const QVariant &v) { return QString::number(v.toLongLong()); });
    m_rows->setCellText(QStringLiteral("stotal"), [](const QVariant &v) { return numfmt::formatFixed(v.toDouble(), 2); });
    DBGridEh1 = picklist::makePagedList(this, m_rows, titles, windowTitle(), [this] { DBGridEh1DblClick(); });
    auto *exitButton = picklist::makeExitButton(this, QStringLiteral("退出"), QStringLiteral("bsSkinButton3"));
    connect(exitButton, &QPushButton::clicked, this, &Tsell_select::bsSkinButton3Click);
    picklist::layOutPicker(this, hint, search.box, Panel1, DBGridEh1, exitButton);
    resize(720, 420);
}

void Tsell_select::bsSkinButton2Click()
{
    const PagedStatement listing = PostedSales(m_db).listing(bsSkinEdit1->text());
    // When the read fails the method ends here, so the message about finding nothing appears only
    // after a successful search.
    if (!picklist::read(this, Panel1, [&] { m_rows->setStatement(listing); }))
        return;
    if (m_rows->rowCount() == 0)
        msgbox::info(this, QStringLiteral("系统信息"), ReturnSellDraft::notFoundText(), msgbox::Icon::Information);
}

void Tsell_select::DBGridEh1DblClick()
{
    const int row = DBGridEh1->currentIndex().row();
    // Without a current cell the index is invalid and its row is -1, so the double-click does
    // nothing.
    if (row < 0 || row >= m_rows->rowCount())
        return;
    const QString sellid = PostedSales::summaryOf(m_rows->record(row)).sellid;
    PostedSale sale;
    // The sale is read into a local first, so a failed load leaves the dialog open and m_sale as
    // it was.
    if (!picklist::read(this, nullptr, [&] { sale = PostedSales(m_db).load(sellid); }))
        return;
    // The list may be older than the table: a number that no longer has rows loads as a sale
    // without lines.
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
    // Leaving by this button resets sale and flag together, so no earlier pick can be read
    // afterwards.
    m_sale = PostedSale();
    m_hasPick = false;
    reject();
}
