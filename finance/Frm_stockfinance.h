#pragma once

#include "SettlementWindow.h"

#include <QDialog>

class QTableWidget;

// "进货付款": payments against the open payable lines of one posted goods
// receipt, numbered "pa_"; 进货明细 shows and prints the receipt's lines.
class Tstockfinance : public SettlementWindow
{
    Q_OBJECT
public:
    explicit Tstockfinance(QWidget *parent = nullptr); // on dm->Database1
    explicit Tstockfinance(Database &db, QWidget *parent = nullptr);

    void bsSkinButton7Click() override; // 进货明细

protected:
    std::unique_ptr<OpenDocumentPicker> makePicker() override;
};

// "查询结果": every payable line of one goods receipt, settled or not; 打印
// prints them ("入库单打印").
class Tstock_fin_de : public QDialog
{
    Q_OBJECT
public:
    Tstock_fin_de(Database &db, const QString &stockno, QWidget *parent = nullptr);

    int rowCount() const;
    void bsSkinButton1Click(); // 打印

private:
    Database &m_db;
    QString m_stockno;
    QTableWidget *DBGridEh1;
};
