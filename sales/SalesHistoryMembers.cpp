/*
 * Builds the descriptions of four history query windows, for quotations, contracts, sales and
 * sales returns, purely as data: no query runs here. salesHistoryMembers assembles a fresh list on
 * each call, and registerSalesHistoryMembers hands its entries to the window registry. The schema
 * code calls the same builder to add list indexes, so a changed table or column name concerns the
 * windows and the database schema alike. Column names are plain strings that the compiler cannot
 * check against the tables, so the two must be changed together.
 */
#include "SalesHistoryMembers.h"

#include "HistoryQueryWindow.h"
#include "SellDetail_Unit.h"

namespace {

using P = HistoryPicker;
using historyrows::money;

// One caption shared by the four detail lists below. It is set during static initialization, so
// salesHistoryMembers must not be called from a static initializer in another source file, where
// this string might not be constructed yet.
const QString kBrandDetail = historyrows::brandDetail();

} // namespace

QList<HistoryMember> salesHistoryMembers()
{
    // Each member is built in its own braces, so every m starts from the defaults of HistoryMember
    // and a switch set for one window, such as positiveOnly for sales, cannot carry over to the
    // next.
    QList<HistoryMember> members;
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_quote");
        m.rightsCode = QStringLiteral("H1");
        m.caption = m.searchGroup = QStringLiteral("报价单查询");
        m.table = QStringLiteral("quotetable2");
        // Each filter pairs a caption with a column of the table; the third value, where given,
        // names the picker for that field. Number and model give none and keep the default.
        m.filters = {{QStringLiteral("报价单号："), QStringLiteral("quoteid")},
                     {QStringLiteral("客户名："), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("报价人："), QStringLiteral("quoteman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("报价时间：");
        m.dateColumn = QStringLiteral("quotetime");
        m.searchButton = QStringLiteral("查询");
        m.amountColumn = QStringLiteral("total");
        // The entries set the order of the list. Prices and amounts go through money(), while
        // quantities and texts are plain pairs.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("单 价"), QStringLiteral("price")),
                     {QStringLiteral("数 量"), QStringLiteral("quantity")},
                     money(QStringLiteral("总 额"), QStringLiteral("total")),
                     {QStringLiteral("客 户"), QStringLiteral("client")},
                     {QStringLiteral("报价人"), QStringLiteral("quoteman")},
                     {QStringLiteral("报价单号"), QStringLiteral("quoteid")}};
        m.detailGroup = QStringLiteral("当前记录详细信息");
        // The details name columns again with captions of their own; here even price and total are
        // plain pairs, without money().
        m.details = {{QStringLiteral("报价单号："), QStringLiteral("quoteid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("报价单价："), QStringLiteral("price")},
                     {QStringLiteral("报价数量："), QStringLiteral("quantity")},
                     {QStringLiteral("报价总额："), QStringLiteral("total")},
                     {QStringLiteral("报价客户："), QStringLiteral("client")}};
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_contract");
        m.rightsCode = QStringLiteral("J");
        m.caption = QStringLiteral("合同历史查询");
        m.searchGroup = QStringLiteral("合同单查询");
        m.table = QStringLiteral("contract2");
        // The one member of the four without a staff filter; its list has no staff column either.
        m.filters = {{QStringLiteral("合同单号："), QStringLiteral("contractid")},
                     {QStringLiteral("客户名称："), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("合同日期：");
        m.dateColumn = QStringLiteral("ontime");
        m.searchButton = QStringLiteral("查询");
        m.amountColumn = QStringLiteral("total");
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("订货数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("订货单价"), QStringLiteral("price")),
                     money(QStringLiteral("订货总额"), QStringLiteral("total")),
                     {QStringLiteral("客户名称"), QStringLiteral("client")},
                     {QStringLiteral("合 同 单 号"), QStringLiteral("contractid")}};
        m.detailGroup = QStringLiteral("当前记录的详细信息");
        m.details = {{QStringLiteral("合同单号："), QStringLiteral("contractid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("单         价："), QStringLiteral("price")},
                     {QStringLiteral("数         量："), QStringLiteral("quantity")},
                     {QStringLiteral("总         额："), QStringLiteral("total")},
                     {QStringLiteral("客户名称："), QStringLiteral("client")}};
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_sell");
        m.rightsCode = QStringLiteral("J3");
        m.caption = m.searchGroup = QStringLiteral("销售单查询");
        // This reads the sales journal, not the ledger selltable2; sales and returns share it.
        m.table = QStringLiteral("sellclient");
        m.filters = {{QStringLiteral("销售单号："), QStringLiteral("srid")},
                     {QStringLiteral("客户名："), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("销售员："), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("销售时间：");
        m.dateColumn = QStringLiteral("srtime");
        // Returns stand in the journal with negative values, so a restriction to positive rows
        // would drop them: a sale of 5 followed by a return of 2 must show both 5 and -2.
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        m.amountColumn = QStringLiteral("total");
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("销售数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("含税价"), QStringLiteral("yesprice")),
                     money(QStringLiteral("不含税价"), QStringLiteral("noprice")),
                     money(QStringLiteral("销售总额"), QStringLiteral("total")),
                     {QStringLiteral("销售员"), QStringLiteral("taskman")},
                     {QStringLiteral("销 售 客 户"), QStringLiteral("client")},
                     {QStringLiteral("销售时间"), QStringLiteral("srtime")},
                     {QStringLiteral("销售单号"), QStringLiteral("srid")}};
        m.detailGroup = QStringLiteral("当前记录详细信息");
        // The list has both the taxed and the untaxed price; the details show a single unit price,
        // taken from yesprice.
        m.details = {{QStringLiteral("销售单号："), QStringLiteral("srid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("销售单价："), QStringLiteral("yesprice")},
                     {QStringLiteral("销售数量："), QStringLiteral("quantity")},
                     {QStringLiteral("销售总额："), QStringLiteral("total")},
                     {QStringLiteral("销售客户："), QStringLiteral("client")},
                     {QStringLiteral("销  售   员："), QStringLiteral("taskman")}};
        m.redNegative = true;
        m.modelFooter = true;
        // The handler reads model, company and srid by name from the line it gets, so those
        // columns must stay available under these names. It is a static member, so its plain
        // address is enough.
        m.drillDown = &TSellDetail_Frm::showLotsOf;
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_returnsell");
        m.rightsCode = QStringLiteral("H3");
        m.caption = QStringLiteral("销售退货");
        m.searchGroup = QStringLiteral("销售退货查询");
        m.table = QStringLiteral("returnsell2");
        m.filters = {{QStringLiteral("退货单号："), QStringLiteral("returnsellid")},
                     {QStringLiteral("客户名："), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("退货人："), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("退货日期：");
        m.dateColumn = QStringLiteral("returnselltime");
        m.searchButton = QStringLiteral("查询");
        // Returns keep their amount in sumtotal, where the other three members use total; the list
        // and the details below name the same column.
        m.amountColumn = QStringLiteral("sumtotal");
        // The last column is sellid, the number of the sales bill; the return's own number,
        // returnsellid, is found in the filter and the details.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("退货数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("退货单价"), QStringLiteral("inprice")),
                     money(QStringLiteral("退货总额"), QStringLiteral("sumtotal")),
                     {QStringLiteral("退货员"), QStringLiteral("taskman")},
                     {QStringLiteral("退货客户"), QStringLiteral("client")},
                     {QStringLiteral("退货时间"), QStringLiteral("returnselltime")},
                     {QStringLiteral("销售单号"), QStringLiteral("sellid")}};
        m.detailGroup = QStringLiteral("当前记录详细信息");
        m.details = {{QStringLiteral("退货单号："), QStringLiteral("returnsellid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("销售单价："), QStringLiteral("inprice")},
                     {QStringLiteral("销售数量："), QStringLiteral("quantity")},
                     {QStringLiteral("销售总额："), QStringLiteral("sumtotal")},
                     {QStringLiteral("销售客户："), QStringLiteral("client")},
                     {QStringLiteral("销  售  员："), QString()}};
        members << m;
    }
    return members;
}

void registerSalesHistoryMembers()
{
    // The temporary list lives until the loop ends, so the references are valid only during it.
    // Registration follows the list order: quotation, contract, sale, return.
    for (const HistoryMember &member : salesHistoryMembers())
        historywindows::registerMember(member);
}
