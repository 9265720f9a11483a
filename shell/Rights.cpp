/*
 * Holds the table of rights codes and answers whether a rights string contains a code, by plain
 * substring search. A rights string is one preset letter followed by codes without separators,
 * such as BFF1H2. HasRight applies the test to the global CurrentRights, while grants takes
 * whatever string the caller passes. Neither shows anything: a caller that gets false calls
 * showRefusal itself.
 */
#include "Rights.h"

#include "LoginGlobals.h"
#include "MessageService.h"

namespace rights {

const QList<RightCode> &checklist()
{
    // Each code is one letter with at most one digit, which is what lets codes be joined without
    // separators: in FF1G the text F1 can only come from the code F1. A code G10 would break this,
    // because G1 would then be found inside it. The preset letters A, B, C and Z are not used as
    // codes here, so an opening letter grants none of these entries. Some labels occur twice, such
    // as 借出单 for H4 and I5, so only the code identifies an entry.
    static const QList<RightCode> codes = {
        {QStringLiteral("E"), QStringLiteral("系统设置")},
        {QStringLiteral("E1"), QStringLiteral("本单位信息设置")},
        {QStringLiteral("E2"), QStringLiteral("系统权限管理")},
        {QStringLiteral("E3"), QStringLiteral("开户银行")},
        {QStringLiteral("E4"), QStringLiteral("价格调整")},
        {QStringLiteral("E5"), QStringLiteral("库存安全设置")},
        {QStringLiteral("E6"), QStringLiteral("库存数量警报")},
        {QStringLiteral("F"), QStringLiteral("仓库管理")},
        {QStringLiteral("F1"), QStringLiteral("供应商管理")},
        {QStringLiteral("F2"), QStringLiteral("客户管理")},
        {QStringLiteral("G"), QStringLiteral("产品资料")},
        {QStringLiteral("G1"), QStringLiteral("行业分类")},
        {QStringLiteral("G2"), QStringLiteral("地区分类")},
        {QStringLiteral("G3"), QStringLiteral("产品分类")},
        {QStringLiteral("G4"), QStringLiteral("品牌管理")},
        {QStringLiteral("G5"), QStringLiteral("包装管理")},
        {QStringLiteral("G6"), QStringLiteral("库房管理")},
        {QStringLiteral("G7"), QStringLiteral("单位管理")},
        {QStringLiteral("G8"), QStringLiteral("币种类型")},
        {QStringLiteral("G9"), QStringLiteral("发票类型")},
        {QStringLiteral("H"), QStringLiteral("销售单据制作")},
        {QStringLiteral("H1"), QStringLiteral("报价单")},
        {QStringLiteral("H2"), QStringLiteral("销售单")},
        {QStringLiteral("H3"), QStringLiteral("销售退货")},
        {QStringLiteral("H4"), QStringLiteral("借出单")},
        {QStringLiteral("H5"), QStringLiteral("归还单")},
        {QStringLiteral("H6"), QStringLiteral("销售合同")},
        {QStringLiteral("H7"), QStringLiteral("调出库单")},
        {QStringLiteral("I"), QStringLiteral("进货单据制作")},
        {QStringLiteral("I1"), QStringLiteral("询价单")},
        {QStringLiteral("I2"), QStringLiteral("订货单")},
        {QStringLiteral("I3"), QStringLiteral("进货单")},
        {QStringLiteral("I4"), QStringLiteral("进货退货单")},
        {QStringLiteral("I5"), QStringLiteral("借出单")},
        {QStringLiteral("I6"), QStringLiteral("归还单")},
        {QStringLiteral("I7"), QStringLiteral("销售合同")},
        {QStringLiteral("I8"), QStringLiteral("调入库存单")},
        {QStringLiteral("J"), QStringLiteral("日常查询")},
        {QStringLiteral("J1"), QStringLiteral("总现货资源")},
        {QStringLiteral("J2"), QStringLiteral("本现货资源")},
        {QStringLiteral("J3"), QStringLiteral("销售历史记录")},
        {QStringLiteral("J4"), QStringLiteral("进货历史记录")},
        {QStringLiteral("J5"), QStringLiteral("常用型号对照表")},
        {QStringLiteral("K"), QStringLiteral("统计分析")},
        {QStringLiteral("M"), QStringLiteral("系统维护")},
        {QStringLiteral("M1"), QStringLiteral("数据备份")},
        {QStringLiteral("M2"), QStringLiteral("数据恢复")},
        {QStringLiteral("M3"), QStringLiteral("系统初始化")},
        {QStringLiteral("M5"), QStringLiteral("软件升级")},
        {QStringLiteral("N"), QStringLiteral("使用帮助")},
        {QStringLiteral("N1"), QStringLiteral("使用手册")},
        {QStringLiteral("N2"), QStringLiteral("关于我们")},
        {QStringLiteral("N3"), QStringLiteral("日志文件")},
        {QStringLiteral("N4"), QStringLiteral("修改用户密码")},
        {QStringLiteral("W"), QStringLiteral("销售与查看成本价特权")},
    };
    return codes;
}

QStringList allCodes()
{
    // Group letters and numbered codes alike, in checklist order.
    QStringList codes;
    for (const RightCode &r : checklist())
        codes << r.code;
    return codes;
}

void showRefusal(QWidget *parent)
{
    msgbox::info(parent, refusalTitle, refusalText);
}

bool grants(const QString &rightsString, const QString &code)
{
    return !code.isEmpty() && rightsString.contains(code);
}

} // namespace rights

bool HasRight(const QString &code)
{
    // Reads the global at each call, so a change of CurrentRights takes effect with the next test.
    return rights::grants(CurrentRights, code);
}
