/*
 * Builds the list of ranking setups, where a class name leads to a query, its grid columns,
 * totals, print table and captions. build() fills the list block by block from small helpers and
 * hands finished setups to add(); all() runs it once and keeps the result, and find() searches it.
 * The parts of a setup are tied together by the aliases in its query: grid columns, totals and
 * print columns name the fields they read by alias, so a renamed alias has to change in them too.
 * Dated queries take two bound values, the start and then the excluded end.
 */
#include "RankingSetup.h"

#include <algorithm>

namespace {

using Fill = RankingColumn::Fill;
using Type = RankingPrintColumn::Type;

// Titles and captions hold Chinese text and must be decoded as UTF-8. QLatin1String, used below
// for field and column names, would garble them and is fit for plain ASCII alone.
QString u(const char *text) { return QString::fromUtf8(text); }

// The name must be an alias or column that the setup's query selects, since it is the link between
// the grid column and the result.
RankingColumn field(const char *title, const char *name, int width = 110)
{
    return {u(title), Fill::Field, QLatin1String(name), width};
}
// Carries no field name: none of the queries selects a rank, so Fill::Rank has to tell where the
// cell comes from.
RankingColumn rank(const char *title, int width = 89) { return {u(title), Fill::Rank, {}, width}; }
// Names no field either. With the defaults it is an untitled column of width 3, which several
// setups put last; with a title and a width it is a headed column without data.
RankingColumn empty(const char *title = "", int width = 3) { return {u(title), Fill::Empty, {}, width}; }

// The label is kept with its trailing blanks, which are part of the text. whole is set for a
// quantity, as in the depot ranking, and left off for amounts.
RankingTotal total(const char *label, const char *name, bool whole = false)
{
    return {u(label), QLatin1String(name), whole};
}

// Print columns by kind: the rank, a key, an amount, a whole number.
RankingPrintColumn pRank(const char *heading)
{
    // The column reads from mno, a name no query here selects, so its value can't come out of the
    // result like that of the other keys. The money and summed flags keep their defaults.
    return {QStringLiteral("mno"), QStringLiteral("mno"), Type::Text, u(heading), Qt::AlignHCenter};
}
// The first name is the column in the print table, the second the query's alias it is filled from:
// pKey("client", "clien", ...) puts clien into client. Swapping the two still compiles, as both
// are plain text.
RankingPrintColumn pKey(const char *column, const char *from, const char *heading,
                        Qt::Alignment align = Qt::AlignHCenter)
{
    return {QLatin1String(column), QLatin1String(from), Type::Text, u(heading), align};
}
// The closing true marks the column as summed. money can be switched off without losing that, the
// right alignment or the Number type.
RankingPrintColumn pMoney(const char *column, const char *from, const char *heading, bool money = true)
{
    return {QLatin1String(column), QLatin1String(from), Type::Number, u(heading), Qt::AlignRight, money, true};
}
// As pMoney() but of type Whole, and without money unless asked for. It is summed as well, so a
// quantity gets its sum without further setting.
RankingPrintColumn pWhole(const char *column, const char *from, const char *heading, bool money = false)
{
    return {QLatin1String(column), QLatin1String(from), Type::Whole, u(heading), Qt::AlignRight, money, true};
}

// The ranges every dated ranking applies, on its own date column.
QString range(const char *column)
{
    // Both %1 take the same column, while the question marks stay for the values to be bound. The
    // end is excluded, so to take in the whole of 31 January the second value must be 1 February.
    // The blanks at both ends keep the clause apart from the SQL it is joined to.
    return QStringLiteral(" WHERE %1 >= ? AND %1 < ? ").arg(QLatin1String(column));
}

// The sale ledger by one or two keys, with sales total and gross profit.
QString salesQuery(const QString &keys, const QString &groupBy, const QString &order, bool quantity = false)
{
    // For the client ranking this gives SELECT client AS clien, SUM(sumtotal) AS sum1,
    // SUM(selltotal) AS sum2 FROM selltable2 WHERE selltime >= ? AND selltime < ? GROUP BY client
    // ORDER BY sum1 DESC, clien. groupBy takes the table's own column names, since standard SQL
    // knows no select aliases there; order may use the aliases. With quantity a third sum, quan,
    // follows.
    return QStringLiteral("SELECT %1, SUM(sumtotal) AS sum1, SUM(selltotal) AS sum2%2 FROM selltable2")
               .arg(keys, quantity ? QStringLiteral(", SUM(quantity) AS quan") : QString())
           + range("selltime") + QStringLiteral("GROUP BY %1 ORDER BY %2").arg(groupBy, order);
}

QList<RankingSetup> build()
{
    QList<RankingSetup> all;
    // Takes its setup by value, so that the caption can be filled in on the copy. A print caption
    // of its own must be set before the call; one left empty becomes the window's caption.
    const auto add = [&all](RankingSetup s) {
        if (s.printCaption.isEmpty())
            s.printCaption = s.caption;
        all << s;
    };
    // Fits queries that call their sums sum1 and sum2, as salesQuery() does. Rankings with other
    // aliases need totals of their own.
    const QList<RankingTotal> salesTotals{total("销售总额     ", "sum1"), total("总毛利      ", "sum2")};

    // Sales rankings over selltable2.
    {
        RankingSetup s;
        s.className = u("Tclient_sum");
        s.objectName = u("client_sum");
        s.caption = u("销售总额排行");
        // The key follows the sum in the order so that clients with equal sales come out in the
        // same sequence each time; otherwise the database could swap their ranks between two runs.
        s.sql = salesQuery(u("client AS clien"), u("client"), u("sum1 DESC, clien"));
        s.columns = {empty("别名", 78), field("客户名称", "clien", 195), field("销售总额", "sum1", 141),
                     field("销售毛利", "sum2", 110), rank("总排名 ", 89), empty()};
        s.rowCount = 101;
        s.centredHeader = true;
        s.totals = salesTotals;
        s.printTable = u("client_print");
        s.printColumns = {pKey("client", "clien", "客户名称", Qt::AlignLeft), pMoney("total", "sum1", "销售总额"),
                          pMoney("sell", "sum2", "销售毛利"), pRank("总排名")};
        // The order lists columns by their print table names, not by query alias: total is the one
        // filled from sum1. Each entry needs a print column of that name above, since
        // printColumn() returns nullptr for others.
        s.printOrder = QStringList{u("mno"), u("client"), u("total"), u("sell")};
        s.printCaption = u("销售总额报表");
        s.printTitle = u("客 户 销 售 额 统 计 ");
        s.summaryCaption = u("合计：  ");
        s.summaryMoney = true;
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tclient_sell");
        s.objectName = u("client_sell");
        s.caption = u("销售毛利总额");
        // The same sums as in the sales ranking, sorted by sum2 instead. A client with sales of
        // 900 and profit of 50 stands below one with sales of 300 and profit of 80.
        s.sql = salesQuery(u("client AS clien"), u("client"), u("sum2 DESC, clien"));
        s.columns = {empty("别名", 78), field("客户名称", "clien", 195), field("销售毛利", "sum2", 141),
                     field("销售总额", "sum1", 110), rank("总排名 ", 89), empty()};
        s.centredHeader = true;
        s.totals = {total("销售毛利     ", "sum2"), total("销售总额     ", "sum1")};
        s.printTable = u("client_sprint");
        s.printColumns = {pKey("client", "clien", "客 户 名 称", Qt::AlignLeft), pMoney("total", "sum1", "销售总额"),
                          pMoney("sell", "sum2", "销售毛利"), pRank("总排名")};
        // The print columns above are declared with total before sell; it is this list that puts
        // the gross profit first, as in the grid.
        s.printOrder = QStringList{u("mno"), u("client"), u("sell"), u("total")};
        s.printTitle = u("客 户 毛 利 统 计");
        s.summaryMoney = true;
        add(s);
    }
    // Common part of two model windows, which pass in their own grid columns, print table, print
    // order and titles. The query and the print columns are shared, so a change to either reaches
    // both windows.
    const auto modelRanking = [&](const char *cls, const char *obj, const char *caption, QList<RankingColumn> cols,
                                  const char *table, QStringList order, const char *title) {
        RankingSetup s;
        s.className = u(cls);
        s.objectName = u(obj);
        s.caption = u(caption);
        // Grouping by model and company keeps the same model of two makers as two rows. The final
        // true adds quan, which the grid columns of both callers and the quantity print column
        // read.
        s.sql = salesQuery(u("model AS mode, company AS com"), u("model, company"), u("sum1 DESC, mode, com"), true);
        s.columns = cols;
        s.totals = salesTotals;
        s.printTable = u(table);
        s.printColumns = {pKey("model", "mode", "型号规格", Qt::AlignLeft), pKey("company", "com", "品牌"),
                          pMoney("total", "sum1", "销售总额"), pMoney("sell", "sum2", "总毛利"),
                          pWhole("quantity", "quan", "总数量"), pRank("总排名")};
        s.printOrder = order;
        s.printTitle = u(title);
        s.rangeCaption = u("统计时间： ");
        // The setup is returned without being added, so a caller can still adjust it. One that
        // leaves out add() would drop its window from the list without an error.
        return s;
    };
    {
        RankingSetup s = modelRanking(
            "Tmodelsum", "modelsum", "型号销售排行",
            {field("     规格型号", "mode"), field("     生产厂", "com"), field("     销售总额", "sum1"),
             field("     总毛利", "sum2"), field("     总数量  ", "quan"), rank("     总排名")},
            "model_print", {u("model"), u("company"), u("total"), u("sell"), u("quantity"), u("mno")},
            "型 号 销 售 统 计");
        s.exports = false;
        add(s);
    }
    {
        RankingSetup s = modelRanking(
            "Tmodelsell", "modelsell", "型号毛利排行",
            {field("      规格型号", "mode"), field("      生产厂", "com"), field("      总毛利", "sum2"),
             field("      总销售", "sum1"), field("      总数量", "quan"), rank("      总排名")},
            "model_sprint", {u("model"), u("company"), u("sell"), u("total"), u("quantity"), u("mno")},
            "型  号  毛  利  统 计");
        s.printColumns[2].heading = u("销售总额");
        s.rangeCaption = u("统计时间：");
        add(s);
    }
    // One key of selltable2: its window, the key's column and alias, the
    // order (sum1 sales, sum2 gross profit) and the print.
    struct SingleKey {
        // key is the column in selltable2 and alias its name in the result, used by both the grid
        // and the print column. Neither is quoted in the SQL, so both have to be valid bare names.
        const char *cls, *obj, *caption, *key, *alias, *header;
        // Decides three things at once: the sum sorted by, which amount comes first in the grid,
        // and which comes first in print.
        bool gross;
        int rows;
        bool centred;
        // tableKey is the key's name in the print table and may differ from key: addressing is
        // printed into address. firstMoney and secondMoney head the amounts in printed order, so
        // with gross set firstMoney belongs to sum2.
        const char *table, *tableKey, *title, *rankHeading, *keyHeading, *firstMoney, *secondMoney;
    };
    // The entries are filled in by position, and nearly all members are plain text, so two swapped
    // strings compile without a warning. Keep to the order of the struct when adding one.
    const QList<SingleKey> singles{
        {"Tsell_taskman", "sell_taskman", "业务员销售排行", "taskman", "man", "     销售人员", false, 500, true,
         "tasksum", "taskman", " 业 务 员 销 售 额 排 行  ", "总 排 名 ", "业 务 员 ", "总 销 售 额", " 总 毛 利 "},
        {"Tsellman_sum", "sellman_sum", "业务员毛利排行", "taskman", "man", "     销售人员", true, 50, false,
         "tasksell", "taskman", " 业 务 员 毛 利 排 行 ", "总 排 名 ", " 任 务 人 ", "总毛利", "总销售额"},
        {"Tsell_calling", "sell_calling", "按行业销售额排行", "calling", "cal", "     行业名称", false, 500, false,
         "call_sum", "calling", "行 业 销 售 额 排 行 ", "总排名", "行业名称", "总销售额", "总毛利"},
        {"Tsell_addressing", "sell_addressing", "按地区销售额排行", "addressing", "addr", "     地区名称", false, 500,
         false, "selladdress", "address", " 地 区 分 类 销 售 额 排 行 ", "总排名", "地区名称", "总销售额", "总毛利"},
        {"Tcalling_sum", "calling_sum", "按行业毛利排行", "calling", "cal", "     行业名称", true, 500, false,
         "callingsum", "calling", " 按 行 业 毛 利 排 行  ", "总排名", "行业名称", "总毛利", "总金额"},
        {"Taddressing_sum", "addressing_sum", "按地区毛利排行", "addressing", "addr", "     地区名称", true, 500, false,
         "addresssum", "address", " 按 地 区 分 毛 利 排 行 ", "总 排 名 ", "地 区 名 称", "总 毛 利 ", "总 销 售 额"},
        {"Tclass_sum", "class_sum", "按分类销售排行", "class", "cla", "     产品分类", false, 50, false, "classsum",
         "class", " 按 分 类 销 售  排 行 ", "总排名", "分类名称", "总销售额", "总毛利"},
        {"Tcompany_sum", "company_sum", "按品牌销售排行", "company", "com", "     品牌分类", false, 50, false,
         "companysum", "company", " 按 品 牌 销 售 排 行  ", "总排名", "品牌名称", "总金额", "总毛利"},
    };
    for (const SingleKey &k : singles) {
        // A fresh setup for each key, so that the exceptions set further down for one window don't
        // carry over to the next.
        RankingSetup s;
        s.className = u(k.cls);
        s.objectName = u(k.obj);
        s.caption = u(k.caption);
        const QString alias = QLatin1String(k.alias);
        // With key addressing, alias addr and gross set, the three arguments become "addressing AS
        // addr", "addressing" and "sum2 DESC, addr".
        s.sql = salesQuery(QStringLiteral("%1 AS %2").arg(QLatin1String(k.key), alias), QLatin1String(k.key),
                           QStringLiteral("%1 DESC, %2").arg(k.gross ? u("sum2") : u("sum1"), alias));
        const RankingColumn sales = field("     总销售额", "sum1");
        const RankingColumn gross = field("     总毛利", "sum2");
        // The sum the ranking sorts by stands right after the key, the other one behind it.
        s.columns = {field(k.header, k.alias), k.gross ? gross : sales, k.gross ? sales : gross, rank("     总排名")};
        s.rowCount = k.rows;
        s.centredHeader = k.centred;
        s.totals = salesTotals;
        s.printTable = u(k.table);
        // The class name is wrapped in QLatin1String so that the text is compared and not a
        // pointer. One window aligns its key to the left, the others centre it.
        s.printColumns = {pKey(k.tableKey, k.alias, k.keyHeading,
                               QLatin1String(k.cls) == u("Taddressing_sum") ? Qt::AlignLeft : Qt::AlignHCenter),
                          pMoney("total", "sum1", k.gross ? k.secondMoney : k.firstMoney),
                          pMoney("sell", "sum2", k.gross ? k.firstMoney : k.secondMoney), pRank(k.rankHeading)};
        // The key is named by its print table column here, not by alias. With gross set the order
        // is mno, key, sell, total, which matches firstMoney and secondMoney.
        s.printOrder = QStringList{u("mno"), QLatin1String(k.tableKey)}
                       + (k.gross ? QStringList{u("sell"), u("total")} : QStringList{u("total"), u("sell")});
        s.printTitle = u(k.title);
        // Exceptions for single windows, applied over the defaults of the setup. They hang on the
        // class name, so one renamed in the list above has to be renamed here as well, or its
        // captions fall back to the defaults.
        if (s.className == u("Tsell_taskman")) {
            s.summaryCaption = u("合 计：");
            s.printDateCaption = u("打印日期：");
        } else if (s.className == u("Tsellman_sum")) {
            s.summaryCaption = u(" 合 计 ：");
        } else if (s.className == u("Tsell_calling")) {
            s.rangeCaption = u("统计时间： ");
        }
        // Compared by name like the captions above: the two rankings by taskman set the flag, the
        // other six clear it.
        s.keepsGridAfterPrint = s.className == u("Tsell_taskman") || s.className == u("Tsellman_sum");
        add(s);
    }

    // Models by quantity, frequency and number of buyers.
    const auto modelPrint = [] {
        return QList<RankingPrintColumn>{pKey("model", "mode", "型号规格", Qt::AlignLeft), pKey("company", "com", "品牌")};
    };
    {
        RankingSetup s;
        s.className = u("Tsell_model");
        s.objectName = u("sell_model");
        s.caption = u("按型号销售数量排行");
        // Sorted by the number of pieces, not by money: 20 pieces for 100 in total come before 5
        // pieces for 900. The final true is needed here, as without it there would be no quan to
        // sort by.
        s.sql = salesQuery(u("model AS mode, company AS com"), u("model, company"), u("quan DESC, mode, com"), true);
        s.columns = {field("      型号规格", "mode"), field("      品牌", "com"),     field("      总数量", "quan"),
                     field("      总销售额", "sum1"), field("      总毛利", "sum2"), rank("      总排名")};
        s.totals = salesTotals;
        s.printTable = u("sellmodel");
        // The gross profit goes into a print column named selltotal here, where the other rankings
        // over selltable2 call it sell. The print order below has to use the same name.
        s.printColumns = modelPrint() + QList<RankingPrintColumn>{pWhole("quantity", "quan", "总数量"),
                                                                  pMoney("total", "sum1", "总金额"),
                                                                  pMoney("selltotal", "sum2", "总毛利"), pRank("总排名")};
        s.printOrder = QStringList{u("mno"), u("model"), u("company"), u("total"), u("selltotal"), u("quantity")};
        s.printCaption = u("型号销售排行报表");
        s.printTitle = u(" 按 型 号 销 售 额 排 行   ");
        s.subtotalCaption = u("小计：");
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tmodel_fre");
        s.objectName = u("model_fre");
        s.caption = u("按销售频率排行");
        // COUNT(*) counts sale lines, not pieces: three lines of 10 pieces give a sunt of 3 and a
        // quan of 30. The query is written out because salesQuery() has no place for the count;
        // its other aliases are the same, so salesTotals still fits.
        s.sql = QStringLiteral("SELECT COUNT(*) AS sunt, model AS mode, company AS com, SUM(sumtotal) AS sum1, "
                               "SUM(selltotal) AS sum2, SUM(quantity) AS quan FROM selltable2")
                + range("selltime") + QStringLiteral("GROUP BY model, company ORDER BY sunt DESC, mode, com");
        // Must repeat the alias of COUNT(*) in the query above, as the frequency column itself
        // names no field.
        s.countField = u("sunt");
        // The frequency column is spelled out because no helper makes one. Its field name is
        // empty, and sunt isn't among the grid's columns.
        s.columns = {field("      型号规格", "mode"),  field("      品牌", "com"),
                     {u("      频率"), Fill::Frequency, {}, 110},
                     field("      总销售额", "sum1"), field("      总毛利", "sum2"),
                     field("      总数量", "quan"),   rank("      总排名")};
        s.totals = salesTotals;
        s.printTable = u("modelfre");
        // No query selects a fre, so like mno it can't be read from the result. pMoney() sets
        // summed whatever its arguments, which is why the flag is cleared afterwards.
        RankingPrintColumn fre = pMoney("fre", "fre", "销售频率");
        fre.summed = false;
        s.printColumns = modelPrint() + QList<RankingPrintColumn>{fre, pMoney("total", "sum1", "总销售额"),
                                                                  pMoney("sell", "sum2", "总毛利"),
                                                                  pWhole("quantity", "quan", "总数量"), pRank("总排名")};
        s.printOrder = QStringList{u("mno"), u("model"), u("company"), u("fre"), u("total"), u("sell"), u("quantity")};
        s.printTitle = u(" 型 号 销 售 频 率 排 行 ");
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tmodel_cl");
        s.objectName = u("model_cl");
        s.caption = u("按型号购买数量排行");
        // DISTINCT counts a client once however often he buys the model: three sales to one client
        // and one to another give a cod of 2. Sales without a client (null) are left out of that
        // count but still add to the sums.
        s.sql = QStringLiteral("SELECT model AS ms, company AS co, COUNT(DISTINCT client) AS cod, SUM(sumtotal) AS su, "
                               "SUM(selltotal) AS su2, SUM(quantity) AS qu FROM selltable2")
                + range("selltime") + QStringLiteral("GROUP BY model, company ORDER BY cod DESC, ms, co");
        s.columns = {field("       型号规格", "ms"), field("      品牌", "co"),    field("      客户数", "cod"),
                     field("      总销售额", "su"),  field("      总毛利", "su2"), field("      总数量", "qu"),
                     rank("      总排名")};
        // salesTotals can't serve here, since this query calls its sums su and su2.
        s.totals = {total("总毛利    ", "su2"), total("   销售总额     ", "su")};
        s.exports = false;
        s.printTable = u("model_clqu");
        // The number of buyers is printed as centred text like a key, but with summed switched on,
        // which pKey() leaves at its default.
        RankingPrintColumn buyers = pKey("client", "cod", "客户数");
        buyers.summed = true;
        s.printColumns = {pKey("model", "ms", "型号规格", Qt::AlignLeft), pKey("company", "co", "品牌"), buyers,
                          pMoney("total", "su", "总金额"), pMoney("sell", "su2", "总毛利"),
                          pWhole("quantity", "qu", "总数量"), pRank("总排名")};
        s.printOrder = QStringList{u("mno"), u("model"), u("company"), u("client"), u("total"), u("sell"), u("quantity")};
        s.printCaption = u("按型号购买数量");
        s.printTitle = u(" 按 型 号 购 买 数 量 排 行  ");
        add(s);
    }

    // Receivables and receipts. The receipt rankings add up each receivable
    // line once (its amount stands on every receipt of it), then the lines.
    {
        RankingSetup s;
        s.className = u("Tclient_balance");
        s.objectName = u("client_balance");
        s.caption = u("客户欠款排行");
        // A client with lines of 1000 and 500, of which 400 and 500 are paid, has a balance of
        // 1500 - 900 = 600. The two sums are taken apart because SUM skips nulls: a line with a
        // null alreadytotal still adds its total. Should alreadytotal be null on all of a client's
        // lines, the balance is null too.
        s.sql = QStringLiteral("SELECT client, SUM(selltotal) AS seto, SUM(total) AS toa, "
                               "SUM(total) - SUM(alreadytotal) AS balance FROM sellfinance")
                + range("selltime") + QStringLiteral("GROUP BY client ORDER BY balance DESC, client");
        s.columns = {field("      单位名称", "client", 195), field("      欠款总额", "balance"),
                     field("      总毛利", "seto"),         field("      总销售额", "toa"),
                     rank("      总排名"),                  empty()};
        s.rowCount = 101;
        s.centredHeader = true;
        s.totals = {total("客户欠款额              ", "balance"), total("总毛利      ", "seto")};
        s.exports = false;
        s.printTable = u("clientbalance");
        s.printColumns = {pKey("client", "client", "单位名称", Qt::AlignLeft), pMoney("balance", "balance", "客户欠款"),
                          pMoney("selltotal", "seto", "总毛利"), pMoney("total", "toa", "总销售额"), pRank("排名")};
        s.printOrder = QStringList{u("mno"), u("client"), u("balance"), u("total"), u("selltotal")};
        s.printCaption = u("销售欠款排行");
        s.printTitle = u(" 客 户 欠 款 排 行 ");
        s.rangeCaption = u("时间：");
        s.subtotalCaption = u("小计");
        s.summaryCaption = u("合计");
        s.summaryMoney = true;
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tclient_pay");
        s.objectName = u("client_pay");
        s.caption = u("客户回款排行");
        // A line of 1000 with two receipts, 300 when 200 was already paid and 100 when 500 was,
        // gives tot 1000, ontt 400 and alon 200 + 400 = 600, so 400 is left for ta. Summing the
        // receipts directly would count the 1000 twice. The reckoning rests on alreadytotal being
        // what was paid before the receipt it stands on.
        s.sql = QStringLiteral("SELECT client, SUM(ontt) AS ot, SUM(seto) AS sess, SUM(tot) AS tn, "
                               "SUM(tot - alon) AS ta FROM (SELECT client, sellno, seid, MAX(total) AS tot, "
                               "MAX(selltotal) AS seto, SUM(ontotal) AS ontt, MIN(alreadytotal) + SUM(ontotal) AS alon "
                               "FROM sellpayment")
                + range("sellpaytime")
                + QStringLiteral("GROUP BY client, sellno, seid) line_receipts GROUP BY client ORDER BY ot, client");
        s.columns = {field("单位名称", "client", 195), field("总收款", "ot"),   field("总毛利", "sess"),
                     field("总销售额", "tn"),          rank("总排名"),          field("客户欠款", "ta"),
                     empty()};
        s.rowCount = 101;
        s.centredHeader = true;
        s.totals = {total("收款额        ", "ot"), total("总毛利      ", "sess")};
        s.exports = false;
        s.printTable = u("clientpay");
        s.printColumns = {pKey("client", "client", "单位名称", Qt::AlignLeft), pMoney("ontotal", "ot", "客户回款"),
                          pMoney("selltotal", "sess", "总毛利"), pMoney("total", "tn", "总销售额"), pRank("排名"),
                          pMoney("balance", "ta", "客户欠款")};
        // The debt is declared last among the print columns but printed straight after the
        // receipts; the order goes by this list.
        s.printOrder = QStringList{u("mno"), u("client"), u("ontotal"), u("balance"), u("total"), u("selltotal")};
        s.printTitle = u(" 客 户 回 款 排 行 ");
        s.rangeCaption = u("时间：");
        s.printDateCaption = u("打印时间： ");
        s.subtotalCaption = u("小计");
        s.summaryCaption = u("合计");
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tstocksell_pay");
        s.objectName = u("stocksell_pay");
        s.caption = u("销售人员欠款排行");
        // Works like the balance by client, with ttal as total less alreadytotal. att is selected
        // for the total below, as neither the grid nor the print shows it, so it must not be
        // dropped as unread.
        s.sql = QStringLiteral("SELECT taskman, SUM(total) AS tot, SUM(selltotal) AS stt, "
                               "SUM(total) - SUM(alreadytotal) AS ttal, SUM(alreadytotal) AS att FROM sellfinance")
                + range("selltime") + QStringLiteral("GROUP BY taskman ORDER BY taskman");
        s.columns = {field("      任务人", "taskman"), field("      总欠款额     ", "ttal"), field("      总销售额", "tot"),
                     field("      总毛利", "stt"),     rank("      总排名")};
        s.rowCount = 50;
        s.totals = {total("总收款         ", "att"), total("总毛利   ", "stt")};
        s.exports = false;
        s.printTable = u("stocksellpay");
        s.printColumns = {pRank("总排名"), pKey("taskman", "taskman", "业务员"), pMoney("balance", "ttal", "总欠款额"),
                          pMoney("total", "tot", "总销售额"), pMoney("selltotal", "stt", "总毛利")};
        s.printOrder = QStringList{u("mno"), u("taskman"), u("balance"), u("total"), u("selltotal")};
        s.printTitle = u(" 销 售 人 员 欠 款 排 行  ");
        s.subtotalCaption = u("小计：");
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Ttaskmansell_pay");
        s.objectName = u("taskmansell_pay");
        s.caption = u("销售人员回款排行");
        // The same two steps as for the receipts by client, without the debt and so without
        // alreadytotal. taskman is part of the inner key: a line whose receipts name two people
        // counts with its full amount for both.
        s.sql = QStringLiteral("SELECT taskman, SUM(tt) AS ttcn, SUM(sett) AS secn, SUM(ontt) AS ontot FROM "
                               "(SELECT taskman, sellno, seid, MAX(total) AS tt, MAX(selltotal) AS sett, "
                               "SUM(ontotal) AS ontt FROM sellpayment")
                + range("sellpaytime")
                + QStringLiteral("GROUP BY taskman, sellno, seid) line_receipts GROUP BY taskman "
                                 "ORDER BY ontot DESC, taskman");
        s.columns = {field("      任务人", "taskman"), field("      总收款     ", "ontot"), field("      总毛利", "secn"),
                     field("      总销售额", "ttcn"),  rank("      总排名")};
        s.totals = {total("总收款         ", "ontot"), total("总毛利   ", "secn")};
        s.exports = false;
        s.printTable = u("taskmansellpay");
        s.printColumns = {pRank("总排名"), pKey("taskman", "taskman", "业务员"),
                          pMoney("ontotal", "ontot", "总收款", false), pMoney("total", "ttcn", "总销售额", false),
                          pMoney("selltotal", "secn", "总毛利", false)};
        s.printOrder = QStringList{u("mno"), u("taskman"), u("ontotal"), u("total"), u("selltotal")};
        s.printTitle = u(" 销 售 人 员 回 款 排 行 ");
        s.subtotalCaption = u("小计：");
        add(s);
    }

    // Purchases and payables.
    {
        RankingSetup s;
        s.className = u("Tstock_supplier");
        s.objectName = u("stock_supplier");
        s.caption = u("供应商进货排行");
        // sum1 is the purchase amount here and there is no sum2, so the setup needs its own total
        // and can't take salesTotals.
        s.sql = QStringLiteral("SELECT supplier AS sup, SUM(total) AS sum1, SUM(quantity) AS quan FROM stockfinance")
                + range("stocktime") + QStringLiteral("GROUP BY supplier ORDER BY sum1 DESC, sup");
        s.fromLabel = u("开始日期  ");
        s.columns = {field("     公司名称", "sup", 195), field("     进货金额", "sum1"), field("     进货数量", "quan"),
                     rank("     总排名"), empty()};
        s.rowCount = 101;
        s.totals = {total("总金额      ", "sum1")};
        s.keepsGridAfterPrint = true;
        s.printTable = u("stock_supp");
        s.printColumns = {pKey("supplier", "sup", "供 应 商 名 称", Qt::AlignLeft), pMoney("total", "sum1", "进 货 金 额 "),
                          pWhole("quantity", "quan", "进 货 数 量 ", true), pRank("总排名")};
        s.printOrder = QStringList{u("mno"), u("supplier"), u("total"), u("quantity")};
        s.printCaption = u("stsu_print");
        s.printTitle = u(" 供 应 商 进 货 排 行 ");
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tstock_pay");
        s.objectName = u("stock_pay");
        s.caption = u("供应商欠款排行");
        // Total less alreadytotal, as for the clients, but over stockfinance. A purchase of 2000
        // with 500 paid leaves a balance of 1500 next to a tt of 2000.
        s.sql = QStringLiteral("SELECT supplier, SUM(total) - SUM(alreadytotal) AS balance, SUM(total) AS tt "
                               "FROM stockfinance")
                + range("stocktime") + QStringLiteral("GROUP BY supplier ORDER BY balance DESC, supplier");
        s.fromLabel = u("开始日期   ");
        s.columns = {rank("      排名"), field("          单位名称  ", "supplier", 195), field("      客户欠款", "balance"),
                     field("      进货金额", "tt"), empty()};
        s.rowCount = 101;
        s.totals = {total("总欠款额         ", "balance")};
        s.exports = false;
        s.printTable = u("supplierbalance");
        s.printColumns = {pKey("supplier", "supplier", "单位名称 ", Qt::AlignLeft), pMoney("total", "tt", "进货金额"),
                          pMoney("balance", "balance", "客户欠款"), pRank("总排名")};
        s.printOrder = QStringList{u("mno"), u("supplier"), u("total"), u("balance")};
        s.printCaption = u("供应商欠款报表");
        s.printTitle = u(" 供 应 商 欠 款 额 排 行  ");
        s.rangeCaption = u("时间：");
        s.subtotalCaption = u("小计：");
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tsupplier_pay");
        s.objectName = u("supplier_pay");
        s.caption = u("供应商回款排行");
        // Counterpart of the receipts by client, with stockno and stid marking the line. A
        // purchase of 800 with payments of 200 when 100 was paid and 300 when 300 was gives tta
        // 800, tt 500 and altt 100 + 500 = 600, which leaves 200 for tttt. The subquery needs its
        // name line_payments, since several databases refuse a derived table without one.
        s.sql = QStringLiteral("SELECT supplier, SUM(tta) AS ttcn, SUM(tta) - SUM(altt) AS tttt, SUM(tt) AS ontt FROM "
                               "(SELECT supplier, stockno, stid, MAX(total) AS tta, "
                               "MIN(alreadytotal) + SUM(ontotal) AS altt, SUM(ontotal) AS tt FROM stockpayment")
                + range("paytime")
                + QStringLiteral("GROUP BY supplier, stockno, stid) line_payments GROUP BY supplier "
                                 "ORDER BY ontt DESC, supplier");
        s.fromLabel = u("开始日期   ");
        s.columns = {rank("      排名"), field("          单位名称  ", "supplier", 195), field("      总回款", "ontt"),
                     field("      总进货额", "ttcn"), field("      客户余额", "tttt")};
        s.rowCount = 50;
        s.totals = {total("总回款", "ontt")};
        s.exports = false;
        s.printTable = u("supplierpay");
        s.printColumns = {pRank("总排名"), pKey("supplier", "supplier", "单位名称", Qt::AlignLeft),
                          pMoney("ontotal", "ontt", "总回款"), pMoney("total", "ttcn", "总货款"),
                          pMoney("balance", "tttt", "客户欠额")};
        s.printOrder = QStringList{u("mno"), u("supplier"), u("ontotal"), u("total"), u("balance")};
        s.printTitle = u(" 供 应 商 回 款 排 行 ");
        s.rangeCaption = u("时间：");
        s.subtotalCaption = u("小计：");
        add(s);
    }

    // Stock value.
    {
        RankingSetup s;
        s.className = u("Tstorage_sum");
        s.objectName = u("storage_sum");
        s.caption = u("按型号统计资金占用");
        // Takes the stock as it stands, without range(), so there are no placeholders to bind.
        s.sql = QStringLiteral("SELECT model AS mode, company AS com, SUM(quantity) AS quan, SUM(total) AS tota "
                               "FROM storagedetail GROUP BY model, company ORDER BY tota DESC, mode, com");
        // Has to agree with the query: if range() were added above, the ranking would need its two
        // dates and this flag would have to go.
        s.dated = false;
        s.topLabel = u("查询前 ");
        s.columns = {field("      规格型号", "mode", 129), field("      生产厂", "com", 125),
                     field("      库存数量", "quan", 121), field("      总金额", "tota", 115), rank("      总排名", 116)};
        s.rowCount = 100;
        s.totals = {total("总金额   ", "tota")};
        s.exportButton = 2;
        s.printButton = 5;
        s.exitButton = 6;
        s.printTable = u("modelsump");
        s.printColumns = {pKey("model", "mode", "型号规格", Qt::AlignLeft), pKey("company", "com", "品牌"),
                          pWhole("quantity", "quan", "库存数量"), pMoney("total", "tota", "总金额"), pRank("总排名")};
        s.printOrder = QStringList{u("model"), u("company"), u("quantity"), u("total"), u("mno")};
        s.printTitle = u("统计型号资金占用");
        // Cleared explicitly instead of being left alone, so that no default caption for a period
        // or print date stays on a ranking without dates.
        s.rangeCaption.clear();
        s.printDateCaption.clear();
        add(s);
    }
    {
        RankingSetup s;
        s.className = u("Tstock_sum");
        s.objectName = u("stock_sum");
        s.caption = u("型号进货排行");
        // Adds up costtotal from stocktable2 by model and company, while the supplier ranking
        // reads total from stockfinance. Both call the result sum1, so the alias alone doesn't
        // tell which amount is meant.
        s.sql = QStringLiteral("SELECT model AS mode, company AS com, SUM(costtotal) AS sum1, SUM(quantity) AS quan "
                               "FROM stocktable2")
                + range("stocktime") + QStringLiteral("GROUP BY model, company ORDER BY sum1 DESC, mode, com");
        s.columns = {field("     规格型号", "mode", 122), field("     生产厂", "com", 122), field("     进货金额", "sum1", 126),
                     field("     进货数量", "quan", 119), rank("     部排名  ", 119)};
        s.rowCount = 100;
        s.totals = {total("总金额      ", "sum1")};
        s.printTable = u("stocksum");
        s.printColumns = {pKey("model", "mode", "规格型号", Qt::AlignLeft), pKey("company", "com", "品牌"),
                          pMoney("total", "sum1", "进货金额"), pWhole("quantity", "quan", "库存数量"), pRank("总排名")};
        s.printOrder = QStringList{u("mno"), u("model"), u("company"), u("total"), u("quantity")};
        s.printTitle = u("按 型 号 进 货 统 计 ");
        add(s);
    }
    // One key of storagedetail with its window and print. There is no separate name for the print
    // table's key column as in SingleKey: key serves for both, so the two columns must be called
    // the same.
    struct LotKey {
        const char *cls, *obj, *caption, *key, *alias, *header, *table, *keyHeading, *amountHeading, *title;
        int rows;
        bool exports;
    };
    const QList<LotKey> lots{
        {"Tstoragedetail_sum", "storagedetail_sum", "按库房统计资金排行", "depot", "dep", "    库房名称", "stdetail_sum",
         "库房名称", "总金额", "库 房 统 计 库 存 资 金", 500, false},
        {"Tstoragedetail_company", "storagedetail_company", "按品牌统计库存资金", "company", "com", "    生产厂名称",
         "stcompany_sum", "品牌名称", " 金  额 ", "按 品 牌 统 计 资 金", 50, true},
        {"Tstoragedetail_class", "storagedetail_class", "按分类统计库存", "class", "cla", "    产品分类名称",
         "stdetail_class", "产品分类", "总金额", "按 分 类 统 计 库 存  ", 50, true},
    };
    for (const LotKey &k : lots) {
        RankingSetup s;
        s.className = u(k.cls);
        s.objectName = u(k.obj);
        s.caption = u(k.caption);
        const QString alias = QLatin1String(k.alias);
        // The numbering of %1 and %2 starts afresh in each literal, because arg() runs on them
        // before they are joined. For depot this gives SELECT depot AS dep, ... FROM storagedetail
        // WHERE stocktime >= ? AND stocktime < ? GROUP BY depot ORDER BY sum1 DESC, dep.
        s.sql = QStringLiteral("SELECT %1 AS %2, SUM(total) AS sum1, SUM(quantity) AS quan FROM storagedetail")
                    .arg(QLatin1String(k.key), alias)
                + range("stocktime")
                + QStringLiteral("GROUP BY %1 ORDER BY sum1 DESC, %2").arg(QLatin1String(k.key), alias);
        s.fromLabel = u("开始日期  ");
        s.columns = {empty("    参考名称", 113), field(k.header, k.alias, 140), field("    总数量", "quan", 130),
                     field("    总金额", "sum1", 116), rank("    总排名 ", 109)};
        s.rowCount = k.rows;
        s.exports = k.exports;
        // The depot ranking differs from the other two in four places: a narrow empty column at
        // the end, a second total, an amount printed without money, and the quantity printed
        // before the amount.
        const bool byDepot = s.className == u("Tstoragedetail_sum");
        if (byDepot) {
            // Appends to the columns assigned above, so it has to come after that assignment,
            // which would otherwise overwrite it.
            s.columns << empty();
            // The true marks the second total as a whole number, since it adds up quan and not an
            // amount.
            s.totals = {total("销售总额     ", "sum1"), total("总数量  ", "quan", true)};
        } else {
            s.totals = {total("总金额      ", "sum1")};
        }
        s.printTable = u(k.table);
        s.printColumns = {pKey(k.key, k.alias, k.keyHeading, s.className == u("Tstoragedetail_company") ? Qt::AlignLeft
                                                                                                         : Qt::AlignHCenter),
                          pWhole("quantity", "quan", "总数量"), pMoney("total", "sum1", k.amountHeading, !byDepot),
                          pRank("总排名")};
        s.printOrder = byDepot ? QStringList{u("mno"), QLatin1String(k.key), u("quantity"), u("total")}
                               : QStringList{u("mno"), QLatin1String(k.key), u("total"), u("quantity")};
        // The print caption has to be in place before add(), which fills in the window's caption
        // where it finds none.
        if (s.className == u("Tstoragedetail_company")) {
            s.printCaption = u("按品牌统计资金");
            s.summaryCaption = u("合计： ");
        }
        s.printTitle = u(k.title);
        add(s);
    }
    return all;
}

} // namespace

