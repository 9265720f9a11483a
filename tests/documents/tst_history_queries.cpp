/*
 * Checks the history queries and their windows against lines written straight into the ledger
 * tables, without the documents that would post them. The members are registered once at the start
 * and then looked up by name: first each one goes through HistoryQuery alone, then the sales and
 * stock document histories go through HistoryQueryWindow with scripted boxes and dialogs. A window
 * lists its rows within search() but gets its totals later, so the tests wait for totalsPending()
 * to end before they read them. The last tests hold several windows open on one database and look
 * for the registered window entries.
 */
#include "HistoryQuery.h"
#include "HistoryQueryWindow.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PurchasingHistoryMembers.h"
#include "PurchasingSchema.h"
#include "SalesHistoryMembers.h"
#include "SalesSchema.h"
#include "SellDetail_Unit.h"
#include "Sql.h"
#include "RowInsert.h"
#include "SaleLots.h"
#include "StockHistoryMembers.h"
#include "StockMovesSchema.h"
#include "StockMovesWindows.h"
#include "StockOnHandWindow.h"
#include "StockSchema.h"
#include "TestDatabase.h"
#include "WindowRegistry.h"
#include "XlsText.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The tables of the three subsystems whose members are tested. The stock tables are not among
// them, so the desk test puts together a catalogue of its own.
const SchemaCatalogue kLedgers =
    testdb::catalogueOf({registerPurchasingTables, registerSalesTables, registerStockMoveTables});

// The values addLine spreads over a member's columns, so that one set of lines suits tables with
// quite different columns.
struct LedgerLine {
    QString tag;        // goes into every text column
    QString date;       // as stored, perhaps with a time of day
    int quantity;
    double amount;
    // When false, the column of the member's second filter is stored as NULL.
    bool withParty = true;
};

// Writes one line into the member's table: texts are the column name and
// the tag, numbers the quantity and amount.
void addLine(Database &db, const HistoryMember &member, const LedgerLine &line)
{
    // Collects the columns the member selects, dates by, sums and filters on. One column often has
    // several of these roles, and an INSERT that names a column twice is refused, hence the
    // contains() tests.
    QStringList columns = member.selectedColumns();
    if (!columns.contains(member.dateColumn))
        columns << member.dateColumn;
    if (!member.amountColumn.isEmpty() && !columns.contains(member.amountColumn))
        columns << member.amountColumn;
    for (const HistoryField &f : member.filters) {
        if (!columns.contains(f.column))
            columns << f.column;
    }
    sql::ColumnValues row;
    for (const QString &column : std::as_const(columns)) {
        // A column takes the amount if it is the one summed or is marked as money in the list; as
        // text, the tag would end up in a numeric column.
        bool money = column == member.amountColumn;
        for (const HistoryColumn &c : member.columns)
            money = money || (c.column == column && c.money);
        // The order of the cases decides: date and quantity come before money, and money before
        // the text columns. A "price" that is not money is left out of the row altogether. The
        // member must have at least two filters, since the second is looked up for the party.
        if (column == member.dateColumn)
            row.append({column, line.date});
        else if (column == QLatin1String("quantity"))
            row.append({column, line.quantity});
        else if (money)
            row.append({column, line.amount});
        else if (column == member.filters.at(1).column && !line.withParty)
            row.append({column, QVariant()});
        else if (column != QLatin1String("price"))
            row.append({column, column + QLatin1Char('-') + line.tag});
    }
    sql::insertRow(db, member.table, row);
}

// Gives back the tags in the order listed. addLine stored the model as "model-B", so cutting the
// first 6 characters leaves "B".
QStringList listedTags(QSqlQuery query)
{
    QStringList tags;
    while (query.next())
        tags << query.value(QStringLiteral("model")).toString().mid(6);
    return tags;
}

