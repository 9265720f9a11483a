/*
 * Builds one descriptor for each history window of the stock documents and hands the list on. A
 * descriptor is plain data: the table to read, the filter fields with their pickers, the date
 * range column, the grid columns and the detail pane, all tied together by column names written as
 * text. The window registration below walks the list, and the schema code calls the same function
 * to add list indexes, so one edit here reaches both. Nothing in this code checks the names
 * against the tables.
 */
#include "StockHistoryMembers.h"

#include "HistoryQueryWindow.h"

namespace {

using P = HistoryPicker;
using historyrows::money;

const QString kBrandDetail = historyrows::brandDetail();
// The spaces inside the caption are part of the text shown. All five detail panes use this
// constant, so changing it changes every one of them.
const QString kStockBrandDetail = QStringLiteral("品          牌：");
const QString kCurrentLine = QStringLiteral("当前记录详细信息");

} // namespace

// Builds the list anew on each call and returns it by value, so a caller may change its copy
// without affecting another. The order of the blocks is the order in which the windows are
// registered.
QList<HistoryMember> stockHistoryMembers()
{
    QList<HistoryMember> members;
    {
        // Each block starts from a fresh descriptor. A setting left out therefore keeps the
        // default of HistoryMember and never inherits the value of the block before it.
        HistoryMember m;
        m.name = QStringLiteral("Tindex_loan");
        m.rightsCode = QStringLiteral("I5");
        // One text serves as both caption and search group title. The transfer in below sets the
        // two apart because its texts differ.
        m.caption = m.searchGroup = QStringLiteral("借出单查询");
        m.table = QStringLiteral("loantable2");
        // A filter is a caption, the column it searches and, where the value comes from a master
        // list, the picker for it. The document number and the model name no picker. The column
        // must exist in the table above, but it need not be shown in the grid.
        m.filters = {{QStringLiteral("借出单号："), QStringLiteral("loanid")},
                     {QStringLiteral("客户名： "), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("借出人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("借出时间：");
        m.dateColumn = QStringLiteral("loantime");
        m.searchButton = QStringLiteral("查询");
        // The column holds the price of one piece and not a line amount, which is what the
        // per-unit flag says. The two transfers name a line total instead and leave the flag at
        // its default, so column and flag have to be changed together.
        m.amountColumn = QStringLiteral("price");
        m.amountPerUnit = true;
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("借出数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("借出单价"), QStringLiteral("price")),
                     {QStringLiteral("借出人"), QStringLiteral("taskman")},
                     {QStringLiteral("借出客户"), QStringLiteral("client")},
                     {QStringLiteral("借出时间"), QStringLiteral("loantime")},
                     {QStringLiteral("借出单号"), QStringLiteral("loanid")}};
        m.detailGroup = kCurrentLine;
        // The pane has its own choice of columns, independent of the grid: taskman is a grid
        // column here but is not repeated in the details.
        m.details = {{QStringLiteral("借出单号："), QStringLiteral("loanid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("借出单价："), QStringLiteral("price")},
                     {QStringLiteral("借出数量："), QStringLiteral("quantity")},
                     {QStringLiteral("借出客户："), QStringLiteral("client")},
                     {QStringLiteral("借出时间："), QStringLiteral("loantime")}};
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_returnloan");
        m.rightsCode = QStringLiteral("I6");
        m.caption = m.searchGroup = QStringLiteral("归还单查询");
        // No amount column is set for this window: a loan return is listed by quantity alone, with
        // no price in the grid or the details.
        m.table = QStringLiteral("returnloan2");
        m.filters = {{QStringLiteral("归还单号："), QStringLiteral("returnloanid")},
                     {QStringLiteral("客户名： "), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("归还人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("归还时间：");
        // The date range works on rltime although the grid has no such column. The user sees the
        // time of a return only in the detail pane.
        m.dateColumn = QStringLiteral("rltime");
        m.searchButton = QStringLiteral("确定");
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("归还数量"), QStringLiteral("quantity")),
                     {QStringLiteral("归还客户"), QStringLiteral("client")},
                     {QStringLiteral("归还人"), QStringLiteral("taskman")},
                     {QStringLiteral("归还单号"), QStringLiteral("returnloanid")}};
        m.detailGroup = kCurrentLine;
        m.details = {{QStringLiteral("归还单号："), QStringLiteral("returnloanid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("归还数量："), QStringLiteral("quantity")},
                     {QStringLiteral("归  还  人："), QStringLiteral("taskman")},
                     {QStringLiteral("归还时间："), QStringLiteral("rltime")},
                     {QStringLiteral("归还客户："), QStringLiteral("client")}};
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_movesell");
        m.rightsCode = QStringLiteral("J4");
        m.caption = m.searchGroup = QStringLiteral("调出货查询");
        m.table = QStringLiteral("moveselltable2");
        // taskman can be searched here but appears neither in the grid nor in the details, so a
        // hit on it cannot be confirmed from the window itself.
        m.filters = {{QStringLiteral("调出单号："), QStringLiteral("sellid")},
                     {QStringLiteral("客户名： "), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("调出人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("调出时间：");
        m.dateColumn = QStringLiteral("selltime");
        // Turns off the restriction to positive rows. The three members that do so also set
        // redNegative, so rows below zero are listed and stand out; keep the two settings in step.
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        // The net amounts, while the list shows the amounts with tax.
        m.amountColumn = QStringLiteral("total");
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("调出数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("含税价"), QStringLiteral("yesprice")),
                     money(QStringLiteral("调出总额"), QStringLiteral("sumtotal")),
                     {QStringLiteral("调出客户"), QStringLiteral("client")},
                     {QStringLiteral("调出时间"), QStringLiteral("selltime")},
                     {QStringLiteral("调出单号"), QStringLiteral("sellid")}};
        m.detailGroup = kCurrentLine;
        // The unit price and the total come from yesprice and sumtotal, the same columns as the
        // grid, so both parts of the window show amounts with tax.
        m.details = {{QStringLiteral("调出单号："), QStringLiteral("sellid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("调出单价："), QStringLiteral("yesprice")},
                     {QStringLiteral("调出数量："), QStringLiteral("quantity")},
                     {QStringLiteral("调出总额："), QStringLiteral("sumtotal")},
                     {QStringLiteral("调出客户："), QStringLiteral("client")}};
        m.redNegative = true;
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_movestock");
        m.rightsCode = QStringLiteral("J3");
        // The caption is shorter than the search group title, so the two are assigned separately
        // here.
        m.caption = QStringLiteral("调货入库");
        m.searchGroup = QStringLiteral("调货入库单查询");
        // This is the ledger in which TransferInPosting files a row for each posted line. Drafts
        // live in movestocktable and do not appear in this window until they are posted.
        m.table = QStringLiteral("movestocktable2");
        // The other party of a transfer in is a supplier, so this filter uses the supplier column
        // and picker where the transfer out uses client.
        m.filters = {{QStringLiteral("调入单号："), QStringLiteral("stockno")},
                     {QStringLiteral("供应商： "), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("调入人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("调入时间：");
        m.dateColumn = QStringLiteral("stocktime");
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        m.amountColumn = QStringLiteral("total");
        // inprice is the unit price after the exchange rate. A price of 10 at a rate of 7.1 is
        // listed as 71.00, and total is the quantity times that figure, without any share of the
        // extra cost.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("调入单价"), QStringLiteral("inprice")),
                     {QStringLiteral("调入数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("调入总额"), QStringLiteral("total")),
                     {QStringLiteral("供 应 商"), QStringLiteral("supplier")},
                     {QStringLiteral("调入时间"), QStringLiteral("stocktime")},
                     {QStringLiteral("调入单号"), QStringLiteral("stockno")}};
        m.detailGroup = kCurrentLine;
        // The pane shows price, the figure before the exchange rate, while the grid shows inprice.
        // The two differ whenever the rate is not 1, and the total below belongs to the grid's
        // price.
        m.details = {{QStringLiteral("调入单号："), QStringLiteral("stockno")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("原币单价："), QStringLiteral("price")},
                     {QStringLiteral("调入数量："), QStringLiteral("quantity")},
                     {QStringLiteral("调入总额："), QStringLiteral("total")},
                     {QStringLiteral("供  应   商："), QStringLiteral("supplier")}};
        m.redNegative = true;
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_inventory");
        m.rightsCode = QStringLiteral("J3");
        m.caption = m.searchGroup = QStringLiteral("盘点单查询");
        m.table = QStringLiteral("Inventorytable2");
        // A stocktaking has no customer, supplier or handler filter; the warehouse takes their
        // place, with its own picker. The column names are spelled with the same capitals wherever
        // this block uses them.
        m.filters = {{QStringLiteral("盘点单号："), QStringLiteral("Inventoryid")},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand},
                     {QStringLiteral("库房："), QStringLiteral("depot"), P::Warehouse}};
        m.dateCaption = QStringLiteral("盘点时间：");
        m.dateColumn = QStringLiteral("Inventime");
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("盘点数量"), QStringLiteral("quantity")},
                     {QStringLiteral("库房名称"), QStringLiteral("depot")},
                     {QStringLiteral("盘点时间"), QStringLiteral("Inventime")},
                     {QStringLiteral("盘点单号"), QStringLiteral("Inventoryid")}};
        m.detailGroup = kCurrentLine;
        m.details = {{QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("盘点数量："), QStringLiteral("quantity")},
                     {QStringLiteral("库房名称："), QStringLiteral("depot")},
                     {QStringLiteral("盘点单号："), QStringLiteral("Inventoryid")}};
        m.redNegative = true;
        members << m;
    }
    return members;
}

// The list lives only for the length of the loop, and each descriptor is passed on in list order.
// Call this once per start, along with the other stock windows.
void registerStockHistoryMembers()
{
    for (const HistoryMember &member : stockHistoryMembers())
        historywindows::registerMember(member);
}
