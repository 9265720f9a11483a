/*
 * Builds a list of SQL queries, each selecting the rows that break one rule of the stock, sales,
 * purchase and finance tables, then runs them in turn and makes a line of text of every row found.
 * The rules are plain data: the functions that return Invariant lists only put together names and
 * SELECT text, and the database is first touched in consistencyViolations, through rowTexts. Rules
 * on fixed tables are written out, while those on counters, drafts and ledgers are composed from
 * the names in each NumberedRecord. A query must return nothing when its rule holds, for any row
 * counts as a violation.
 */
#include "ConsistencyCheck.h"

#include "TestDatabase.h"

namespace testdb {
namespace {

// One invariant: the rows that break it.
struct Invariant {
    // Leads each output line of this rule, so it has to make sense in front of the bare cell
    // values.
    QString what;
    // A complete SELECT, run without bound values, so it must hold no placeholders. Its column
    // list decides which cells the reader of a violation gets to see.
    QString offendingRows;
};

// Money is kept as floating point; anything under half a cent is the same
// amount.
const QString kMoneyDiffers = QStringLiteral(" >= 0.005");

// Compares storage with its lots for each model, company and depot, then the lots with the loan
// lines, then the loan lines with their returns. For example, lots of 6 on hand with 1 lent and 3
// on hand with none lent make held 10, so storage must say 10.
QList<Invariant> stockInvariants()
{
    // Several rules work in pairs. A LEFT JOIN from storage can't show lots without a storage row,
    // nor one from the lots a loan line without a lot, so a NOT EXISTS query covers each of those.
    // A lot with a NULL quantity drops out of SUM, which is why the negative lot rule reports NULL
    // too. On the loan side, a line of 5 with alquantity 2 still has 3 out, and its lot needs
    // loanquantity 3 if no other line draws on it.
    return {
        // storage counts the goods on hand including those lent out: a loan
        // only moves quantity to loanquantity inside a lot and leaves the
        // total alone, every other posting moves the total and its lots by
        // the same quantity.
        {QStringLiteral("stock total differs from its lots (on hand + lent)"),
         QStringLiteral("SELECT s.model, s.company, s.depot, s.quantity, COALESCE(l.held, 0) AS held FROM storage s "
                        "LEFT JOIN (SELECT model, company, depot, SUM(quantity + loanquantity) AS held "
                        "FROM storagedetail GROUP BY model, company, depot) l "
                        "ON l.model = s.model AND l.company = s.company AND l.depot = s.depot "
                        "WHERE COALESCE(s.quantity, 0) <> COALESCE(l.held, 0)")},
        {QStringLiteral("lots hold stock that has no stock total"),
         QStringLiteral("SELECT d.model, d.company, d.depot, SUM(d.quantity + d.loanquantity) AS held "
                        "FROM storagedetail d WHERE NOT EXISTS (SELECT 1 FROM storage s WHERE s.model = d.model "
                        "AND s.company = d.company AND s.depot = d.depot) GROUP BY d.model, d.company, d.depot "
                        "HAVING SUM(d.quantity + d.loanquantity) <> 0")},
        {QStringLiteral("negative stock total"),
         QStringLiteral("SELECT model, company, depot, quantity FROM storage WHERE quantity < 0")},
        {QStringLiteral("negative lot"),
         QStringLiteral("SELECT stockid, stid, quantity, loanquantity FROM storagedetail "
                        "WHERE quantity < 0 OR loanquantity < 0 OR quantity IS NULL OR loanquantity IS NULL")},
        // Loans are the only postings that lend, so what a lot has lent out
        // is what its loan lines still have out.
        {QStringLiteral("lent quantity of a lot differs from its open loan lines"),
         QStringLiteral("SELECT d.stockid, d.stid, d.loanquantity, COALESCE(o.lent, 0) AS lent FROM storagedetail d "
                        "LEFT JOIN (SELECT stockid, stid, model, company, depot, SUM(quantity - alquantity) AS lent "
                        "FROM loantable2 GROUP BY stockid, stid, model, company, depot) o "
                        "ON o.stockid = d.stockid AND o.stid = d.stid AND o.model = d.model "
                        "AND o.company = d.company AND o.depot = d.depot "
                        "WHERE d.loanquantity <> COALESCE(o.lent, 0)")},
        {QStringLiteral("loan line lent from no lot"),
         QStringLiteral("SELECT l.loanid, l.mno, l.stockid, l.stid FROM loantable2 l WHERE NOT EXISTS "
                        "(SELECT 1 FROM storagedetail d WHERE d.stockid = l.stockid AND d.stid = l.stid "
                        "AND d.model = l.model AND d.company = l.company AND d.depot = l.depot)")},
        {QStringLiteral("loan line returned below zero or past what was lent"),
         QStringLiteral("SELECT loanid, mno, quantity, alquantity FROM loantable2 "
                        "WHERE alquantity < 0 OR alquantity > quantity")},
        {QStringLiteral("loan line's returned quantity differs from its returns"),
         QStringLiteral("SELECT l.loanid, l.mno, l.alquantity, COALESCE(r.back, 0) AS back FROM loantable2 l "
                        "LEFT JOIN (SELECT loanid, loanmno, SUM(quantity) AS back FROM returnloan2 "
                        "GROUP BY loanid, loanmno) r ON r.loanid = l.loanid AND r.loanmno = l.mno "
                        "WHERE l.alquantity <> COALESCE(r.back, 0)")},
    };
}

// Ties each sale line to its draws and its receivable, and each sale to the journal and the
// returns. Take a line of 10 with 3 returned: selltable2 holds 7, the draws add up to 7, the
// receivable's quantity is 7, the journal still says 10 and returnsell2 says 3, so 7 = 10 - 3
// holds.
QList<Invariant> salesInvariants()
{
    // Lines, journal and returns are each summed per sale before they are joined. Joined row by
    // row, 2 journal rows and 3 return rows would give 6 combinations and inflate the sums. In the
    // receivable rule, the LEFT JOIN with the IS NULL test also reports a sale line that has no
    // receivable at all. Its text stops after ABS(...) and kMoneyDiffers supplies the comparison,
    // so the money term has to stay last.
    return {
        // A sales return lowers the sale line's quantity in place and gives
        // back the draws, so the draws of a line always equal what is left
        // on it.
        {QStringLiteral("sale line's draws differ from its quantity left"),
         QStringLiteral("SELECT t.sellid, t.seid, t.quantity, COALESCE(d.drawn, 0) AS drawn FROM selltable2 t "
                        "LEFT JOIN (SELECT sellid, seid, SUM(quantity) AS drawn FROM selldetail GROUP BY sellid, seid) d "
                        "ON d.sellid = t.sellid AND d.seid = t.seid "
                        "WHERE t.quantity < 0 OR t.quantity <> COALESCE(d.drawn, 0)")},
        {QStringLiteral("negative draw or draw of no sale line"),
         QStringLiteral("SELECT d.sellid, d.seid, d.stockid, d.stid, d.quantity FROM selldetail d WHERE d.quantity < 0 "
                        "OR NOT EXISTS (SELECT 1 FROM selltable2 t WHERE t.sellid = d.sellid AND t.seid = d.seid)")},
        // The sales journal keeps the quantity sold under the sale's
        // number; the returns are filed under the sale they take back.
        {QStringLiteral("sale's quantity sold less returned differs from its lines"),
         QStringLiteral("SELECT t.sellid, t.kept, COALESCE(j.sold, 0) AS sold, COALESCE(r.back, 0) AS back "
                        "FROM (SELECT sellid, SUM(quantity) AS kept FROM selltable2 GROUP BY sellid) t "
                        "LEFT JOIN (SELECT srid, SUM(quantity) AS sold FROM sellclient GROUP BY srid) j "
                        "ON j.srid = t.sellid "
                        "LEFT JOIN (SELECT sellid, SUM(quantity) AS back FROM returnsell2 GROUP BY sellid) r "
                        "ON r.sellid = t.sellid "
                        "WHERE t.kept <> COALESCE(j.sold, 0) - COALESCE(r.back, 0)")},
        {QStringLiteral("receivable differs from its sale line"),
         QStringLiteral("SELECT t.sellid, t.seid, t.quantity, f.quantity AS owed, t.sumtotal, f.total FROM selltable2 t "
                        "LEFT JOIN sellfinance f ON f.sellno = t.sellid AND f.seid = t.seid "
                        "WHERE f.sellno IS NULL OR f.quantity <> t.quantity OR ABS(f.total - t.sumtotal)")
             + kMoneyDiffers},
    };
}

// Receipt lines work differently from sale lines: quantity stays at what was bought and alquantity
// counts what went back. With 10 bought and 4 returned, the line reads 10 and 4 and its payable
// must have quantity 6.
QList<Invariant> purchaseInvariants()
{
    // The returns rule can only compare sums per receipt: lines with 3 and 1 returned need
    // returntable2 rows that add up to 4. The payable rule goes line by line and also reports a
    // receipt line without a payable.
    return {
        {QStringLiteral("receipt line returned below zero or past what was bought"),
         QStringLiteral("SELECT stockno, stid, quantity, alquantity FROM stocktable2 "
                        "WHERE alquantity < 0 OR alquantity > quantity")},
        // Purchase returns name their receipt but not its line.
        {QStringLiteral("receipt's returned quantity differs from its returns"),
         QStringLiteral("SELECT t.stockno, t.returned, COALESCE(r.back, 0) AS back "
                        "FROM (SELECT stockno, SUM(alquantity) AS returned FROM stocktable2 GROUP BY stockno) t "
                        "LEFT JOIN (SELECT stockno, SUM(quantity) AS back FROM returntable2 GROUP BY stockno) r "
                        "ON r.stockno = t.stockno WHERE t.returned <> COALESCE(r.back, 0)")},
        {QStringLiteral("payable's quantity differs from its receipt line less returns"),
         QStringLiteral("SELECT t.stockno, t.stid, t.quantity, t.alquantity, f.quantity AS owed FROM stocktable2 t "
                        "LEFT JOIN stockfinance f ON f.stockno = t.stockno AND f.stid = t.stid "
                        "WHERE f.stockno IS NULL OR f.quantity <> t.quantity - t.alquantity")},
    };
}

// total less alreadytotal is what is still owed on a line; a return after a
// settlement may take it below zero, which the balance then carries too.
QList<Invariant> financeInvariants()
{
    // Receivables and payables get matching rules, and payables one more because they store
    // owetotal as well. A payable of 100 with 40 settled needs payments adding up to 40, owetotal
    // 60 and, if it is the supplier's only one, ArrearCash 60. A difference of 0.004 passes, one
    // of 0.01 is reported. The joins start from the line or the party, so the NOT EXISTS queries
    // find payments without a line and lines whose party is missing. Parties are matched by name,
    // a NULL balance counts as 0, and a party without lines must stand at 0.
    return {
        {QStringLiteral("receivable's settled amount differs from its receipts"),
         QStringLiteral("SELECT f.sellno, f.seid, f.alreadytotal, COALESCE(p.paid, 0) AS paid FROM sellfinance f "
                        "LEFT JOIN (SELECT sellno, seid, SUM(ontotal) AS paid FROM sellpayment GROUP BY sellno, seid) p "
                        "ON p.sellno = f.sellno AND p.seid = f.seid "
                        "WHERE ABS(f.alreadytotal - COALESCE(p.paid, 0))")
             + kMoneyDiffers},
        {QStringLiteral("receipt of no receivable"),
         QStringLiteral("SELECT p.sellpay, p.sellno, p.seid FROM sellpayment p WHERE NOT EXISTS "
                        "(SELECT 1 FROM sellfinance f WHERE f.sellno = p.sellno AND f.seid = p.seid)")},
        {QStringLiteral("payable's settled amount differs from its payments"),
         QStringLiteral("SELECT f.stockno, f.stid, f.alreadytotal, COALESCE(p.paid, 0) AS paid FROM stockfinance f "
                        "LEFT JOIN (SELECT stockno, stid, SUM(ontotal) AS paid FROM stockpayment GROUP BY stockno, stid) p "
                        "ON p.stockno = f.stockno AND p.stid = f.stid "
                        "WHERE ABS(f.alreadytotal - COALESCE(p.paid, 0))")
             + kMoneyDiffers},
        {QStringLiteral("payment of no payable"),
         QStringLiteral("SELECT p.payno, p.stockno, p.stid FROM stockpayment p WHERE NOT EXISTS "
                        "(SELECT 1 FROM stockfinance f WHERE f.stockno = p.stockno AND f.stid = p.stid)")},
        {QStringLiteral("payable's open amount differs from its total less settled"),
         QStringLiteral("SELECT stockno, stid, total, alreadytotal, owetotal FROM stockfinance "
                        "WHERE ABS(owetotal - (total - alreadytotal))")
             + kMoneyDiffers},
        {QStringLiteral("customer's balance differs from its receivables"),
         QStringLiteral("SELECT c.name, c.ArrearCash, COALESCE(f.owed, 0) AS owed FROM clienttable2 c "
                        "LEFT JOIN (SELECT client, SUM(total - alreadytotal) AS owed FROM sellfinance GROUP BY client) f "
                        "ON f.client = c.name WHERE ABS(COALESCE(c.ArrearCash, 0) - COALESCE(f.owed, 0))")
             + kMoneyDiffers},
        {QStringLiteral("receivable of no customer"),
         QStringLiteral("SELECT DISTINCT f.client FROM sellfinance f WHERE NOT EXISTS "
                        "(SELECT 1 FROM clienttable2 c WHERE c.name = f.client)")},
        {QStringLiteral("supplier's balance differs from its payables"),
         QStringLiteral("SELECT s.name, s.ArrearCash, COALESCE(f.owed, 0) AS owed FROM suppliertable2 s "
                        "LEFT JOIN (SELECT supplier, SUM(total - alreadytotal) AS owed FROM stockfinance "
                        "GROUP BY supplier) f ON f.supplier = s.name "
                        "WHERE ABS(COALESCE(s.ArrearCash, 0) - COALESCE(f.owed, 0))")
             + kMoneyDiffers},
        {QStringLiteral("payable of no supplier"),
         QStringLiteral("SELECT DISTINCT f.supplier FROM stockfinance f WHERE NOT EXISTS "
                        "(SELECT 1 FROM suppliertable2 s WHERE s.name = f.supplier)")},
    };
}

// Makes the rule that no two rows of a table share a key. The key is one column or several joined
// by commas, and the same text serves as the SELECT list and the GROUP BY. A violation ends with
// the number of rows, as in "A|B|C|2". GROUP BY puts NULLs in one group, so two rows with a NULL
// key count as a double as well.
Invariant keyTwice(const QString &table, const QString &key)
{
    return {table + QStringLiteral(" holds a key twice (") + key + QLatin1Char(')'),
            QStringLiteral("SELECT %2, COUNT(*) AS times FROM %1 GROUP BY %2 HAVING COUNT(*) > 1").arg(table, key)};
}

// The numbers of a kind: each registered once, every number in use
// registered, a posted draft gone from the drafts, each ledger line once.
QList<Invariant> numberInvariants(const NumberedRecord &r)
{
    // The counter is checked for doubles first, since the EXISTS tests below would be satisfied by
    // a number registered twice just as by one registered once.
    QList<Invariant> checks{keyTwice(r.counterTable, r.counterColumn)};
    // Makes the rule for one table that uses the numbers; the counter's names come from r.
    // DISTINCT reports a number once even when five lines carry it.
    const auto unregistered = [&r](const QString &table, const QString &column) {
        return Invariant{table + QStringLiteral(" uses a number never issued"),
                         QStringLiteral("SELECT DISTINCT x.%2 FROM %1 x WHERE NOT EXISTS "
                                        "(SELECT 1 FROM %3 c WHERE c.%4 = x.%2)")
                             .arg(table, column, r.counterTable, r.counterColumn)};
    };
    // This applies to every kind, as each one has a ledger.
    checks << unregistered(r.ledger, r.ledgerNumber);
    // Without a draft table the queries below would have no table name to read from and would fail
    // as SQL, so kinds without drafts skip them.
    if (!r.draftTable.isEmpty()) {
        checks << unregistered(r.draftTable, r.draftNumber);
        // Posting moves a number from the drafts to the ledger, so number 12 found in both is
        // reported, once however many lines it has.
        checks << Invariant{r.draftTable + QStringLiteral(" still holds a posted draft"),
                            QStringLiteral("SELECT DISTINCT d.%2 FROM %1 d WHERE EXISTS "
                                           "(SELECT 1 FROM %3 x WHERE x.%4 = d.%2)")
                                .arg(r.draftTable, r.draftNumber, r.ledger, r.ledgerNumber)};
    }
    // A line key such as seid makes number and line together unique. Where lines have no key of
    // their own, one number may fill several ledger rows, and a check on the number alone would
    // report proper records.
    if (!r.ledgerLine.isEmpty())
        checks << keyTwice(r.ledger, r.ledgerNumber + QStringLiteral(", ") + r.ledgerLine);
    return checks;
}

} // namespace

// Puts the list together anew on each call and only runs SELECTs. No transaction is opened here
// and the queries read one after another, so call it when the postings under test have ended.
QStringList consistencyViolations(Database &db, const QList<NumberedRecord> &numbered)
{
    QList<Invariant> invariants = stockInvariants() + salesInvariants() + purchaseInvariants() + financeInvariants();
    // The rules above join on these keys and can miss a double: two storage rows for one key that
    // both match the sum of its lots pass the stock total rule, and only this check shows them.
    invariants << keyTwice(QStringLiteral("storage"), QStringLiteral("model, company, depot"))
               << keyTwice(QStringLiteral("storagedetail"), QStringLiteral("stockid, stid"))
               << keyTwice(QStringLiteral("sellfinance"), QStringLiteral("sellno, seid"))
               << keyTwice(QStringLiteral("stockfinance"), QStringLiteral("stockno, stid"));
    // An empty list leaves just the rules on the fixed tables.
    for (const NumberedRecord &r : numbered)
        invariants << numberInvariants(r);

    QStringList violations;
    // Every rule is run even after one has failed, because one wrong posting often breaks several
    // and together they show where it went wrong.
    for (const Invariant &invariant : invariants) {
        // NULL is written as "null" to tell it from an empty cell, which matters for the rules
        // that report missing partners. A line then reads "negative stock total: A|B|C|-2".
        for (const QString &row : rowTexts(db, invariant.offendingRows, {}, QStringLiteral("null")))
            violations << invariant.what + QStringLiteral(": ") + row;
    }
    return violations;
}

} // namespace testdb