// The list as a user sees it: the shown columns in their order, cells joined
// by "|", and "red" after a line whose quantity is drawn red.
QStringList shownLines(const HistoryQueryWindow &window)
{
    const QHeaderView *header = window.list()->horizontalHeader();
    const QAbstractItemModel *rows = window.list()->model();
    QStringList lines;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList cells;
        bool red = false;
        for (int v = 0; v < header->count(); ++v) {
            // v is the place on screen and c the model's column; going by v gives the columns in
            // the order the user sees, also where the header has moved them.
            const int c = header->logicalIndex(v);
            if (window.list()->isColumnHidden(c))
                continue;
            const QModelIndex cell = rows->index(r, c);
            cells << cell.data().toString();
            // A cell without a colour of its own gives an invalid QColor, which is not equal to
            // red.
            red = red || cell.data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
        }
        lines << cells.join(u'|') + (red ? u" red"_s : QString());
    }
    return lines;
}

// One posted line straight into a stock document ledger, dated today.
using StockLine = std::function<void(Database &, const QString &party, const QString &model, int quantity)>;

// One stock document history with what its window should show. The test writes two lines for the
// quoted party and a third of 9 pieces for another one, which the party filter has to keep out of
// the list and the totals.
struct StockHistoryCase {
    QString member;
    StockLine line;
    // An index into the member's filters, so it depends on the order in which the member lists
    // them.
    int partyFilter;        // the filter that takes the party (the warehouse for stocktakings)
    QList<int> quantities;  // of the two lines of the quoted party
    QStringList shown;      // "%1" stands for today
    QString quantityTotal;
    QString amountTotal;    // empty: the member has no amount box
    std::pair<QString, QString> detail; // of the first line
};

