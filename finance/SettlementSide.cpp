/*
 * Holds the table and column names with which the shared settlement code serves receipts and
 * payments. Settlement puts several of them straight into its SQL text, so they must be plain
 * identifiers and never come from input.
 */
#include "SettlementSide.h"

const SettlementSide &SettlementSide::receivables()
{
    // Filled by position, so the values must keep the order of the struct's fields; many
    // neighbours are strings, and a swap would still compile. Being static, the object outlives a
    // Settlement, which holds only a reference to it.
    static const SettlementSide side{PartyKind::Customer,
                                     QStringLiteral("sellfinance"),
                                     QStringLiteral("sellno"),
                                     QStringLiteral("seid"),
                                     QStringLiteral("client"),
                                     QStringLiteral("selltime"),
                                     QStringLiteral("alreadytotal <> total AND total > alreadytotal"),
                                     false,
                                     true,
                                     QStringLiteral("sellpay"),
                                     QStringLiteral("sf_"),
                                     QStringLiteral("sellpayment"),
                                     QStringLiteral("sellpay"),
                                     QStringLiteral("gettype"),
                                     QStringLiteral("sellpaytime"),
                                     QStringLiteral("没有找到记录!该客户没有欠款! ")};
    return side;
}

const SettlementSide &SettlementSide::payables()
{
    // The two flags are the reverse of the receivables: settling a line also lowers owetotal, and
    // no profit goes into the journal. payno names both the counter table and the journal's number
    // column.
    static const SettlementSide side{PartyKind::Supplier,
                                     QStringLiteral("stockfinance"),
                                     QStringLiteral("stockno"),
                                     QStringLiteral("stid"),
                                     QStringLiteral("supplier"),
                                     QStringLiteral("stocktime"),
                                     QStringLiteral("total > alreadytotal"),
                                     true,
                                     false,
                                     QStringLiteral("payno"),
                                     QStringLiteral("pa_"),
                                     QStringLiteral("stockpayment"),
                                     QStringLiteral("payno"),
                                     QStringLiteral("paytype"),
                                     QStringLiteral("paytime"),
                                     QStringLiteral("没有找到相应的记录! ")};
    return side;
}
