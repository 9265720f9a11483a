#include "QuoteSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// The header and line columns of drafts and ledger alike. The draft picker's
// positions 0 to 15 are fixed; the remarks follow.
QList<ColumnDef> quoteColumns()
{
    return {docNo(QStringLiteral("quoteid")),       partyName(QStringLiteral("client")),
            textCol(QStringLiteral("address"), 200), shortText(QStringLiteral("telephone")),
            shortText(QStringLiteral("fax")),        shortText(QStringLiteral("taskman")),
            dateCol(QStringLiteral("quotetime")),    shortText(QStringLiteral("quoteman")),
            shortText(QStringLiteral("model")),      shortText(QStringLiteral("company")),
            textCol(QStringLiteral("unit"), 20),     intCol(QStringLiteral("quantity")),
            moneyCol(QStringLiteral("price")),       moneyCol(QStringLiteral("total")),
            shortText(QStringLiteral("pack")),       textCol(QStringLiteral("remark"), 100),
            memoCol(QStringLiteral("remark1")),      memoCol(QStringLiteral("remark2")),
            memoCol(QStringLiteral("remark3"))};
}

} // namespace

void registerQuoteTables(SchemaCatalogue &catalogue)
{
    QList<ColumnDef> draft = quoteColumns();
    draft << intCol(QStringLiteral("mno"));
    // Saved, loaded, filed and deleted by number; two saves at once cannot
    // leave a line twice.
    catalogue.add({QStringLiteral("quotetable"),
                   draft,
                   {},
                   {{QStringLiteral("ux_quotetable_line"), {QStringLiteral("quoteid"), QStringLiteral("mno")}, true}}});
    // Filed lines carry no line number; the history reads them by date and customer.
    catalogue.add({QStringLiteral("quotetable2"),
                   quoteColumns(),
                   {},
                   {{QStringLiteral("ix_quotetable2_quoteid"), {QStringLiteral("quoteid")}},
                    {QStringLiteral("ix_quotetable2_quotetime"), {QStringLiteral("quotetime")}},
                    {QStringLiteral("ix_quotetable2_client"), {QStringLiteral("client")}}}});
    // Every quotation number ever issued.
    catalogue.add({QStringLiteral("quoteid"),
                   {docNo(QStringLiteral("quoteid"))},
                   {},
                   {{QStringLiteral("ux_quoteid_quoteid"), {QStringLiteral("quoteid")}, true}}});
    catalogue.add({QStringLiteral("quote_mark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