QList<StockHistoryCase> stockHistoryCases()
{
    // Copied into the line writers by [=], as is common: they are called after this function has
    // returned, when a reference would dangle.
    const QString today = sql::dateText(QDate::currentDate());
    const auto common = [](const QString &model, int quantity) {
        return sql::ColumnValues{{u"model"_s, model}, {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity}};
    };
    return {
        {u"Tindex_loan"_s,
         [=](Database &db, const QString &party, const QString &model, int quantity) {
             // No amount is written here. The expected 62.5 is the price times the quantity, 4 ×
             // 12.5 + 1 × 12.5, while the list shows the price with two decimals.
             sql::insertRow(db, u"loantable2"_s,
                            common(model, quantity)
                                + sql::ColumnValues{{u"loanid"_s, u"LO_1"_s}, {u"client"_s, party},
                                                    {u"taskman"_s, u"王"_s}, {u"price"_s, 12.5},
                                                    {u"loantime"_s, today}, {u"alquantity"_s, 0},
                                                    {u"mno"_s, quantity}});
         },
         1, {4, 1},
         {u"6204|NSK|4|12.50|王|O'Neil 轴承|%1|LO_1"_s, u"6205|NSK|1|12.50|王|O'Neil 轴承|%1|LO_1"_s},
         u"5"_s, u"62.5"_s, {u"借出客户："_s, u"O'Neil 轴承"_s}},
        {u"Tindex_returnloan"_s,
         [=](Database &db, const QString &party, const QString &model, int quantity) {
             // The list shows these quantities with two decimals, 3.00 and 1.00, but their total
             // is plain 4.
             sql::insertRow(db, u"returnloan2"_s,
                            common(model, quantity)
                                + sql::ColumnValues{{u"returnloanid"_s, u"rl_1"_s}, {u"loanid"_s, u"LO_1"_s},
                                                    {u"client"_s, party}, {u"rltime"_s, today},
                                                    {u"taskman"_s, u"王"_s}});
         },
         1, {3, 1},
         {u"6204|NSK|3.00|O'Neil 轴承|王|rl_1"_s, u"6205|NSK|1.00|O'Neil 轴承|王|rl_1"_s}, u"4"_s, QString(),
         {u"归还时间："_s, today}},
        // The amount box sums the net amounts, below the gross ones listed.
        {u"Tindex_movesell"_s,
         [=](Database &db, const QString &party, const QString &model, int quantity) {
             // For 5 pieces the gross sumtotal is 5 × 11.7 = 58.5, which the list and the detail
             // show; the amount box adds the net totals, 50 + 10 = 60.
             sql::insertRow(db, u"moveselltable2"_s,
                            common(model, quantity)
                                + sql::ColumnValues{{u"sellid"_s, u"MS_1"_s}, {u"selltime"_s, today},
                                                    {u"client"_s, party}, {u"taskman"_s, u"王"_s},
                                                    {u"yesprice"_s, 11.7}, {u"noprice"_s, 10.0},
                                                    {u"sumtotal"_s, quantity * 11.7}, {u"total"_s, quantity * 10.0}});
         },
         1, {5, 1},
         {u"6204|NSK|5|11.70|58.50|O'Neil 轴承|%1|MS_1"_s, u"6205|NSK|1|11.70|11.70|O'Neil 轴承|%1|MS_1"_s},
         u"6"_s, u"60"_s, {u"调出总额："_s, u"58.5"_s}},
        {u"Tindex_movestock"_s,
         [=](Database &db, const QString &party, const QString &model, int quantity) {
             // The listed price is inprice, and the totals 60 + 10 make 70. The 1.25 in price
             // appears only among the details, as 原币单价.
             sql::insertRow(db, u"movestocktable2"_s,
                            common(model, quantity)
                                + sql::ColumnValues{{u"stockno"_s, u"MI_1"_s}, {u"supplier"_s, party},
                                                    {u"taskman"_s, u"王"_s}, {u"price"_s, 1.25},
                                                    {u"inprice"_s, 10.0}, {u"total"_s, quantity * 10.0},
                                                    {u"stocktime"_s, today}, {u"stid"_s, quantity}});
         },
         1, {6, 1},
         {u"6204|NSK|10.00|6|60.00|O'Neil 轴承|%1|MI_1"_s, u"6205|NSK|10.00|1|10.00|O'Neil 轴承|%1|MI_1"_s},
         u"7"_s, u"70"_s, {u"原币单价："_s, u"1.25"_s}},
        // A stocktaking gain is a negative line, drawn red.
        {u"Tindex_inventory"_s,
         [=](Database &db, const QString &party, const QString &model, int quantity) {
             // The party goes into depot, which is why this case filters by index 3. The lines -3
             // and 2 sum to -1.
             sql::insertRow(db, u"Inventorytable2"_s,
                            common(model, quantity)
                                + sql::ColumnValues{{u"Inventoryid"_s, u"In_1"_s}, {u"Inventime"_s, today},
                                                    {u"depot"_s, party}});
         },
         3, {-3, 2},
         {u"6204|NSK|-3|O'Neil 轴承|%1|In_1 red"_s, u"6205|NSK|2|O'Neil 轴承|%1|In_1"_s}, u"-1"_s, QString(),
         {u"盘点单号："_s, u"In_1"_s}},
    };
}

