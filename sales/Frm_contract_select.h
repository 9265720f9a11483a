#pragma once

#include "ContractDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLineEdit;
class QTableWidget;

// "双击选中合同": the contract draft picker. Lists every line of the saved
// contracts at once and narrows the list as the user types; the current
// line's details show beside it; a double-click loads the whole contract of
// the line, header, terms and lines, and closes. The pick belongs to this
// instance; 退出 leaves nothing picked.
class Tcontract_select : public QDialog
{
    Q_OBJECT
public:
    explicit Tcontract_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<ContractDraftLine> &rows() const { return m_rows; }
    const ContractDraftContent &pickedDraft() const { return m_draft; }

    void bsSkinEdit1KeyUp();   // search as one types
    void DBGridEh1DblClick();
    void bsSkinButton1Click(); // 退出

private:
    void search();
    void showDetails(int row);

    Database &m_db;
    QList<ContractDraftLine> m_rows;
    ContractDraftContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QTableWidget *DBGridEh1;
    QLineEdit *bsSkinEdit2; // 型号规格
    QLineEdit *bsSkinEdit3; // 品牌
    QLineEdit *bsSkinEdit4; // 单价
    QLineEdit *bsSkinEdit5; // 数量
    QLineEdit *bsSkinEdit6; // 总额
};
