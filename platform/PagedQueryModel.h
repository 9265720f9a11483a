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

// A SELECT ending in its ORDER BY, with its values to bind.
struct PagedStatement {
    QString select;
    QVariantList values;
};

// A read-only list of a query's rows, read a page at a time as the view
// scrolls to them (the view calls fetchMore at the end of the list). A list
// over a table of many years opens with its first page, and no query stays
// open between pages. The statement must order its rows by a unique key, so
// that pages neither repeat nor skip rows.
class PagedQueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A few screens of a list: enough to scroll on, little to read.
    static constexpr int defaultPageSize = 64;

    explicit PagedQueryModel(Database &db, QObject *parent = nullptr, int pageSize = defaultPageSize);

    // Replaces the rows with the first page of the statement, a SELECT
    // ending in its ORDER BY with its values bound. Throws DbError and keeps
    // no rows then.
    void setStatement(const QString &select, const QVariantList &values = {});
    void setStatement(const PagedStatement &statement) { setStatement(statement.select, statement.values); }
    void clear();

    // The columns (without values), and the values of one row.
    QSqlRecord record() const { return m_columns; }
    QSqlRecord record(int row) const;
    // Every row read; the last page may still be unread.
    bool allRead() const { return m_atEnd; }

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
    QList<QSqlRecord> readPage() const;
    void placeCellTexts();

    Database &m_db;
    int m_pageSize;
    QString m_select;
    QVariantList m_values;
    QSqlRecord m_columns;
    QList<QSqlRecord> m_rows;
    QHash<int, QVariant> m_titles;
    int m_titledColumns = 0;
    QHash<QString, CellText> m_textsByName;
    QHash<int, CellText> m_texts;
    bool m_atEnd = true;
};
