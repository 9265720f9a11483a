/*
 * Names the columns of the stocktaking draft table and turns its database records into Row values,
 * header and line together.
 */
#include "InventoryDraftRows.h"

#include "Sql.h"
#include "StockDocumentTables.h"

#include <QVariant>

namespace inventoryrows {

const DraftTable &draftTable()
{
    static const DraftTable table = [] {
        // Works on a copy, so the shared table description is not changed; the static keeps the
        // finished one, built on the first call. The names must agree with those rowOf reads and
        // InventoryDraft::save writes.
        DraftTable t = stockdoc::inventoryTable().draft;
        for (const char *c : {"mno", "Inventoryid", "Inventime", "model", "company", "quantity", "depot", "class",
                              "pack", "unit", "remark1", "remark2", "remark3"})
            t.columns << QLatin1String(c);
        return t;
    }();
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    // A NULL becomes an empty text, and so does a column name the record lacks, so a misspelt name
    // shows up as blank data and not as an error.
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    r.header.Inventoryid = text("Inventoryid");
    r.header.Inventime = sql::dateText(q.value(QStringLiteral("Inventime")).toDate());
    r.header.remark1 = text("remark1");
    r.header.remark3 = text("remark3");
    InventoryLine &l = r.line;
    l.model = text("model");
    l.company = text("company");
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.depot = text("depot");
    l.bearingClass = text("class");
    l.pack = text("pack");
    l.unit = text("unit");
    l.remark2 = text("remark2");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace inventoryrows
