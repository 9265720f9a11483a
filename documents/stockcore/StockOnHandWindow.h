#pragma once

#include "StockOnHand.h"

#include <QDialog>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class PagedQueryModel;
class QTableView;
class QTableWidget;
class TotalsRunner;

// The stock look-ups by model, brand and warehouse: "（总）现货资源查询" with
// the prices of the current lot and the way to the stock alarm, and
// "（本地）库存明细" with the stock total, average and value at cost, the
// current lot's details (its cost only for the right "W"), the sales history,
// the model interchange table and the export. Only reads.
class StockOnHandWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { Total, Local };

    StockOnHandWindow(Kind kind, Database &db, QWidget *parent = nullptr);

    QLineEdit *modelEdit() const { return m_edits.at(0); }
    QLineEdit *brandEdit() const { return m_edits.at(1); }
    QLineEdit *depotEdit() const { return m_edits.at(2); }
    QTableView *list() const { return m_list; }
    PagedQueryModel *rows() const { return m_model; }
    // The totals of the last search are still to come.
    bool totalsPending() const;
    // The label values by caption ("库存总数：", "数量 ：", "成本价：" ...).
    QString value(const QString &caption) const;
    // The model and brand of the current lot, for the sales history.
    QString rememberedModel() const { return m_model_; }
    QString rememberedBrand() const { return m_brand; }

    void search();
    void exportList();
    void togglePrices();
    void openAlarm();
    void openSalesHistory();

private:
    void showCurrent(int row);
    void setValue(const QString &caption, const QString &text);
    void showTotals(const StockOnHandTotals &totals);
    void pickInto(QLineEdit *edit, bool warehouse);
    QLabel *addValue(const QString &caption, const QString &start);

    Kind m_kind;
    Database &m_db;
    StockOnHand m_stock;
    QList<QLineEdit *> m_edits;
    QTableView *m_list = nullptr;
    PagedQueryModel *m_model = nullptr;
    TotalsRunner *m_totals = nullptr;
    QLabel *m_busy = nullptr;
    QPushButton *m_exportButton = nullptr;
    QList<std::pair<QString, QWidget *>> m_values; // caption, label or edit
    QList<QWidget *> m_priceWidgets;
    QString m_model_;
    QString m_brand;
};

// "检测库存数量": after its question, lists the stock totals below their
// minimum, and prints them.
class Tselectquantity : public QDialog
{
    Q_OBJECT
public:
    static const QString layoutPath; // Report/StockSup.json

    explicit Tselectquantity(Database &db, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    // Asks, then fills the list; false when the user said No.
    bool check();
    void print();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Database &m_db;
    QTableWidget *m_grid = nullptr;
    QLabel *m_busy = nullptr;
    bool m_asked = false;
};

namespace stockonhandwindows {
void registerWindows();
}
