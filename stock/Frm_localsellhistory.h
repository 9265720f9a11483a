#pragma once

#include <QDialog>

class Database;
class PagedQueryModel;
class QTableView;

// "销售历史记录": the sales of the model and brand last current in a local
// stock window, lot by lot, read a page at a time. One instance is created
// hidden at start; nothing shows it.
class Tlocalsellhistory : public QDialog
{
    Q_OBJECT
public:
    explicit Tlocalsellhistory(Database &db, QWidget *parent = nullptr);

    QTableView *list() const { return DBGridEh1; }
    PagedQueryModel *rows() const { return m_model; }

private:
    PagedQueryModel *m_model = nullptr;
    QTableView *DBGridEh1 = nullptr;
};
