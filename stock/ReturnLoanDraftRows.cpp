/*
 * Describes the columns of a stored loan-return draft and converts its records into header and
 * line structures. draftTable is what DraftStore is given for saving and finding, and rowsOf takes
 * the records it finds. A new draft column has to be added to both the list and rowOf to survive a
 * load.
 */
#include "ReturnLoanDraftRows.h"

#include "StockDocumentTables.h"

#include <QVariant>

namespace returnloandraftrows {

const DraftTable &draftTable()
{
    // Built on the first call and then kept, so the returned reference stays valid. The shared
    // description is copied before its columns are set and is itself unchanged.
    static const DraftTable table = [] {
        DraftTable t = stockdoc::returnLoanTable().draft;
        t.columns = QStringList{QStringLiteral("mno"),      QStringLiteral("returnloanid"), QStringLiteral("loanid"),
                                QStringLiteral("client"),   QStringLiteral("model"),        QStringLiteral("company"),
                                QStringLiteral("quantity"), QStringLiteral("remark"),       QStringLiteral("rltime"),
                                QStringLiteral("taskman"),  QStringLiteral("stockid"),      QStringLiteral("depot"),
                                QStringLiteral("stid"),     QStringLiteral("alquantity"),   QStringLiteral("loanmno")};
        return t;
    }();
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    // A null column reads as an empty text, and as 0 through whole.
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
    const auto whole = [&q](const char *column) { return q.value(QLatin1String(column)).toInt(); };
    Row r;
    r.mno = whole("mno");
    r.header.returnloanid = text("returnloanid");
    r.header.loanid = text("loanid");
    r.header.client = text("client");
    // lent has no column in the draft and is not set here; ReturnLoanDraft::load supplies it from
    // the posted loan.
    ReturnLoanLine &l = r.line;
    l.model = text("model");
    l.company = text("company");
    l.quantity = whole("quantity");
    l.remark = text("remark");
    l.rltime = text("rltime");
    l.taskman = text("taskman");
    l.stockid = text("stockid");
    l.depot = text("depot");
    l.stid = whole("stid");
    l.alquantity = whole("alquantity");
    l.loanmno = whole("loanmno");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace returnloandraftrows
