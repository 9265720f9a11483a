#pragma once

#include "PagedQueryModel.h"
#include "SettlementSide.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// A document with open lines, as the document picker lists it: the sums of
// its open lines.
struct OpenDocument {
    QString docNo;
    QString party;
    QDate date;
    int quantity = 0;
    double total = 0;
    double already = 0;
};

// One open receivable or payable line, addressed by its document and line
// number; total and already are the amounts as loaded, which a settlement
// requires to be unchanged.
struct OpenLine {
    QString docNo;
    int lineNo = 0;
    QString party;
    QDate date;
    double total = 0;
    double already = 0;
    QString type;
    QString tax;
    int quantity = 0;
    QString taskman;
    double profit = 0;

    double open() const { return total - already; }
};

// Reads the open lines of one side. Throws DbError.
class OpenLines
{
public:
    OpenLines(Database &db, const SettlementSide &side);

    // Every document with an open line, oldest first, then by number and
    // party: the document, party and date columns in the order the picker
    // shows them, then quantity, total and alreadytotal. The open lines'
    // partial index gives them in this order, so a page reads only its own
    // documents.
    PagedStatement listing() const;
    OpenDocument documentOf(const QSqlRecord &row) const;
    // Every row of listing().
    QList<OpenDocument> documents() const;
    // The open lines of one document in line order.
    QList<OpenLine> ofDocument(const QString &docNo) const;

private:
    Database &m_db;
    const SettlementSide &m_side;
};
