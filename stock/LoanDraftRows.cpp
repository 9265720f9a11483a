/*
 * Describes which columns of a loan draft are read and turns the records into typed rows.
 * draftTable() goes to DraftStore, and the records that come back go through rowsOf(). The two
 * depend on each other: a column that rowOf reads has to be in the list.
 */
#include "LoanDraftRows.h"

#include "Sql.h"
#include "StockDocumentTables.h"

#include <QVariant>

namespace loandraftrows {

const DraftTable &draftTable()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // the program ends.
    static const DraftTable table = [] {
        DraftTable t = stockdoc::loanTable().draft;
        // squantity is written by a save but not read back. The order is free for rowOf, which
        // reads by name.
        t.columns = QStringList{QStringLiteral("mno"),      QStringLiteral("loanid"),   QStringLiteral("client"),
                                QStringLiteral("taskman"),  QStringLiteral("loantime"), QStringLiteral("model"),
                                QStringLiteral("company"),  QStringLiteral("price"),    QStringLiteral("quantity"),
                                QStringLiteral("returntime"), QStringLiteral("remark"), QStringLiteral("stockid"),
                                QStringLiteral("depot"),    QStringLiteral("stid")};
        return t;
    }();
    return table;
}

namespace {

// A NULL column becomes an empty text or 0. The date is turned back into text because LoanHeader
// holds it as the window shows it.
Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    r.header.loanid = text("loanid");
    r.header.client = text("client");
    r.header.taskman = text("taskman");
    r.header.loantime = sql::dateText(q.value(QStringLiteral("loantime")).toDate());
    LoanLine &l = r.line;
    l.model = text("model");
    l.company = text("company");
    l.price = q.value(QStringLiteral("price")).toDouble();
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.returntime = text("returntime");
    l.remark = text("remark");
    l.stockid = text("stockid");
    l.depot = text("depot");
    l.stid = q.value(QStringLiteral("stid")).toInt();
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace loandraftrows
