#pragma once

#include "StockBatchLookup.h"

#include <QDialog>

#include <functional>

class Database;
class LineTarget;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class PagedQueryModel;
class QTableView;
class TotalsRunner;

// What sets one document's stock-batch look-up apart from the others.
struct StockLookupMember {
    QString objectName;
    // The totals of a pick: over the model and brand, or also the warehouse.
    StockBatchLookup::Scope scope = StockBatchLookup::Scope::ModelAndBrand;
    bool searchFillsTotals = false;    // a search shows the listed lots' stock and average cost
    bool listEnabledAtCreation = true;
    bool emptyResultKeepsList = false; // a search that finds nothing leaves the list enabled
    bool salesHistory = false;         // 销售历史 opens the sales history for right "J3"
    bool crossReference = false;       // 型号对照 starts the configured program
    QString okCaption = QStringLiteral("确定"); // bsSkinButton1, which closes the look-up
    bool borderIcons = true;           // minimise and close
    bool staysOnTop = false;
    QString panelText = QStringLiteral("正在读取数据。。。。。");
    bool historyButtons = true;        // 销售历史 and 型号对照 shown at all
    bool costColumn = false;           // the list shows 进货成本价 to users with the right "W"
    // Opens the document's line dialog for the pick, writing into target.
    std::function<void(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent)>
        openLineDialog;
};

// "库存明细": the stock-batch look-up of the documents that take their lines
// from stock. Lists the stock lots that hold stock or have some lent out,
// shows the current lot's details (its cost price only to users with the
// right "W"), and on a double-click hands the lot and the totals of its model
// and brand (and warehouse) to the document's line dialog, which writes into
// the target, the document that opened this look-up. It stays open behind
// the dialog, so several lots can be taken in a row. Each document has its
// member, a StockLookupMember.
class StockBatchLookupWindow : public QDialog
{
    Q_OBJECT
public:
    StockBatchLookupWindow(const StockLookupMember &member, LineTarget &target, Database &db, QWidget *parent);

    // The last pick, kept until the next one.
    const PickedBatch &pickedBatch() const { return m_batch; }
    const BatchTotals &batchTotals() const { return m_totals; }
    QTableView *list() const { return DBGridEh1; }
    // The listed lots' totals of the last search are still to come.
    bool totalsPending() const;

    void bsSkinButton2Click(); // 确认: search
    void DBGridEh1DblClick();  // pick
    void bsSkinButton5Click(); // 销售历史
    void bsSkinButton6Click(); // 型号对照
    void bsSkinButton1Click(); // 确定 or 打印
    void bsSkinButton4Click(); // 退出

private:
    void showDetails(const QModelIndex &current);
    void showListedTotals(const BatchTotals &listed);

    StockLookupMember m_member;
    LineTarget &m_target;
    StockBatchLookup m_lookup;
    PickedBatch m_batch;
    BatchTotals m_totals;
    PagedQueryModel *m_model;
    TotalsRunner *m_listedTotals;

    QLineEdit *bsSkinEdit1;  // 型号查询
    QPushButton *bsSkinButton6; // 型号对照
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
