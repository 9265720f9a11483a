/*
 * Builds and runs the SQL for unsettled lines, taking table and column names from the
 * SettlementSide so that one code serves receivables and payables. listing() only describes the
 * grouped statement; documents() runs it whole, while a caller may page it and convert each row
 * with documentOf(). ofDocument() applies the same open condition and quantity filter without
 * grouping, so it draws on the same set of lines. The database and the side are kept by reference
 * and must outlive the object.
 */
#include "OpenLines.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlRecord>

OpenLines::OpenLines(Database &db, const SettlementSide &side)
    : m_db(db)
    , m_side(side)
{
}

PagedStatement OpenLines::listing() const
{
    const SettlementSide &s = m_side;
    const QString shown = s.party == PartyKind::Customer ? QStringList{s.docColumn, s.partyColumn, s.dateColumn}.join(u',')
                                                          : QStringList{s.docColumn, s.dateColumn, s.partyColumn}.join(u',');
    PagedStatement l;
    l.select = QStringLiteral("SELECT %1, SUM(quantity) AS quantity, SUM(total) AS total, "
                              "SUM(alreadytotal) AS alreadytotal FROM %2")
                   .arg(shown, s.lineTable);
    // Postings always give a line its date and number; the list seeks along both.
    l.conditions << s.openCondition << QStringLiteral("quantity > 0") << s.dateColumn + QStringLiteral(" IS NOT NULL")
                 << s.docColumn + QStringLiteral(" IS NOT NULL");
    // Grouping by all three fields means that a document whose lines carry two dates would appear
    // as two rows with separate sums, while ofDocument() would return the lines of both.
    l.groupBy = l.order = {s.dateColumn, s.docColumn, s.partyColumn};
    // The seek covers date and number, the first two order fields, and the IS NOT NULL conditions
    // above keep nulls out of its comparisons. The party has no such condition and stays outside
    // the seek.
    l.seekColumns = 2;
    return l;
}

OpenDocument OpenLines::documentOf(const QSqlRecord &row) const
{
    const SettlementSide &s = m_side;
    return {row.value(s.docColumn).toString().trimmed(), row.value(s.partyColumn).toString().trimmed(),
            row.value(s.dateColumn).toDate(), row.value(QStringLiteral("quantity")).toInt(),
            row.value(QStringLiteral("total")).toDouble(), row.value(QStringLiteral("alreadytotal")).toDouble()};
}

QList<OpenDocument> OpenLines::documents() const
{
    const PagedStatement statement = listing();
    QSqlQuery q = sql::exec(m_db, statement.text(), statement.boundValues());
    QList<OpenDocument> documents;
    while (q.next())
        documents.append(documentOf(q.record()));
    return documents;
}

QList<OpenLine> OpenLines::ofDocument(const QString &docNo) const
{
    const SettlementSide &s = m_side;
    const QString profit = s.hasProfit ? QStringLiteral(", selltotal") : QString();
    // Column and table names go into the text through arg(), since SQL cannot bind identifiers;
    // the document number is the one bound value. %5 is either empty or adds selltotal, so that
    // field may be read only when hasProfit is set.
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT %1, %2, %3, %4, total, alreadytotal, type, tax, quantity, taskman%5 "
                                           "FROM %6 WHERE %1 = ? AND %7 AND quantity > 0 ORDER BY %2")
                                .arg(s.docColumn, s.lineColumn, s.partyColumn, s.dateColumn, profit, s.lineTable,
                                     s.openCondition),
                            {docNo.trimmed()});
    QList<OpenLine> lines;
    while (q.next()) {
        OpenLine l;
        l.docNo = q.value(s.docColumn).toString().trimmed();
        l.lineNo = q.value(s.lineColumn).toInt();
        l.party = q.value(s.partyColumn).toString().trimmed();
        l.date = q.value(s.dateColumn).toDate();
        l.total = q.value(QStringLiteral("total")).toDouble();
        l.already = q.value(QStringLiteral("alreadytotal")).toDouble();
        l.type = q.value(QStringLiteral("type")).toString().trimmed();
        l.tax = q.value(QStringLiteral("tax")).toString().trimmed();
        l.quantity = q.value(QStringLiteral("quantity")).toInt();
        l.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        if (s.hasProfit)
            l.profit = q.value(QStringLiteral("selltotal")).toDouble();
        lines.append(l);
    }
    return lines;
}
