#pragma once

#include <QDialog>

class Database;
class QLabel;
class QSqlRecord;
class QTableView;

// "销售明细记录": the stock lots one sale line drew, with the sum of their
// quantities under the list.
class TSellDetail_Frm : public QDialog
{
    Q_OBJECT
public:
    TSellDetail_Frm(Database &db, const QString &model, const QString &company, const QString &sellid,
                    QWidget *parent = nullptr);

    // The lots of a line of the sales history (model, company, srid), shown
    // modally: the sales history's double-click. Throws DbError.
    static void showLotsOf(Database &db, const QSqlRecord &line, QWidget *parent);

    QTableView *list() const { return m_list; }
    QString quantityFooter() const;

private:
    QTableView *m_list = nullptr;
    QLabel *m_footer = nullptr;
};
