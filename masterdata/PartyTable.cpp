/*
 * Describes each party kind once and gives rows access to their cells by column name. PartyRow
 * stores only a kind and twenty texts; a name is turned into a position through the description
 * partyTable() returns for that kind. The same name can therefore land at different positions, as
 * "name" does at 3 for customers and 4 for suppliers.
 */
#include "PartyTable.h"

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *n : list)
        result << QString::fromUtf8(n);
    return result;
}

// Columns and captions are matched by position. The order is relied on elsewhere too: refno at 0
// is the key that paging reads from cell 0, and printColumns() takes positions 1 to 17, so the id
// and the balance must stay at 18 and 19.
PartyTable customerTable()
{
    return {PartyKind::Customer,
            QStringLiteral("clienttable2"),
            QStringLiteral("clienttable"),
            QStringLiteral("clientmark"),
            QStringLiteral("clientid"),
            QStringLiteral("cl_"),
            names({"refno", "calling", "address", "name", "addressing", "telephone", "noth", "bankname", "banknumber",
                   "postcode", "department", "taskman", "fax", "email", "code", "remark", "cash", "honortotal",
                   "clientid", "ArrearCash"}),
            names({"参考名称", "行业分类", "地区分类", "单位名称", "联系地址", "联系电话", "税号", "开户银行", "银行帐号",
                   "邮编", "联系部门", "联系人", "传真", "电子信箱", "查询代码", "客 户 备 注 信 息", "信用天数", "信用额",
                   "客户ID", "客户欠款"}),
            {{QStringLiteral("selltable2"), QStringLiteral("client")},
             {QStringLiteral("selldetail"), QStringLiteral("client")},
             {QStringLiteral("sellclient"), QStringLiteral("client")},
             {QStringLiteral("sellfinance"), QStringLiteral("client")}}};
}

PartyTable supplierTable()
{
    return {PartyKind::Supplier,
            QStringLiteral("suppliertable2"),
            QStringLiteral("suppliertable"),
            QStringLiteral("suppliermark"),
            QStringLiteral("suppid"),
            QStringLiteral("su_"),
            names({"refno", "calling", "addressing", "taskman", "name", "address", "telephone", "noth", "bankname",
                   "banknumber", "postcode", "department", "fax", "email", "code", "remark", "cash", "honortotal",
                   "suppid", "ArrearCash"}),
            names({"参考名称", "行业分类", "地区分类", "任务人", "供应商名称", "地址", "电话", "税号", "开户银行", "帐号",
                   "邮编", "联系部门", "传真", "邮件", "查询代码", "备注", "现金", "信用额", "供应商ID", "供应商欠款"}),
            {{QStringLiteral("stocksupplier"), QStringLiteral("supplier")},
             {QStringLiteral("stocktable2"), QStringLiteral("supplier")},
             {QStringLiteral("storagedetail"), QStringLiteral("supplier")},
             {QStringLiteral("stockfinance"), QStringLiteral("supplier")}}};
}

} // namespace

// Case matters: "arrearcash" is not found and gives -1.
int PartyTable::position(const QString &column) const
{
    return int(columns.indexOf(column));
}

QString PartyTable::regionColumn() const
{
    return kind == PartyKind::Customer ? QStringLiteral("address") : QStringLiteral("addressing");
}

QString PartyTable::streetColumn() const
{
    return kind == PartyKind::Customer ? QStringLiteral("addressing") : QStringLiteral("address");
}

// Both descriptions are built on the first call and live until the program ends, so callers may
// keep the reference.
const PartyTable &partyTable(PartyKind kind)
{
    static const PartyTable customers = customerTable();
    static const PartyTable suppliers = supplierTable();
    return kind == PartyKind::Customer ? customers : suppliers;
}

PartyRow::PartyRow(PartyKind kind)
    : m_kind(kind)
    , m_cells(party::kColumnCount)
{
}

QString PartyRow::value(const QString &column) const
{
    // For an unknown column the position is -1, and QStringList::value() answers an index out of
    // range with an empty string.
    return m_cells.value(table().position(column));
}

void PartyRow::setValue(const QString &column, const QString &text)
{
    // Needs a column the table has; the -1 of an unknown one fails the assertion in setCell().
    setCell(table().position(column), text);
}

void PartyRow::setCell(int position, const QString &text)
{
    Q_ASSERT(position >= 0 && position < party::kColumnCount);
    m_cells[position] = text;
}
