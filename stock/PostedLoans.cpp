/*
 * Reads posted loans from loantable2 for choosing a loan to return and for filling in the return's
 * lines. listing describes the picker's statement without running it, openLoans executes that same
 * description, and summaryOf converts a row for either use. openLines then gives the lines still
 * out for one loan, while lineStates reports on its lines whether open or not. Nothing here writes
 * to the database.
 */
#include "PostedLoans.h"

#include "Database.h"
#include "Sql.h"

#include <QMap>
#include <QSqlRecord>

PostedLoans::PostedLoans(Database &db)
    : m_db(db)
{
}

PagedStatement PostedLoans::listing(const QString &text) const
{
    PagedStatement s;
    // The conditions filter lines before the sum. With no search text, a loan with one line lent 5
    // and returned 5 and another lent 3 and returned 1 is listed with 3.
    s.select = QStringLiteral("SELECT loanid, client, SUM(quantity) AS squantity FROM loantable2");
    // A line without a number cannot be returned; the list seeks along the
    // number through ix_loantable2_open.
    s.conditions << QStringLiteral("quantity > alquantity") << QStringLiteral("loanid IS NOT NULL");
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        QStringList matches;
        for (const char *column : {"model", "company", "loanid"}) {
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            s.values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        // The brackets keep the OR terms together. Without them a match on company or loanid would
        // bypass the open-line condition.
        s.conditions << QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    s.groupBy = s.order = {QStringLiteral("loanid"), QStringLiteral("client")};
    s.seekColumns = 1;
    return s;
}

// Fields are read by name, so the alias squantity in listing has to stay in step with this.
OpenLoanSummary PostedLoans::summaryOf(const QSqlRecord &row)
{
    return {row.value(QStringLiteral("loanid")).toString().trimmed(), row.value(QStringLiteral("client")).toString().trimmed(),
            row.value(QStringLiteral("squantity")).toLongLong()};
}

QList<OpenLoanSummary> PostedLoans::openLoans(const QString &text)
{
    const PagedStatement statement = listing(text);
    QSqlQuery q = sql::exec(m_db, statement.text(), statement.boundValues());
    QList<OpenLoanSummary> loans;
    while (q.next())
        loans << summaryOf(q.record());
    return loans;
}

QList<ReturnLoanLine> PostedLoans::openLines(const QString &loanid, const QDate &day, const QString &taskman)
{
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT mno, model, company, quantity, alquantity, stockid, depot, stid "
                                           "FROM loantable2 WHERE loanid = ? AND quantity > alquantity ORDER BY mno"),
                            {loanid.trimmed()});
    QList<ReturnLoanLine> lines;
    while (q.next()) {
        ReturnLoanLine l;
        l.model = q.value(QStringLiteral("model")).toString().trimmed();
        l.company = q.value(QStringLiteral("company")).toString().trimmed();
        l.lent = q.value(QStringLiteral("quantity")).toInt();
        l.quantity = l.lent;
        l.alquantity = q.value(QStringLiteral("alquantity")).toInt();
        l.rltime = sql::dateText(day);
        l.taskman = taskman;
        l.stockid = q.value(QStringLiteral("stockid")).toString().trimmed();
        l.depot = q.value(QStringLiteral("depot")).toString().trimmed();
        l.stid = q.value(QStringLiteral("stid")).toInt();
        // The ledger's mno becomes loanmno, the key under which lineStates later finds the same
        // line.
        l.loanmno = q.value(QStringLiteral("mno")).toInt();
        lines << l;
    }
    return lines;
}

// Closed lines are included, unlike in openLines, because a saved return draft may name a line
// that has been fully returned since.
QMap<int, PostedLoans::LineState> PostedLoans::lineStates(const QString &loanid)
{
    QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT mno, quantity, alquantity FROM loantable2 WHERE loanid = ?"),
                            {loanid.trimmed()});
    QMap<int, LineState> states;
    // loanid and mno are unique together in the table, so one loan's lines do not overwrite one
    // another in the map.
    while (q.next())
        states.insert(q.value(QStringLiteral("mno")).toInt(),
                      {q.value(QStringLiteral("quantity")).toInt(), q.value(QStringLiteral("alquantity")).toInt()});
    return states;
}
