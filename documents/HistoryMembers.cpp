/*
 * Builds the fixed table of history searches, one HistoryMember per kind of document, that says
 * which database table to read, how to filter it and what the list and the detail group show.
 * all() fills the table on first use from members(), which appends the stock documents' entries
 * last, and byName() finds one entry in it. An entry's selectedColumns() merges the columns of
 * list and details into one list of distinct names. Nothing here touches the database: table and
 * column names are plain text that must match the schema. The table doesn't change once built, so
 * pointers into it stay valid.
 */
#include "HistoryQuery.h"

namespace {

using P = HistoryPicker;

// Builds a column whose third member is true; entries written as a plain pair leave that member to
// its default. Title and name pass through unchanged, so a money column takes part in
// selectedColumns() like any other.
HistoryColumn money(const QString &title, const QString &column)
{
    return {title, column, true};
}

// The spaces are part of the label: they stretch its two characters towards the width of
// four-character labels such as 型号规格. Being a global, it is built during static initialisation, so
// a first call of all() from another file's static initialiser may find it still empty.
const QString kBrandDetail = QStringLiteral("品         牌：");

// Differs from kBrandDetail only in the number of spaces, so exchanging the two shifts whatever
// follows the label. The entries in stockDocumentMembers() use this one; members() uses the other
// or spells out its own.
const QString kStockBrandDetail = QStringLiteral("品          牌：");
const QString kCurrentLine = QStringLiteral("当前记录详细信息");

// The histories of the stock documents: loans, loan returns, transfers each
// way and stocktakings.
QList<HistoryMember> stockDocumentMembers()
{
    // Each entry is filled in a block of its own, so m starts fresh and no setting, such as
    // amountPerUnit, leaks from one document into the next. A field that an entry doesn't assign
    // keeps what HistoryMember's own declaration gives it.
    QList<HistoryMember> all;
    {
        HistoryMember m;
        // The key that byName() compares, exactly and with case. It has to be unique across this
        // function and members(), since the first match wins and a second entry of the same name
        // could not be reached by it.
        m.name = QStringLiteral("Tindex_loan");
        m.rightsCode = QStringLiteral("I5");
        m.caption = m.searchGroup = QStringLiteral("借出单查询");
        m.table = QStringLiteral("loantable2");
        // Each filter is a label, a column and, where given, a picker. Those without one, the
        // number and the model here, leave the picker to its default. The company column holds the
        // brand in these tables, as its label and P::Brand show, not the own company that
        // DraftPrint puts under the same name.
        m.filters = {{QStringLiteral("借出单号："), QStringLiteral("loanid")},
                     {QStringLiteral("客户名： "), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("借出人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("借出时间：");
        m.dateColumn = QStringLiteral("loantime");
        m.searchButton = QStringLiteral("查询");
        // Loans list a unit price and no line total, so the amount column is the price, and
        // amountPerUnit marks it as a figure for one piece. This is the only entry to set that
        // flag; the others that have an amount column name a total.
        m.amountColumn = QStringLiteral("price");
        m.amountPerUnit = true;
        // The order counts: selectedColumns() takes these names first and in this sequence. Here
        // that gives model, company, quantity, price, taskman, client, loantime and loanid, eight
        // names; the seven details repeat some of them and add none.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("借出数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("借出单价"), QStringLiteral("price")),
                     {QStringLiteral("借出人"), QStringLiteral("taskman")},
                     {QStringLiteral("借出客户"), QStringLiteral("client")},
                     {QStringLiteral("借出时间"), QStringLiteral("loantime")},
                     {QStringLiteral("借出单号"), QStringLiteral("loanid")}};
        m.detailGroup = kCurrentLine;
        m.details = {{QStringLiteral("借出单号："), QStringLiteral("loanid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("借出单价："), QStringLiteral("price")},
                     {QStringLiteral("借出数量："), QStringLiteral("quantity")},
                     {QStringLiteral("借出客户："), QStringLiteral("client")},
                     {QStringLiteral("借出时间："), QStringLiteral("loantime")}};
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_returnloan");
        m.rightsCode = QStringLiteral("I6");
        m.caption = m.searchGroup = QStringLiteral("归还单查询");
        m.table = QStringLiteral("returnloan2");
        m.filters = {{QStringLiteral("归还单号："), QStringLiteral("returnloanid")},
                     {QStringLiteral("客户名： "), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("归还人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("归还时间：");
        m.dateColumn = QStringLiteral("rltime");
        m.searchButton = QStringLiteral("确定");
        // The return date rltime isn't in this list. It reaches selectedColumns() through the
        // details, which makes seven names out of the six here; dropping that detail would drop
        // the date as well.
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
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_movesell");
        m.rightsCode = QStringLiteral("J4");
        m.caption = m.searchGroup = QStringLiteral("调出货查询");
        m.table = QStringLiteral("moveselltable2");
        m.filters = {{QStringLiteral("调出单号："), QStringLiteral("sellid")},
                     {QStringLiteral("客户名： "), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("调出人： "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("调出时间：");
        m.dateColumn = QStringLiteral("selltime");
        // Goes with redNegative below: the entries that turn positiveOnly off are exactly those
        // that turn redNegative on, five in all. Keep the pair together when an entry is added or
        // copied.
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        // The net amounts, while the list shows the amounts with tax.
        m.amountColumn = QStringLiteral("total");
        // total, the amount column above, appears neither here nor in the details, so
        // selectedColumns() doesn't return it for this entry. In the other entries that have an
        // amount column it is among the selected names; code that reads the amount cannot count on
        // that here.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("调出数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("含税价"), QStringLiteral("yesprice")),
                     money(QStringLiteral("调出总额"), QStringLiteral("sumtotal")),
                     {QStringLiteral("调出客户"), QStringLiteral("client")},
                     {QStringLiteral("调出时间"), QStringLiteral("selltime")},
                     {QStringLiteral("调出单号"), QStringLiteral("sellid")}};
        m.detailGroup = kCurrentLine;
        // Unit price and total come from yesprice and sumtotal, the same pair as in the list.
        // Taking total instead would set a net amount beside a price with tax.
        m.details = {{QStringLiteral("调出单号："), QStringLiteral("sellid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("调出单价："), QStringLiteral("yesprice")},
                     {QStringLiteral("调出数量："), QStringLiteral("quantity")},
                     {QStringLiteral("调出总额："), QStringLiteral("sumtotal")},
                     {QStringLiteral("调出客户："), QStringLiteral("client")}};
        m.redNegative = true;
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_movestock");
        // The same code as for stocktakings, purchases received and sales. Entries may share one,
        // so it cannot identify a history the way name does, and a change to what J3 covers
        // affects all four.
        m.rightsCode = QStringLiteral("J3");
        m.caption = QStringLiteral("调货入库");
        m.searchGroup = QStringLiteral("调货入库单查询");
        m.table = QStringLiteral("movestocktable2");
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
        // The list takes the unit price from inprice, the details take theirs from price, labelled
        // as the price in the original currency. Both columns are therefore selected, nine names
        // in all, and exchanging one for the other would put a different figure under the label.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("调入单价"), QStringLiteral("inprice")),
                     {QStringLiteral("调入数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("调入总额"), QStringLiteral("total")),
                     {QStringLiteral("供 应 商"), QStringLiteral("supplier")},
                     {QStringLiteral("调入时间"), QStringLiteral("stocktime")},
                     {QStringLiteral("调入单号"), QStringLiteral("stockno")}};
        m.detailGroup = kCurrentLine;
        m.details = {{QStringLiteral("调入单号："), QStringLiteral("stockno")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kStockBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("原币单价："), QStringLiteral("price")},
                     {QStringLiteral("调入数量："), QStringLiteral("quantity")},
                     {QStringLiteral("调入总额："), QStringLiteral("total")},
                     {QStringLiteral("供  应   商："), QStringLiteral("supplier")}};
        m.redNegative = true;
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_inventory");
        m.rightsCode = QStringLiteral("J3");
        m.caption = m.searchGroup = QStringLiteral("盘点单查询");
        m.table = QStringLiteral("Inventorytable2");
        // Stocktakings have no counterparty and no staff filter; they can be searched by warehouse
        // instead, the only use of P::Warehouse. That makes four filters where other entries have
        // five, so code that walks them must go by the length of the list.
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
        all << m;
    }
    return all;
}

QList<HistoryMember> members()
{
    // The eight entries below come first in all(), ahead of the five from stockDocumentMembers(),
    // and keep the order in which they are written. Moving a block changes the order in which a
    // caller of all() meets the entries.
    QList<HistoryMember> all;
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_inquire");
        m.rightsCode = QStringLiteral("I1");
        m.caption = m.searchGroup = QStringLiteral("询价单查询");
        m.table = QStringLiteral("inquiretable2");
        m.filters = {{QStringLiteral("询价单号： "), QStringLiteral("inquireid")},
                     {QStringLiteral("供应商： "), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("询价人： "), QStringLiteral("inquireman"), P::Staff},
                     {QStringLiteral("型号： "), QStringLiteral("model")},
                     {QStringLiteral("品牌： "), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("询价日期： ");
        m.dateColumn = QStringLiteral("inquiretime");
        m.searchButton = QStringLiteral("查询");
        // Set for inquiries alone. The entry has no amount column and no money column, so quantity
        // is the figure this concerns.
        m.quantityTwoDecimals = true;
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("询价数量"), QStringLiteral("quantity")},
                     {QStringLiteral("询价人"), QStringLiteral("inquireman")},
                     {QStringLiteral("询价日期"), QStringLiteral("inquiretime")},
                     {QStringLiteral("供   应   商"), QStringLiteral("supplier")},
                     {QStringLiteral("询价单号"), QStringLiteral("inquireid")}};
        m.detailGroup = QStringLiteral("详细信息");
        // pack is the one name the details add to the list's seven, so selectedColumns() returns
        // eight, with pack last.
        m.details = {{QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("型号包装："), QStringLiteral("pack")},
                     {QStringLiteral("询价数量："), QStringLiteral("quantity")},
                     {QStringLiteral("询价时间："), QStringLiteral("inquiretime")},
                     {QStringLiteral("供  应  商："), QStringLiteral("supplier")},
                     {QStringLiteral("询价单号："), QStringLiteral("inquireid")}};
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_order");
        m.rightsCode = QStringLiteral("I2");
        m.caption = m.searchGroup = QStringLiteral("订货单查询");
        m.table = QStringLiteral("ordertable2");
        m.filters = {{QStringLiteral("订货单号："), QStringLiteral("orderid")},
                     {QStringLiteral("供应商："), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("订货人："), QStringLiteral("orderman"), P::Staff},
                     {QStringLiteral("型号：  "), QStringLiteral("model")},
                     {QStringLiteral("品牌：  "), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("订货日期：");
        m.dateColumn = QStringLiteral("ordertime");
        m.searchButton = QStringLiteral("查询");
        m.amountColumn = QStringLiteral("total");
        // The unit price is called unitprice in this table, while quotes, contracts and purchases
        // use price. Check the name when copying a column from another entry: a wrong one still
        // compiles and shows up only when the query runs.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("订货数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("订货单价"), QStringLiteral("unitprice")),
                     {QStringLiteral("订货日期"), QStringLiteral("ordertime")},
                     money(QStringLiteral("订货总额"), QStringLiteral("total")),
                     {QStringLiteral("供 应 商"), QStringLiteral("supplier")},
                     {QStringLiteral("订货人"), QStringLiteral("orderman")},
                     {QStringLiteral("订货单号"), QStringLiteral("orderid")}};
        m.detailGroup = QStringLiteral("当前记录的详细信息");
        m.details = {{QStringLiteral("型号规格："), QStringLiteral("model")},
                     {QStringLiteral("品          牌："), QStringLiteral("company")},
                     {QStringLiteral("订货单价："), QStringLiteral("unitprice")},
                     {QStringLiteral("订货数量："), QStringLiteral("quantity")},
                     {QStringLiteral("订货总额："), QStringLiteral("total")},
                     {QStringLiteral("供   应  商："), QStringLiteral("supplier")},
                     {QStringLiteral("订货单号："), QStringLiteral("orderid")}};
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_return");
        m.rightsCode = QStringLiteral("I4");
        m.caption = QStringLiteral("进货退货");
        m.searchGroup = QStringLiteral("进货退货单查询");
        m.table = QStringLiteral("returntable2");
        m.filters = {{QStringLiteral("退货单号："), QStringLiteral("returnid")},
                     {QStringLiteral("供应商："), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("退货人："), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("退货时间：");
        m.dateColumn = QStringLiteral("returntime");
        m.searchButton = QStringLiteral("查询");
        m.amountColumn = QStringLiteral("total");
        // The seven details all repeat names from this list, so removing a detail changes nothing
        // in selectedColumns(). The reverse doesn't hold: taking price out of the list keeps it
        // selected through the details, while taskman and returntime would be gone, since only the
        // list has them.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("进货价"), QStringLiteral("price")),
                     {QStringLiteral("进货数量"), QStringLiteral("quantity")},
                     money(QStringLiteral("进货总额"), QStringLiteral("total")),
                     {QStringLiteral("供 应 商 "), QStringLiteral("supplier")},
                     {QStringLiteral("退货人"), QStringLiteral("taskman")},
                     {QStringLiteral("退货单号"), QStringLiteral("returnid")},
                     {QStringLiteral("退货时间"), QStringLiteral("returntime")}};
        m.detailGroup = QStringLiteral("当前记录详细信息");
        m.details = {{QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("退货单价："), QStringLiteral("price")},
                     {QStringLiteral("退货数量："), QStringLiteral("quantity")},
                     {QStringLiteral("退货总额："), QStringLiteral("total")},
                     {QStringLiteral("供  应   商："), QStringLiteral("supplier")},
                     {QStringLiteral("退货单号："), QStringLiteral("returnid")}};
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_stock");
        m.rightsCode = QStringLiteral("J3");
        m.caption = QStringLiteral("进货入库");
        m.searchGroup = QStringLiteral("进货入库单查询");
        // Purchases sit in stocksupplier and sales in sellclient, and both tables call the number
        // srid and the date srtime. That makes the two blocks easy to mix up; table, party column
        // and picker must change together when one is copied.
        m.table = QStringLiteral("stocksupplier");
        m.filters = {{QStringLiteral("进货单号："), QStringLiteral("srid")},
                     {QStringLiteral("供应商：  "), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("进货人：  "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号：  "), QStringLiteral("model")},
                     {QStringLiteral("品牌：  "), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("进货日期：");
        m.dateColumn = QStringLiteral("srtime");
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        m.amountColumn = QStringLiteral("total");
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("进货成本价"), QStringLiteral("price")),
                     {QStringLiteral("进货数量"), QStringLiteral("quantity")},
                     {QStringLiteral("总金额"), QStringLiteral("total")},
                     {QStringLiteral("库房名称"), QStringLiteral("depot")},
                     {QStringLiteral("供 应 商"), QStringLiteral("supplier")},
                     {QStringLiteral("进货人"), QStringLiteral("taskman")},
                     {QStringLiteral("进货单号"), QStringLiteral("srid")},
                     {QStringLiteral("进货时间"), QStringLiteral("srtime")}};
        m.detailGroup = QStringLiteral("当前记录详细信息");
        m.details = {{QStringLiteral("型号规格："), QStringLiteral("model")},
                     {QStringLiteral("品        牌："), QStringLiteral("company")},
                     {QStringLiteral("进货单价："), QStringLiteral("price")},
                     {QStringLiteral("进货数量："), QStringLiteral("quantity")},
                     {QStringLiteral("进货总额："), QStringLiteral("total")},
                     {QStringLiteral("供  应   商："), QStringLiteral("supplier")},
                     {QStringLiteral("进货单号："), QStringLiteral("srid")}};
        m.redNegative = true;
        // Set only here and for sales. An amount column and redNegative don't imply it: the
        // transfers have both and leave it unset.
        m.modelFooter = true;
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_quote");
        m.rightsCode = QStringLiteral("H1");
        m.caption = m.searchGroup = QStringLiteral("报价单查询");
        m.table = QStringLiteral("quotetable2");
        m.filters = {{QStringLiteral("报价单号："), QStringLiteral("quoteid")},
                     {QStringLiteral("客户名："), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("报价人："), QStringLiteral("quoteman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("报价时间：");
        // quotetime is neither in the list nor in the details, so selectedColumns() leaves it out
        // and the date serves the search alone. Contracts treat ontime the same way. Code that
        // works on the selected columns cannot count on the date being there.
        m.dateColumn = QStringLiteral("quotetime");
        m.searchButton = QStringLiteral("查询");
        m.amountColumn = QStringLiteral("total");
        // Only the second text of each pair has to match the database; the spacing in titles such
        // as 单 价 is for display and can change freely.
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     money(QStringLiteral("单 价"), QStringLiteral("price")),
                     {QStringLiteral("数 量"), QStringLiteral("quantity")},
                     money(QStringLiteral("总 额"), QStringLiteral("total")),
                     {QStringLiteral("客 户"), QStringLiteral("client")},
                     {QStringLiteral("报价人"), QStringLiteral("quoteman")},
                     {QStringLiteral("报价单号"), QStringLiteral("quoteid")}};
        m.detailGroup = QStringLiteral("当前记录详细信息");
        m.details = {{QStringLiteral("报价单号："), QStringLiteral("quoteid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("报价单价："), QStringLiteral("price")},
                     {QStringLiteral("报价数量："), QStringLiteral("quantity")},
                     {QStringLiteral("报价总额："), QStringLiteral("total")},
                     {QStringLiteral("报价客户："), QStringLiteral("client")}};
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_contract");
        // A single letter without a digit, unlike the codes of the other entries, so code that
        // takes a rights code apart has to allow for a missing digit.
        m.rightsCode = QStringLiteral("J");
        m.caption = QStringLiteral("合同历史查询");
        m.searchGroup = QStringLiteral("合同单查询");
        m.table = QStringLiteral("contract2");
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
        // The details hold the same seven columns as the list in another order. The list's order
        // decides selectedColumns(), since the details are walked second and find each name
        // already taken.
        m.details = {{QStringLiteral("合同单号："), QStringLiteral("contractid")},
                     {QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("单         价："), QStringLiteral("price")},
                     {QStringLiteral("数         量："), QStringLiteral("quantity")},
                     {QStringLiteral("总         额："), QStringLiteral("total")},
                     {QStringLiteral("客户名称："), QStringLiteral("client")}};
        all << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_sell");
        m.rightsCode = QStringLiteral("J3");
        m.caption = m.searchGroup = QStringLiteral("销售单查询");
        m.table = QStringLiteral("sellclient");
        m.filters = {{QStringLiteral("销售单号："), QStringLiteral("srid")},
                     {QStringLiteral("客户名："), QStringLiteral("client"), P::Customer},
                     {QStringLiteral("销售员："), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号："), QStringLiteral("model")},
                     {QStringLiteral("品牌："), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("销售时间：");
        m.dateColumn = QStringLiteral("srtime");
        m.positiveOnly = false;
        m.searchButton = QStringLiteral("确定");
        m.amountColumn = QStringLiteral("total");
        // Two unit prices are listed, with tax from yesprice and without tax from noprice, but the
        // details show only yesprice. noprice is therefore selected because of this list alone and
        // vanishes from the selected names if its column is removed here.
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
        m.drillDown = true;
        all << m;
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
        m.amountColumn = QStringLiteral("sumtotal");
        // The last column is the number of the sale, sellid, not the number of the return that the
        // first filter searches. returnsellid comes in through the details, so both are selected
        // and must not be taken for each other.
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
        all << m;
    }
    all << stockDocumentMembers();
    return all;
}

} // namespace

// Walks the list's columns, then the details, and keeps the first occurrence of each name: columns
// a, b and details b, c give a, b, c. The result is built anew on each call and is empty when
// neither list names a column. Filter, date and amount columns aren't added for their own sake, so
// a column that is only searched or summed doesn't appear.
QStringList HistoryMember::selectedColumns() const
{
    QStringList names;
    for (const QList<HistoryColumn> *list : {&columns, &details}) {
        for (const HistoryColumn &c : *list) {
            // A label may stand without a column; its empty name is dropped, since joined into a
            // SELECT it would leave nothing between two commas. contains() searches the names so
            // far one by one, which is cheap for the ten at most that an entry has.
            if (!c.column.isEmpty() && !names.contains(c.column))
                names << c.column;
        }
    }
    return names;
}

namespace historymembers {

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference. Since C++11 that first build runs once even if several threads arrive together. Being
// const, the list never moves its elements, which the pointers from byName() depend on.
const QList<HistoryMember> &all()
{
    static const QList<HistoryMember> list = members();
    return list;
}

// Looks up an entry by its exact name and returns null when none matches, so the result needs a
// check before use: Tindex_sell finds the sales entry, while tindex_sell or an empty name finds
// none. The pointer belongs to the list and must not be deleted.
const HistoryMember *byName(const QString &name)
{
    // all() returns a reference to the static list, so m is an element of it and its address
    // outlives the loop. If all() returned the list by value, the loop would walk a temporary and
    // the returned pointer would dangle.
    for (const HistoryMember &m : all()) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

} // namespace historymembers