// A step for the modal script that picks a file and accepts. The cast relies on the dialog being a
// QFileDialog, so the step has to be queued for the export. The path is captured by value because
// the step runs only after this function has returned.
modal::Script::Step saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(path);
        dialog.accept();
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestHistoryQueries : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the tests. everyMember compares the number of members
    // with its own list, so it depends on exactly these registrations.
    void initTestCase()
    {
        // Each subsystem registers the members of its own ledgers.
        registerPurchasingHistoryMembers();
        registerSalesHistoryMembers();
        registerStockHistoryMembers();
    }

    void everyMember_data() { testdb::addEngineRows(); }
    void everyMember()
    {
        // The macro brings db into scope as well, the connection used below.
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        // A fixed day, so the edges of the range are the same in each run; recent is then
        // 2026-09-08.
        const QDate today(2026, 12, 17);
        const QString recent = sql::dateText(today.addDays(-100));
        // member, lines listed in order, quantity total, amount total
        const QList<std::tuple<QString, QStringList, QString, QString>> cases{
            {u"Tindex_inquire"_s, {u"B"_s, u"A"_s}, u"5.00"_s, u"0"_s},
            {u"Tindex_order"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_return"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_stock"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"10.5"_s},
            {u"Tindex_quote"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_contract"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            {u"Tindex_sell"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"10.5"_s},
            {u"Tindex_returnsell"_s, {u"B"_s, u"A"_s}, u"5"_s, u"50.5"_s},
            // The loan's amount is its unit price times the quantity.
            {u"Tindex_loan"_s, {u"B"_s, u"A"_s}, u"5"_s, u"131.25"_s},
            {u"Tindex_returnloan"_s, {u"B"_s, u"A"_s}, u"5"_s, u"0"_s},
            {u"Tindex_movesell"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"10.5"_s},
            {u"Tindex_movestock"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"10.5"_s},
            {u"Tindex_inventory"_s, {u"Z"_s, u"N"_s, u"A"_s}, u"1"_s, u"0"_s},
        };
        // A member registered without a case above fails here, so a new history has to be given
        // its expected values too.
        QCOMPARE(historymembers::all().size(), cases.size());
        for (const auto &[name, listed, quantityText, amountText] : cases) {
            const HistoryMember *member = historymembers::byName(name);
            QVERIFY2(member, qPrintable(name));
            // The journals hold returns as negative lines; the others never
            // list a line without quantity.
            addLine(db, *member, {u"A"_s, sql::dateText(today) + u" 16:45:00"_s, 2, 20.25});
            // A is dated on the last day of the range at 16:45 and must still be found, so the end
            // of the range has to take in the whole day. N and B share a date, so either takes the
            // same place in the order.
            if (member->redNegative)
                addLine(db, *member, {u"N"_s, recent, -1, -9.75});
            else
                addLine(db, *member, {u"B"_s, recent, 3, 30.25});
            // With 200 days it is the oldest line in the range, so it comes first where lines
            // without quantity are listed.
            addLine(db, *member, {u"Z"_s, sql::dateText(today.addDays(-200)), 0, 0});
            // Old falls on 2025-12-16, one day before the range begins, and Future one day after
            // it ends. NoParty lies within the range but has no party, and is left out even when
            // all filters are empty. Each carries 7 pieces, so one let in by mistake would also
            // upset the totals.
            addLine(db, *member, {u"Old"_s, sql::dateText(today.addYears(-1).addDays(-1)), 7, 70});
            addLine(db, *member, {u"Future"_s, sql::dateText(today.addDays(1)), 7, 70});
            addLine(db, *member, {u"NoParty"_s, recent, 7, 70, false});

            const HistoryQuery query(db, *member);
            // One empty text for each filter: the query takes the texts by position.
            const QStringList empty(member->filters.size());
            const QDate from = HistoryQuery::defaultFrom(today);
            QCOMPARE(from, QDate(2025, 12, 17));
            const QStringList seen = listedTags(query.search(empty, from, today));
            QVERIFY2(seen == listed, qPrintable(name + u": "_s + seen.join(u',')));
            const HistoryTotals totals = query.totals(empty, from, today);
            QVERIFY2(query.quantityText(totals.quantity) == quantityText, qPrintable(name));
            QVERIFY2(query.amountText(totals.amount) == amountText, qPrintable(name));

            // Each filter narrows by its own column; quotes and wildcards are
            // only text.
            for (int i = 0; i < member->filters.size(); ++i) {
                QStringList texts = empty;
                // The stored text ends in a capital, as in "model-A", so the small letter also
                // shows that case doesn't count.
                texts[i] = member->filters.at(i).column + u"-a"_s;
                QVERIFY2(listedTags(query.search(texts, from, today)) == QStringList{u"A"_s}, qPrintable(name));
                texts[i] = u"O'Neil 100%_"_s;
                QVERIFY2(listedTags(query.search(texts, from, today)).isEmpty(), qPrintable(name));
            }
        }
    }

    void saleLotsOfOneLine_data() { testdb::addEngineRows(); }
    void saleLotsOfOneLine()
    {
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        // Writes one lot of a sale, that is, the pieces taken from one stock entry; the total is
        // 2.5 for each piece.
        const auto lot = [&db](const QString &sellid, const QString &model, const QString &stockid, int quantity) {
            sql::insertRow(db, u"selldetail"_s,
                           {{u"sellid"_s, sellid}, {u"selltime"_s, u"2026-12-01"_s}, {u"client"_s, u"甲"_s},
                            {u"model"_s, model}, {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity},
                            {u"yesprice"_s, 12.5}, {u"selltotal"_s, quantity * 2.5}, {u"stockid"_s, stockid},
                            {u"seid"_s, 1}});
        };
        // ST_9 goes in before ST_3 but is expected after it, so the order must come from the
        // query. The other two lots differ in model or in sale number and must not appear.
        lot(u"SE_1"_s, u"6204"_s, u"ST_9"_s, 2);
        lot(u"SE_1"_s, u"6204"_s, u"ST_3"_s, 5);
        lot(u"SE_1"_s, u"6205"_s, u"ST_3"_s, 1);
        lot(u"SE_2"_s, u"6204"_s, u"ST_3"_s, 4);
        QSqlQuery lots = SaleLots::read(db, u"6204"_s, u"NSK"_s, u"SE_1"_s);
        QStringList seen;
        while (lots.next())
            seen << lots.value(u"stockid"_s).toString() + u":"_s + lots.value(u"quantity"_s).toString() + u":"_s
                        + QString::number(lots.value(u"selltotal"_s).toDouble());
        QCOMPARE(seen, (QStringList{u"ST_3:5:12.5"_s, u"ST_9:2:5"_s}));
    }

    // The sales window: totals, the red return line, the current line's
    // details and the drill-down whose footer equals the line.
    void salesWindow_data() { testdb::addEngineRows(); }
    void salesWindow()
    {
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        // The window opens with a range that ends on the current day, so a fixed date would one
        // day fall outside it.
        const QString today = sql::dateText(QDate::currentDate());
        const auto journal = [&db, &today](const QString &srid, int quantity, double total) {
            sql::insertRow(db, u"sellclient"_s,
                           {{u"srtime"_s, today}, {u"client"_s, u"甲公司"_s}, {u"taskman"_s, u"王"_s},
                            {u"model"_s, u"6204"_s}, {u"company"_s, u"NSK"_s}, {u"quantity"_s, quantity},
                            {u"yesprice"_s, 12.5}, {u"noprice"_s, 10}, {u"total"_s, total}, {u"srid"_s, srid}});
        };
        // A sale of 7 at 12.5 and a return of 2: the totals are 7 - 2 = 5 and 87.5 - 25 = 62.5.
        journal(u"SE_1"_s, 7, 87.5);
        journal(u"RS_1"_s, -2, -25);
        // The two lots add up to the 7 pieces of SE_1, which is what the footer of the drill-down
        // is compared with.
        for (const auto &[stockid, quantity] : {std::pair{u"ST_1"_s, 5}, std::pair{u"ST_2"_s, 2}})
            sql::insertRow(db, u"selldetail"_s,
                           {{u"sellid"_s, u"SE_1"_s}, {u"model"_s, u"6204"_s}, {u"company"_s, u"NSK"_s},
                            {u"quantity"_s, quantity}, {u"stockid"_s, stockid}, {u"seid"_s, 1}});

        msgbox::ScriptedResponder boxes;
        modal::Script script;
        HistoryQueryWindow window(*historymembers::byName(u"Tindex_sell"_s), db);
        window.drillDown(); // before any search: nothing
        QCOMPARE(script.unexpected(), 0);
        window.search();
        QCOMPARE(window.rows()->rowCount(), 2);
        // The macro keeps the event loop running while it waits, and the totals arrive through it.
        QTRY_VERIFY(!window.totalsPending());
        QCOMPARE(window.quantityTotal(), u"5"_s);
        QCOMPARE(window.amountTotal(), u"62.5"_s);
        // A newer search drops the totals of the one before: they are never
        // shown, only the newest are, once its rows are listed.
        QStringList totalsShown;
        // Connected only after the first totals have come, so the list holds just the changes made
        // from here on.
        connect(window.findChild<QLineEdit *>(u"quantityTotal"_s), &QLineEdit::textChanged, this,
                [&totalsShown](const QString &text) { totalsShown << text; });
        window.filter(0)->setText(u"SE"_s);
        // The total of this search would be 7, from the sale alone. It must not turn up in
        // totalsShown, which may hold only the -2 of the return.
        window.search();
        window.filter(0)->setText(u"RS"_s);
        window.search();
        QCOMPARE(window.rows()->rowCount(), 1);
        QTRY_VERIFY(!window.totalsPending());
        QCOMPARE(totalsShown, QStringList{u"-2"_s});
        window.filter(0)->clear();
        window.search();
        QTRY_VERIFY(!window.totalsPending());
        // Looked up by name, so the test doesn't depend on the order in which the member selects
        // its columns.
        const int quantity = window.rows()->record().indexOf(u"quantity"_s);
        const int srid = window.rows()->record().indexOf(u"srid"_s);
        QStringList lines;
        for (int r = 0; r < 2; ++r) {
            const QModelIndex cell = window.rows()->index(r, quantity);
            lines << window.rows()->index(r, srid).data().toString() + u":"_s + cell.data().toString() + u":"_s
                         + cell.data(Qt::ForegroundRole).value<QColor>().name();
        }
        // Both lines have the same date, so the test sorts them and doesn't count on their order
        // in the list.
        lines.sort();
        // A cell with no colour set also gives "#000000", the name of a default QColor.
        QCOMPARE(lines, (QStringList{u"RS_1:-2:#ff0000"_s, u"SE_1:7:#000000"_s}));

        // The loop has no end of its own: it relies on the compare above having shown that SE_1 is
        // listed.
        int line = 0;
        while (window.rows()->index(line, srid).data().toString() != u"SE_1"_s)
            ++line;
        // The current line decides both the details read next and the sale that drillDown() opens.
        window.list()->setCurrentIndex(window.rows()->index(line, 0));
        QCOMPARE(window.detail(u"销售单号："_s), u"SE_1"_s);
        QCOMPARE(window.detail(u"销售单价："_s), u"12.5"_s);
        QString footer;
        // Queued before drillDown(), which opens the dialog and returns only when it has closed.
        // The footer is copied inside the step, while the dialog still exists.
        script.then([&footer](QDialog &dialog) {
            footer = static_cast<TSellDetail_Frm &>(dialog).quantityFooter();
            return int(QDialog::Rejected);
        });
        window.drillDown();
        QCOMPARE(footer, u"7"_s);

        // A search that finds nothing keeps the totals and says so.
        window.filter(0)->setText(u"O'Neil 100%"_s);
        window.search();
        QCOMPARE(boxes.texts(), QStringList{HistoryQuery::notFoundText()});
        QCOMPARE(window.quantityTotal(), u"5"_s);
        boxes.clear();
        // With nothing listed the export gives the same message as the search.
        window.exportList();
        QCOMPARE(boxes.texts(), QStringList{HistoryQuery::notFoundText()});
    }
    // The five stock document histories as a user meets them: empty on
    // opening with a year up to today, a party with a quote found with both
    // dates on today, the lines, totals and red quantities; the stocktaking
    // list exported and read back.
    void stockDocumentWindows_data() { testdb::addEngineRows(); }
    void stockDocumentWindows()
    {
        TESTDB_OPEN_SCHEMA(scratch, kLedgers);
        const QDate today = QDate::currentDate();
        const QString quoted = u"O'Neil 轴承"_s;
        // One responder serves all the cases and has to stay empty until the export, so a box from
        // any window before that fails the test.
        msgbox::ScriptedResponder boxes;
        for (const StockHistoryCase &c : stockHistoryCases()) {
            const HistoryMember *member = historymembers::byName(c.member);
            QVERIFY2(member, qPrintable(c.member));
            c.line(db, quoted, u"6204"_s, c.quantities.at(0));
            c.line(db, quoted, u"6205"_s, c.quantities.at(1));
            c.line(db, u"甲公司"_s, u"6206"_s, 9);

            HistoryQueryWindow window(*member, db);
            QCOMPARE(window.rows()->rowCount(), 0);
            QCOMPARE(window.fromDate()->date(), today.addYears(-1));
            QCOMPARE(window.toDate()->date(), today);
            QVERIFY2(!window.findChild<QPushButton *>(u"exportButton"_s)->isEnabled(), qPrintable(c.member));

            // Only part of the party's name, which must be enough to find it.
            window.filter(c.partyFilter)->setText(u"O'Neil"_s);
            // The range is now a single day, so both of its ends have to count as inside.
            window.fromDate()->setDate(today);
            window.search();
            QVERIFY2(boxes.shown().isEmpty(), qPrintable(c.member + boxes.texts().join(u',')));
            QStringList expected;
            // The lines of the returned loans contain no "%1"; arg() then logs a warning and
            // leaves the text unchanged.
            for (const QString &line : c.shown)
                expected << line.arg(sql::dateText(today));
            const QStringList seen = shownLines(window);
            QVERIFY2(seen == expected, qPrintable(c.member + u": "_s + seen.join(u" / "_s)));
            QTRY_VERIFY(!window.totalsPending());
            QVERIFY2(window.quantityTotal() == c.quantityTotal, qPrintable(c.member + window.quantityTotal()));
            QVERIFY2(window.amountTotal() == c.amountTotal, qPrintable(c.member + window.amountTotal()));
            QVERIFY2(window.detail(c.detail.first) == c.detail.second, qPrintable(c.member));
        }

        // Export of the stocktakings: the shown columns with their titles,
        // numbers as numbers, the day as a date cell (3: days since
        // 1899-12-30); a cancelled dialog writes and says nothing.
        HistoryQueryWindow window(*historymembers::byName(u"Tindex_inventory"_s), db);
        // No party is set this time, so the line of 9 pieces is listed and exported along with the
        // two quoted ones.
        window.search();
        QTemporaryDir dir;
        modal::Script script;
        // The name is given without an ending, yet the file is read back as 盘点.xls, so the export
        // has to add it.
        script.then(saveAs(dir.filePath(u"盘点"_s)));
        window.exportList();
        QCOMPARE(boxes.texts(), QStringList{u"导出成功! "_s});
        // The reader gives numbers with a decimal, as in "-3.0", so the count of days needs its
        // ".0" too.
        const QString day = QString::number(QDate(1899, 12, 30).daysTo(today)) + u".0"_s;
        // Each cell reads as its type and its value, 1 for text and 2 for a number. The model 6204
        // has to stay text although it looks like a number.
        QCOMPARE(xlstext::rows(dir.filePath(u"盘点.xls"_s)),
                 (QStringList{u"1:型号规格\t1:品牌\t1:盘点数量\t1:库房名称\t1:盘点时间\t1:盘点单号"_s,
                              u"1:6204\t1:NSK\t2:-3.0\t1:O'Neil 轴承\t3:%1\t1:In_1"_s.arg(day),
                              u"1:6205\t1:NSK\t2:2.0\t1:O'Neil 轴承\t3:%1\t1:In_1"_s.arg(day),
                              u"1:6206\t1:NSK\t2:9.0\t1:甲公司\t3:%1\t1:In_1"_s.arg(day)}));
        boxes.clear();
        script.then([](QDialog &dialog) {
            dialog.reject();
            return int(QDialog::Rejected);
        });
        window.exportList();
        QVERIFY(boxes.shown().isEmpty());
        // The cancelled export must leave only the file of the first one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"盘点.xls"_s});
    }

    // A desk of local-stock and history windows sums on one connection beside
    // the main one, each window getting its own totals.
    void deskHoldsTwoConnections()
    {
        // On PostgreSQL only, since the last check counts sessions in pg_stat_activity.
        TESTDB_OPEN_POSTGRES(scratch);
        Database &db = scratch.db();
        ensureSchema(db, testdb::catalogueOf({registerStockTables, registerPurchasingTables, registerSalesTables,
                                              registerStockMoveTables}));
        const QString today = sql::dateText(QDate::currentDate());
        // The stock windows should total 3 and the histories 4, so a sum handed to the wrong kind
        // of window would show.
        sql::insertRow(db, u"storagedetail"_s,
                       {{u"stockid"_s, u"ST_1"_s}, {u"stid"_s, 1}, {u"model"_s, u"6204"_s}, {u"company"_s, u"NSK"_s},
                        {u"depot"_s, u"一号库"_s}, {u"quantity"_s, 3}, {u"loanquantity"_s, 0},
                        {u"pricecost"_s, 10.0}, {u"stocktime"_s, today}});
        const QStringList histories{u"Tindex_sell"_s, u"Tindex_stock"_s, u"Tindex_movesell"_s};
        for (const QString &name : histories)
            addLine(db, *historymembers::byName(name), {u"1"_s, today, 4, 40});

        msgbox::ScriptedResponder boxes;
        // The windows are kept to the end of the test, so all six are open at once and their sums
        // can overlap.
        std::vector<std::unique_ptr<StockOnHandWindow>> stock;
        for (int i = 0; i < 3; ++i) {
            stock.push_back(std::make_unique<StockOnHandWindow>(StockOnHandWindow::Kind::Local, db));
            stock.back()->search();
        }
        std::vector<std::unique_ptr<HistoryQueryWindow>> history;
        for (const QString &name : histories) {
            history.push_back(std::make_unique<HistoryQueryWindow>(*historymembers::byName(name), db));
            history.back()->search();
        }
        // The waiting starts only after each window has begun its search; waiting inside the loops
        // above would let the sums run one by one.
        for (const auto &w : stock)
            QTRY_VERIFY(!w->totalsPending());
        for (const auto &w : history)
            QTRY_VERIFY(!w->totalsPending());
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(u'|')));
        for (const auto &w : stock)
            QCOMPARE(w->value(u"库存总数："_s), u"3"_s);
        for (const auto &w : history)
            QCOMPARE(w->quantityTotal(), u"4"_s);
        // The query runs on the main connection, which counts as one; the other is shared by the
        // totals of all six windows. Sessions on other databases are left out by the name.
        QCOMPARE(sql::scalar(db, u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"_s).toInt(),
                 2);
    }

    void stockHistoriesOpenFromTheirEntries()
    {
        // Needs no database: it only checks that a window is registered under each of the five
        // names, the same names the members have.
        registerStockMoveWindows();
        for (const char *name : {"Tindex_loan", "Tindex_returnloan", "Tindex_movesell", "Tindex_movestock",
                                 "Tindex_inventory"})
            QVERIFY2(windows::hasWindow(QLatin1String(name)), name);
    }
};

QTEST_MAIN(TestHistoryQueries)
#include "tst_history_queries.moc"
