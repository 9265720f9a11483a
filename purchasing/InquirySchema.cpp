/*
 * Defines the tables behind purchase inquiries and adds them to the schema catalogue. Small
 * helpers fix the text widths, two functions describe the draft and the filed lines, and
 * registerInquiryTables adds both together with the number table and the mark table.
 */
#include "InquirySchema.h"

#include "SchemaCatalogue.h"

namespace {

// Used for inquireid in the draft, filed and number tables alike, so a number that fits one of
// them fits the others.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
// Shared by drafts and filed lines, which keeps the supplier column equally wide in both.
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Inquiry drafts, header repeated on every line. Fixed positions: 3 model,
// 4 company, 5 quantity, 6 pack, 7 unit, 8 remark, 15 to 17 remark1 to
// remark3; the rest take the free places.
TableDef inquiretable()
{
    // Positions count from zero: inquireid is 0, so model is 3 and remark1 is 15. Inserting or
    // moving a column before those fixed places would shift them for code that reads by position.
    // The unique index rejects a second row with the same inquireid and id.
    return {QStringLiteral("inquiretable"),
            {docNo(QStringLiteral("inquireid")), partyName(QStringLiteral("supplier")),
             dateCol(QStringLiteral("inquiretime")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), shortText(QStringLiteral("pack")),
             textCol(QStringLiteral("unit"), 20), textCol(QStringLiteral("remark"), 200), intCol(QStringLiteral("id")),
             shortText(QStringLiteral("inquireman")), shortText(QStringLiteral("taskman")),
             shortText(QStringLiteral("telephone")), shortText(QStringLiteral("fax")),
             textCol(QStringLiteral("address"), 200), memoCol(QStringLiteral("remark1")), memoCol(QStringLiteral("remark2")),
             memoCol(QStringLiteral("remark3"))},
            {},
            {{QStringLiteral("ux_inquiretable_line"), {QStringLiteral("inquireid"), QStringLiteral("id")}, true}}};
}

// Filed inquiry lines, read by name by the history query.
TableDef inquiretable2()
{
    // Unlike the drafts, this table has no id and no remark1 to remark3. Its indexes are not
    // declared unique, and the one on inquireid must not be, since an inquiry with three lines
    // fills three rows with the same number.
    return {QStringLiteral("inquiretable2"),
            {docNo(QStringLiteral("inquireid")), partyName(QStringLiteral("supplier")),
             dateCol(QStringLiteral("inquiretime")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), shortText(QStringLiteral("pack")),
             textCol(QStringLiteral("unit"), 20), textCol(QStringLiteral("remark"), 200),
             shortText(QStringLiteral("inquireman")), shortText(QStringLiteral("taskman")),
             shortText(QStringLiteral("telephone")), shortText(QStringLiteral("fax")),
             textCol(QStringLiteral("address"), 200)},
            {},
            {{QStringLiteral("ix_inquiretable2_inquiretime"), {QStringLiteral("inquiretime")}},
             {QStringLiteral("ix_inquiretable2_inquireid"), {QStringLiteral("inquireid")}}}};
}

} // namespace

// The number table and its only column are both called inquireid. Its unique index makes a second
// insert of the same number fail, so one number cannot be recorded twice.
void registerInquiryTables(SchemaCatalogue &catalogue)
{
    catalogue.add(inquiretable());
    catalogue.add(inquiretable2());
    // Every inquiry number ever issued.
    catalogue.add({QStringLiteral("inquireid"),
                   {docNo(QStringLiteral("inquireid"))},
                   {},
                   {{QStringLiteral("ux_inquireid_inquireid"), {QStringLiteral("inquireid")}, true}}});
    catalogue.add({QStringLiteral("inquiremark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
