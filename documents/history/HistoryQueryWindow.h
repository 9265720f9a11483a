#pragma once

#include "HistoryQuery.h"

#include <QDialog>

class Database;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class PagedQueryModel;
class QTableView;
class TotalsRunner;

// A history query over one document ledger, configured by its member: the
// filters, the date range (a year back to today), the lines in date order
// with quantity and amount totals, the current line's details and the export
// of the list to .xls. Only reads.
class HistoryQueryWindow : public QDialog
{
    Q_OBJECT
public:
    HistoryQueryWindow(const HistoryMember &member, Database &db, QWidget *parent = nullptr);

    QTableView *list() const { return m_list; }
    PagedQueryModel *rows() const { return m_model; }
    // The totals of the last search are still to come.
    bool totalsPending() const;
    QLineEdit *filter(int index) const { return m_filters.value(index); }
    QDateEdit *fromDate() const { return m_from; }
    QDateEdit *toDate() const { return m_to; }
    QString quantityTotal() const;
    QString amountTotal() const;
    // The text of the detail field with this caption.
    QString detail(const QString &caption) const;

    void search();
    void exportList();
    void drillDown(); // a double-click on the current line, as the member says

signals:
    void totalsShown();

private:
    void showDetails(int row);
    void showTotals(const HistoryTotals &totals);
    void pick(int filterIndex);

    const HistoryMember &m_member;
    Database &m_db;
    HistoryQuery m_query;
    QList<QLineEdit *> m_filters;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QLineEdit *m_quantityTotal = nullptr;
    QLineEdit *m_amountTotal = nullptr;
    QLabel *m_busy = nullptr;
    QTableView *m_list = nullptr;
    PagedQueryModel *m_model = nullptr;
    TotalsRunner *m_totals = nullptr;
    QList<QLineEdit *> m_details;
    bool m_found = false; // the last search listed lines
};

namespace historywindows {
// Keeps the member and registers its window under its name, on the
// program's database.
void registerMember(const HistoryMember &member);
} // namespace historywindows
