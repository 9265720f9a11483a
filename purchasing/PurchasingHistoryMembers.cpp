/*
 * Describes the purchasing ledger windows as data: each block fills one HistoryMember with its
 * table, filters, date column, grid columns and detail fields, and a loop then hands each member
 * to historywindows. No query runs here. The column names are plain strings that have to match the
 * table definitions in the schema files, so renaming a column means changing it in both places.
 * The blocks do not depend on each other, and their order in the list is the order of
 * registration.
 */
#include "PurchasingHistoryMembers.h"

#include "HistoryQueryWindow.h"

namespace {

using P = HistoryPicker;
using historyrows::money;

// The inquiry and return windows share this caption; orders and goods received spell their own
// with other spacing. It is set during static initialisation, so purchasingHistoryMembers() must
// not be called from another file's static initialiser, which could run first and find it still
// empty.
const QString kBrandDetail = historyrows::brandDetail();

} // namespace

// Builds a new list on every call, so a caller may change its copy without touching what was
// registered.
QList<HistoryMember> purchasingHistoryMembers()
{
    QList<HistoryMember> members;
    {
        // Every block declares its own m, which starts from the defaults of HistoryMember. A
        // setting made for one window, such as quantityTwoDecimals, therefore cannot leak into the
        // next, and whatever a block leaves out stays at its default.
        HistoryMember m;
        m.name = QStringLiteral("Tindex_inquire");
        // The codes do not run on without gaps: I1, I2 and I4 are followed by J3 for goods
        // received. A new window cannot get its code by counting on from the last one.
        m.rightsCode = QStringLiteral("I1");
        // One text serves as both window caption and search group title here; the return and
        // goods-received windows set the two separately because theirs differ.
        m.caption = m.searchGroup = QStringLiteral("询价单查询");
        m.table = QStringLiteral("inquiretable2");
        // Each filter pairs a caption with the column it searches. The optional third value names
        // a picker for suppliers, staff or brands; the number and model filters leave it at the
        // default.
        m.filters = {{QStringLiteral("询价单号： "), QStringLiteral("inquireid")},
                     {QStringLiteral("供应商： "), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("询价人： "), QStringLiteral("inquireman"), P::Staff},
                     {QStringLiteral("型号： "), QStringLiteral("model")},
                     {QStringLiteral("品牌： "), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("询价日期： ");
        m.dateColumn = QStringLiteral("inquiretime");
        m.searchButton = QStringLiteral("查询");
        // Set for inquiries alone. This window also names no amountColumn, since neither its grid
        // nor its details have a price or a total.
        m.quantityTwoDecimals = true;
        m.columns = {{QStringLiteral("型号规格"), QStringLiteral("model")},
                     {QStringLiteral("品牌"), QStringLiteral("company")},
                     {QStringLiteral("询价数量"), QStringLiteral("quantity")},
                     {QStringLiteral("询价人"), QStringLiteral("inquireman")},
                     {QStringLiteral("询价日期"), QStringLiteral("inquiretime")},
                     {QStringLiteral("供   应   商"), QStringLiteral("supplier")},
                     {QStringLiteral("询价单号"), QStringLiteral("inquireid")}};
        m.detailGroup = QStringLiteral("详细信息");
        // The details are not a subset of the grid: pack appears only here, while inquireman
        // appears only in the grid. Removing a grid column therefore does not mean that the
        // details can do without it, or the other way round.
        m.details = {{QStringLiteral("型号规格："), QStringLiteral("model")},
                     {kBrandDetail, QStringLiteral("company")},
                     {QStringLiteral("型号包装："), QStringLiteral("pack")},
                     {QStringLiteral("询价数量："), QStringLiteral("quantity")},
                     {QStringLiteral("询价时间："), QStringLiteral("inquiretime")},
                     {QStringLiteral("供  应  商："), QStringLiteral("supplier")},
                     {QStringLiteral("询价单号："), QStringLiteral("inquireid")}};
        members << m;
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
        // Plain pairs show the column as it is, while money() marks the price and the amount. The
        // order ledger calls its price unitprice, where the return and journal tables call it
        // price, so these entries cannot be copied between blocks unchanged.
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
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_return");
        m.rightsCode = QStringLiteral("I4");
        m.caption = QStringLiteral("进货退货");
        m.searchGroup = QStringLiteral("进货退货单查询");
        // This is the table of posted returns, not the draft table returntable, so a return that
        // is saved but not yet posted does not show up in this window.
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
        members << m;
    }
    {
        HistoryMember m;
        m.name = QStringLiteral("Tindex_stock");
        m.rightsCode = QStringLiteral("J3");
        m.caption = QStringLiteral("进货入库");
        m.searchGroup = QStringLiteral("进货入库单查询");
        // The purchase journal holds receipts and, as negative rows, posted returns. A posted
        // return can thus be found both here and in the return window, and the number and date
        // columns are srid and srtime instead of returnid and returntime.
        m.table = QStringLiteral("stocksupplier");
        m.filters = {{QStringLiteral("进货单号："), QStringLiteral("srid")},
                     {QStringLiteral("供应商：  "), QStringLiteral("supplier"), P::Supplier},
                     {QStringLiteral("进货人：  "), QStringLiteral("taskman"), P::Staff},
                     {QStringLiteral("型号：  "), QStringLiteral("model")},
                     {QStringLiteral("品牌：  "), QStringLiteral("company"), P::Brand}};
        m.dateCaption = QStringLiteral("进货日期：");
        m.dateColumn = QStringLiteral("srtime");
        // Needed because returns are negative rows in this journal: with a receipt of 10 and a
        // return of 3, a list limited to positive rows would show the 10 and hide the -3.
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
        // Goes together with positiveOnly being off above: the negative rows it marks are in the
        // list only because of that setting.
        m.redNegative = true;
        m.modelFooter = true;
        members << m;
    }
    return members;
}

// The list is a temporary that lives until the loop ends, so the reference to a member is not
// valid after that.
void registerPurchasingHistoryMembers()
{
    for (const HistoryMember &member : purchasingHistoryMembers())
        historywindows::registerMember(member);
}
