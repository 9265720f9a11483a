#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Database;

// A list's statement in parts, so that a page can seek from the last row
// read along the list's order instead of counting rows from the start.
struct PagedStatement {
    QString select;         // "SELECT … FROM …"
    QStringList conditions; // joined by AND; each may hold ? marks
    QVariantList values;    // bound to the conditions' marks, in order
    // A lower bound of the order's first column ("srtime >= ?") and its
    // value, after the conditions: the first page reads from it, the pages
    // after it seek past it (SQLite would take the bound for its range
    // instead of the seek).
    QString from;
    QVariant fromValue;
    QStringList groupBy;
    // The list's order, every column ascending and selected under its own
    // name. Rows equal in every one of them must be equal in what the list
    // shows, so that the order is total for the user.
    QStringList order;
    // How many leading columns of the order are never NULL in the list's
    // rows: a page seeks along them, through an index on the order. Where
    // NULL sorts first, a page seeks along every leading column the last
    // row read has a value in.
    int seekColumns = 0;
    // Those leading columns alone tell the rows apart.
    bool unique = false;

    // The whole ordered statement and the values it binds.
    QString text() const;
    QVariantList boundValues() const;
};

// A read-only list of a query's rows, read a page at a time as the view
// scrolls to them (the view calls fetchMore at the end of the list). A page
// seeks from the last row of the page before it, so a page far down costs
// what the first one costs; no query stays open between pages. Only the
// pages last shown are kept: a row scrolled back to is read again.
class PagedQueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A few screens of a list: enough to scroll on, little to read.
    static constexpr int defaultPageSize = 64;
    // Pages kept in memory, those most recently shown.
    static constexpr int defaultKeptPages = 16;

    explicit PagedQueryModel(Database &db, QObject *parent = nullptr, int pageSize = defaultPageSize,
                             int keptPages = defaultKeptPages);

    // Replaces the rows with the first page of the statement. Throws
    // DbError and keeps no rows then.
    void setStatement(const PagedStatement &statement);
    void clear();

    // The columns (without values), and the values of one row.
    QSqlRecord record() const { return m_columns; }
    QSqlRecord record(int row) const;
    // Every row read; the last page may still be unread.
    bool allRead() const { return m_atEnd; }
    // Pages held in memory now.
    int keptPages() const { return int(m_pages.size()); }

    // How the cells of a column are shown, by the column's name; a column
    // without one shows its value as read.
    using CellText = std::function<QString(const QVariant &)>;
    void setCellText(const QString &column, const CellText &text);
    // Titles of the columns in order; a list without a statement yet shows
    // them over no rows.
    void setTitles(const QStringList &titles);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

signals:
    // Reading a further page failed; the list keeps what it shows. text is
    // for the user (the driver's own text goes to the log).
    void readFailed(const QString &text);

private:
    using Row = QVariantList;
    // Where a page starts: after the rows whose seek columns are `key`, of
    // which the pages before hold `tie` (rows equal to key come first).
    struct PageStart {
        QVariantList key;
        int tie = 0;
    };
    struct KeptPage {
        QList<Row> rows;
        quint64 shown = 0; // when a cell of it was last asked for
    };

    QList<Row> readPage(int page, QSqlRecord *columns = nullptr) const;
    void noteNextStart(int page, const QList<Row> &rows) const;
    const QList<Row> *pageOf(int row) const;
    void keep(int page, const QList<Row> &rows) const;
    QVariantList keyOf(const Row &row, qsizetype length) const;
    qsizetype seekLength(const Row &row) const;
    void placeCellTexts();

    Database &m_db;
    int m_pageSize;
    int m_keptPages;
    PagedStatement m_statement;
    QList<int> m_keyColumns; // positions of the order's columns in a row
    QSqlRecord m_columns;
    int m_rows = 0;
    bool m_atEnd = true;
    // The start of every page read so far but the first, by page.
    mutable QList<PageStart> m_starts;
    mutable QHash<int, KeptPage> m_pages;
    mutable quint64 m_clock = 0;
    mutable bool m_rereadFailed = false;
    QHash<int, QVariant> m_titles;
    int m_titledColumns = 0;
    QHash<QString, CellText> m_textsByName;
    QHash<int, CellText> m_texts;
};
