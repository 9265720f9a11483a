#include "LocalSellHistory.h"

#include <QStringList>

namespace {

// Nothing remembered is an empty model, which a bound null would not match.
QString notNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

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

PagedStatement LocalSellHistory::listing(const QString &model, const QString &company)
{
    PagedStatement s;
    QStringList names;
    for (const Column &c : columns())
        names << c.name;
    s.select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", "))
               + QStringLiteral(", sellid, seid, stockid, stid FROM selldetail");
    // Postings give every drawn lot its sale's date and number; a page seeks
    // along them through ix_selldetail_listorder.
    s.conditions << QStringLiteral("model = ?") << QStringLiteral("company = ?")
                 << QStringLiteral("selltime IS NOT NULL") << QStringLiteral("sellid IS NOT NULL");
    s.values << notNull(model) << notNull(company);
    // A sale line draws each lot once: the line and the lot make a row unique.
    s.order = listOrder();
    s.seekColumns = 4;
    return s;
}

QStringList LocalSellHistory::listOrder()
{
    return {QStringLiteral("model"),  QStringLiteral("company"), QStringLiteral("selltime"), QStringLiteral("sellid"),
            QStringLiteral("seid"),   QStringLiteral("stockid"), QStringLiteral("stid")};
}
