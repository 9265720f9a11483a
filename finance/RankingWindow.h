#pragma once

#include "RankingQuery.h"
#include "RankingSetup.h"

#include <QWidget>

class Database;
class QLineEdit;
class QPushButton;
class QTableView;
class RankingModel;

// The frame of the ranking windows: a date range, the top-N box, 查询
// ranking the groups of the range, the grid with the rank, the total boxes,
// 打印 through the ranking's print table and 导出EXCEL. Each ranking is this
// frame with its RankingSetup, registered under the setup's class name.
// The grid is a view over the rows the ranking read, so only the rows seen
// are painted; print and export read the same rows.
class RankingWindow : public QWidget
{
    Q_OBJECT
public:
    RankingWindow(Database &db, const RankingSetup &setup, QWidget *parent = nullptr);

    const RankingSetup &setup() const { return m_setup; }
    QTableView *grid() const { return StringGrid1; }
    QString cell(int col, int row) const;
    // Rows of the latest ranking still shown (none after a print that blanks).
    int rankedRows() const { return int(m_ranking.rows.size()); }

    void bsSkinButton1Click(); // 查询
    void printClick();         // 打印
    void exportClick();        // 导出EXCEL; 图表 does nothing
    void exitClick();          // 退出

    static QString printFailedText() { return QStringLiteral("你执行失败! "); }

private:
    void blankGrid();

    Database &m_db;
    const RankingSetup &m_setup;
    Ranking m_ranking;

    QLineEdit *bsSkinMaskEdit1 = nullptr;
    QLineEdit *bsSkinMaskEdit2 = nullptr;
    QLineEdit *bsSkinEdit1 = nullptr; // top N
    QLineEdit *bsSkinEdit2 = nullptr;
    QLineEdit *bsSkinEdit3 = nullptr;
    RankingModel *m_rows = nullptr;
    QTableView *StringGrid1 = nullptr;
    QPushButton *bsSkinButton1 = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
};
