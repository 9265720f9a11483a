#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// What makes one of the ranking windows: its query, its grid, its total
// boxes, its print and whether it exports. The frame (RankingWindow,
// RankingQuery, RankingPrint) is written once; the windows differ only here.

// A grid column: its header and what fills it.
struct RankingColumn {
    enum class Fill { Field, Rank, Empty, Frequency };
    QString title;
    Fill fill = Fill::Field;
    QString field; // Field: the query's column, lower case
    int width = 100;
};

// A total box: its label and the query column it adds up over the ranked
// rows; a whole sum is shown without decimals.
struct RankingTotal {
    QString label;
    QString field;
    bool whole = false;
};

// A column of the print table, bound from a field of a ranked row ("mno"
// binds the rank, "fre" the frequency).
struct RankingPrintColumn {
    enum class Type { Text, Number, Whole };
    QString column;
    QString field;
    Type type = Type::Text;
    QString heading;
    Qt::Alignment align = Qt::AlignLeft;
    bool money = false;  // ##,###,##0.00 in the detail rows
    bool summed = false; // its sum in the summary row
};

struct RankingSetup {
    QString className;
    QString objectName;
    QString caption;
    int width = 674;
    int height = 420;

    // The query, with two bound values for the range (from, and the day
    // after to) unless the ranking has no range.
    QString sql;
    bool dated = true;
    QString fromLabel = QStringLiteral("销售日期  ");
    QString topLabel = QStringLiteral("查询前  ");
    // Tmodel_fre: the frequency is this count per day of the range.
    QString countField;

    QList<RankingColumn> columns;
    int rowCount = 500; // rows of the grid before a query, the header row included
    bool centredHeader = false;
    QList<RankingTotal> totals; // the left box, then the right one if any

    bool exports = true;       // else the fourth button is "图表" and does nothing
    bool keepsGridAfterPrint = false;
    // Buttons: 导出EXCEL (or 图表), 打印, 退出.
    int exportButton = 4;
    int printButton = 3;
    int exitButton = 5;

    QString printTable;
    QList<RankingPrintColumn> printColumns; // in the table's column order
    QStringList printOrder;                 // print columns, left to right
    QString printCaption;
    QString printTitle;
    QString rangeCaption = QStringLiteral("统计时间：");
    QString printDateCaption = QStringLiteral("打印时间：");
    QString subtotalCaption; // a 小计 row above the summary row when set
    QString summaryCaption = QStringLiteral("合计：");
    bool summaryMoney = false;

    static const QList<RankingSetup> &all();
    static const RankingSetup *find(const QString &className);

    QStringList titles() const;
    const RankingPrintColumn *printColumn(const QString &column) const;
};
