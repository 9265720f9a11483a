#include "PagedQueryModel.h"

#include "Database.h"
#include "FailureCause.h"
#include "MessageService.h"
#include "Sql.h"

PagedQueryModel::PagedQueryModel(Database &db, QObject *parent, int pageSize)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_pageSize(qMax(1, pageSize))
{
}

QList<QSqlRecord> PagedQueryModel::readPage() const
{
    QSqlQuery q =
        sql::exec(m_db, m_db.dialect().pageRows(m_select, int(m_rows.size()), m_pageSize), m_values);
    QList<QSqlRecord> page;
    while (q.next())
        page << q.record();
    return page;
}

void PagedQueryModel::setStatement(const QString &select, const QVariantList &values)
{
    beginResetModel();
    m_select = select;
    m_values = values;
    m_rows.clear();
    m_columns = {};
    m_atEnd = true;
    try {
        QSqlQuery q = sql::exec(m_db, m_db.dialect().pageRows(m_select, 0, m_pageSize), m_values);
        m_columns = q.record();
        while (q.next())
            m_rows << q.record();
        m_atEnd = m_rows.size() < m_pageSize;
    } catch (...) {
        endResetModel();
        throw;
    }
    for (int c = 0; c < m_columns.count(); ++c)
        m_columns.setValue(c, QVariant());
    placeCellTexts();
    endResetModel();
}

void PagedQueryModel::clear()
{
    beginResetModel();
    m_select.clear();
    m_values.clear();
    m_rows.clear();
    m_columns = {};
    m_atEnd = true;
    endResetModel();
}

void PagedQueryModel::setCellText(const QString &column, const CellText &text)
{
    m_textsByName.insert(column.toLower(), text);
    placeCellTexts();
}

void PagedQueryModel::setTitles(const QStringList &titles)
{
    beginResetModel();
    m_titles.clear();
    for (int c = 0; c < titles.size(); ++c)
        m_titles.insert(c, titles.at(c));
    m_titledColumns = int(titles.size());
    endResetModel();
}

void PagedQueryModel::placeCellTexts()
{
    m_texts.clear();
    for (int c = 0; c < m_columns.count(); ++c) {
        const auto text = m_textsByName.constFind(m_columns.fieldName(c).toLower());
        if (text != m_textsByName.constEnd())
            m_texts.insert(c, *text);
    }
}

QSqlRecord PagedQueryModel::record(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : m_columns;
}

int PagedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PagedQueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.isEmpty() ? m_titledColumns : m_columns.count();
}

QVariant PagedQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = m_rows.at(index.row()).value(index.column());
    if (role == Qt::DisplayRole) {
        const auto text = m_texts.constFind(index.column());
        if (text != m_texts.constEnd())
            return (*text)(v);
    }
    return v;
}

QVariant PagedQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto title = m_titles.constFind(section);
        if (title != m_titles.constEnd())
            return *title;
        if (section >= 0 && section < m_columns.count())
            return m_columns.fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool PagedQueryModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.count()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_titles.insert(section, value);
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool PagedQueryModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void PagedQueryModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QList<QSqlRecord> page;
    try {
        page = readPage();
    } catch (const DbError &e) {
        m_atEnd = true;
        qWarning("%s", qPrintable(e.text()));
        emit readFailed(withFailureCause(msgbox::databaseFailureText(), e));
        return;
    }
    m_atEnd = page.size() < m_pageSize;
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    m_rows << page;
    endInsertRows();
}