const QList<RankingSetup> &RankingSetup::all()
{
    // Built on the first call and kept until the program ends; C++ makes sure that the
    // initialisation runs once even when several threads call at the same time. The list is const,
    // so references and pointers into it stay valid.
    static const QList<RankingSetup> setups = build();
    return setups;
}

// Compares the full name, with case, from the front of the list; if two setups shared a name the
// earlier one would win. The pointer leads into the list kept by all(), so the caller must not
// delete it, and has to check for nullptr when the name is unknown.
const RankingSetup *RankingSetup::find(const QString &className)
{
    const QList<RankingSetup> &setups = all();
    const auto it = std::find_if(setups.begin(), setups.end(),
                                 [&](const RankingSetup &s) { return s.className == className; });
    return it == setups.end() ? nullptr : &*it;
}

// Gives one title per column in column order, empty columns included, so that a title's index is
// also its column's index.
QStringList RankingSetup::titles() const
{
    QStringList t;
    for (const RankingColumn &c : columns)
        t << c.title;
    return t;
}

// Searches by the print table's name, not by the query's alias: in Tclient_sum "total" finds the
// column filled from sum1, while "sum1" finds nothing and gives nullptr. The pointer leads into
// this setup's own printColumns and holds as long as the setup lives and that list isn't changed.
const RankingPrintColumn *RankingSetup::printColumn(const QString &column) const
{
    for (const RankingPrintColumn &c : printColumns) {
        if (c.column == column)
            return &c;
    }
    return nullptr;
}
