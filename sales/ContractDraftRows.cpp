/*
 * Turns flat records of the table contract into typed rows and holds the column list that loading,
 * filing and printing share. Header and terms are repeated on every record, so each Row carries a
 * full ContractHeader beside its own line. rowsOf hands rowOf to the helper rowsFrom, and rowOf
 * reads fields by column name, so the order of the list does not matter to it.
 */
#include "ContractDraftRows.h"

#include "Sql.h"

#include <QVariant>

namespace contractdraftrows {

const DraftTable &draftTable()
{
    // Built once, on the first call; later calls return the same object, so a reference to it
    // stays valid.
    static const DraftTable table = [] {
        QStringList columns{QStringLiteral("mno"),        QStringLiteral("contractid"), QStringLiteral("client"),
                            QStringLiteral("type"),       QStringLiteral("coin"),       QStringLiteral("address"),
                            QStringLiteral("postcode"),   QStringLiteral("bankname"),   QStringLiteral("banknumber"),
                            QStringLiteral("noth"),       QStringLiteral("telephone"),  QStringLiteral("fax"),
                            QStringLiteral("model"),      QStringLiteral("company"),    QStringLiteral("quantity"),
                            QStringLiteral("price"),      QStringLiteral("total"),      QStringLiteral("unit"),
                            QStringLiteral("endtime"),    QStringLiteral("ontime")};
        // Gives remark1 to remark10, the same names rowOf reads and contractColumns() creates.
        for (int i = 1; i <= 10; ++i)
            columns << QStringLiteral("remark%1").arg(i);
        // ContractFiling takes Dtotal out of its copy by name, so a renamed column must be changed
        // there too.
        columns << QStringLiteral("ConAddress") << QStringLiteral("Contime") << QStringLiteral("sequenceid")
                << QStringLiteral("corp") << QStringLiteral("corp2") << QStringLiteral("Dtotal");
        return DraftTable{QStringLiteral("contract"),   QStringLiteral("contractid"), QStringLiteral("mno"),
                          QStringLiteral("contractid"), QStringLiteral("contractid"), ContractDraft::prefix(),
                          columns};
    }();
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const QString &column) { return q.value(column).toString(); };
    // A NULL or unreadable date becomes an empty text, so the header never carries the text of an
    // invalid date.
    const auto date = [&q](const QString &column) {
        const QDate d = q.value(column).toDate();
        return d.isValid() ? sql::dateText(d) : QString();
    };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    ContractHeader &h = r.header;
    h.contractid = text(QStringLiteral("contractid")).trimmed();
    h.client = text(QStringLiteral("client")).trimmed();
    h.type = text(QStringLiteral("type")).trimmed();
    h.coin = text(QStringLiteral("coin")).trimmed();
    h.ontime = date(QStringLiteral("ontime"));
    h.address = text(QStringLiteral("address"));
    h.postcode = text(QStringLiteral("postcode"));
    h.bankname = text(QStringLiteral("bankname"));
    h.banknumber = text(QStringLiteral("banknumber"));
    h.noth = text(QStringLiteral("noth"));
    h.telephone = text(QStringLiteral("telephone"));
    h.fax = text(QStringLiteral("fax"));
    ContractTerms &t = h.terms;
    // ContractTerms starts with ten remarks, so the index stays in range: remarks[0] takes remark1
    // and remarks[9] takes remark10.
    for (int i = 0; i < 10; ++i)
        t.remarks[i] = text(QStringLiteral("remark%1").arg(i + 1));
    t.Contime = date(QStringLiteral("Contime"));
    t.ConAddress = text(QStringLiteral("ConAddress"));
    t.sequenceid = text(QStringLiteral("sequenceid"));
    t.corp = text(QStringLiteral("corp"));
    t.corp2 = text(QStringLiteral("corp2"));
    ContractLine &l = r.line;
    l.model = text(QStringLiteral("model")).trimmed();
    l.company = text(QStringLiteral("company")).trimmed();
    // NULL reads as 0 here, as it does for price and total.
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.price = q.value(QStringLiteral("price")).toDouble();
    // The stored total is taken as it is, not worked out again as ContractLine::fromCells does.
    l.total = q.value(QStringLiteral("total")).toDouble();
    l.unit = text(QStringLiteral("unit"));
    l.endtime = q.value(QStringLiteral("endtime")).toDate();
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace contractdraftrows
