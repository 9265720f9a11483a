#pragma once

#include "StockBatchLookup.h"

#include <QDialog>

class Database;
class LineTarget;
class QLabel;
class QLineEdit;
class QModelIndex;
class QSqlQueryModel;
class QTableView;

// "库存明细": the sales bill's stock look-up. Lists the stock lots that hold
// stock or have some lent out, shows the current lot's details (its cost
// price only to users with the right "W"), and on a double-click hands the
// lot and the stock total and average cost of its model, brand and
// warehouse to the sales line dialog, which writes into the target, the
// bill that opened this look-up. It stays open behind the dialog, so several
// lots can be taken in a row.
class Tstoragedetail2 : public QDialog
{
    Q_OBJECT
public:
    Tstoragedetail2(LineTarget &target, Database &db, QWidget *parent);

    // The last pick, kept until the next one.
    const PickedBatch &pickedBatch() const { return m_batch; }
    const BatchTotals &batchTotals() const { return m_totals; }
    QTableView *list() const { return DBGridEh1; }

    void bsSkinButton2Click(); // 确认: search
    void DBGridEh1DblClick();  // pick
    void bsSkinButton5Click(); // 销售历史
    void bsSkinButton1Click(); // 确定
    void bsSkinButton4Click(); // 退出

private:
    void showDetails(const QModelIndex &current);

    LineTarget &m_target;
    StockBatchLookup m_lookup;
    PickedBatch m_batch;
    BatchTotals m_totals;
    QSqlQueryModel *m_model;

    QLineEdit *bsSkinEdit1;  // 型号查询
    QLabel *bsSkinStdLabel9;  // 库存总数
    QLabel *bsSkinStdLabel11; // 平均进价
    QLabel *Panel1;
    QTableView *DBGridEh1;
    QLineEdit *bsSkinEdit2; // 型号规格
    QLineEdit *bsSkinEdit3; // 品牌
    QLineEdit *bsSkinEdit4; // 最低价
    QLineEdit *bsSkinEdit5; // 批发价
    QLineEdit *bsSkinEdit6; // 零售价
    QLineEdit *bsSkinEdit7; // 当前数量
    QLineEdit *Edit1;       // 成本价
};
