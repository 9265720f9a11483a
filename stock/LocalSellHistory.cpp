/*
 * Builds the query for the past sales of one model and company, and keeps one remembered pair of
 * the two in variables shared by the whole process. The two halves are not connected here: listing
 * uses its arguments, so a caller wanting the remembered pair has to pass it in.
 */
#include "LocalSellHistory.h"

#include <QStringList>

namespace {

// Both stay null until the first remember, and a later call replaces the pair.
QString g_model;
QString g_company;

// Nothing remembered is an empty model, which a bound null would not match.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

void LocalSellHistory::remember(const QString &model, const QString &company)
{
    g_model = model;
    g_company = company;
}

QString LocalSellHistory::rememberedModel()
{
    return g_model;
}

QString LocalSellHistory::rememberedCompany()
{
    return g_company;
}

const QList<LocalSellHistory::Column> &LocalSellHistory::columns()
{
    static const QList<Column> c{
        {QStringLiteral("model"), QStringLiteral("销 售 型 号")},
        {QStringLiteral("company"), QStringLiteral("销 售 品 牌")},
        {QStringLiteral("quantity"), QStringLiteral("销 售 数 量")},
        {QStringLiteral("noprice"), QStringLiteral("不 含 税 价"), true},
        {QStringLiteral("yesprice"), QStringLiteral("含 税 价"), true},
        {QStringLiteral("total"), QStringLiteral("总 金 额"), true},
        {QStringLiteral("selltime"), QStringLiteral("销 售 时 间")},
        {QStringLiteral("client"), QStringLiteral("销 售 客 户")},
    };
    return c;
}

LocalSellHistory::Listing LocalSellHistory::listing(const QString &model, const QString &company)
{
    QStringList names;
    // The select list follows columns(), so result positions 0 to 7 match its entries. The keys
    // come after them, with sellid at 8 and stid at 11.
    for (const Column &c : columns())
        names << c.name;
    // A sale line draws each lot once: the line and the lot make a row unique.
    return {QStringLiteral("SELECT ") + names.join(QStringLiteral(", "))
                + QStringLiteral(", sellid, seid, stockid, stid FROM selldetail WHERE model = ? AND company = ? "
                                 "ORDER BY selltime, sellid, seid, stockid, stid"),
            {notNull(model), notNull(company)}};
}
