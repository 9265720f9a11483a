/*
 * Feeds an item view from one ordered query, with a separate statement for each page. setStatement
 * reads page 0 and works out where page 1 starts; fetchMore then appends a page at a time, and
 * noteNextStart adds each following start to m_starts. Rows are held in m_pages, from which keep
 * drops the page shown longest ago, so data and record go through pageOf, which reads a dropped
 * page again from its recorded start. Pages must first be read in order, because readPage needs
 * the start left by the page before.
 */
#include "PagedQueryModel.h"

#include "Database.h"
#include "FailureCause.h"
#include "MessageService.h"
#include "Sql.h"

#include <QMetaObject>

namespace {

QString joined(const QStringList &parts, const QString &keyword, const QString &separator)
{
    return parts.isEmpty() ? QString() : keyword + parts.join(separator);
}

QString statementText(const PagedStatement &s, QStringList conditions)
{
    // The bound goes after the other conditions, so boundValues has to append its value last:
    // marks and values are matched by position.
    if (!s.from.isEmpty())
        conditions << s.from;
    return s.select + joined(conditions, QStringLiteral(" WHERE "), QStringLiteral(" AND "))
           + joined(s.groupBy, QStringLiteral(" GROUP BY "), QStringLiteral(", "))
           + joined(s.order, QStringLiteral(" ORDER BY "), QStringLiteral(", "));
}

} // namespace

QString PagedStatement::text() const
{
    return statementText(*this, conditions);
}

QVariantList PagedStatement::boundValues() const
{
    return from.isEmpty() ? values : values + QVariantList{fromValue};
}

// Both sizes are raised to at least 1. Row numbers are divided by the page size, and pageOf
// expects the page it has just read to survive keep.
PagedQueryModel::PagedQueryModel(Database &db, QObject *parent, int pageSize, int keptPages)
    : QAbstractTableModel(parent)
    , m_db(db)
    , m_pageSize(qMax(1, pageSize))
    , m_keptPages(qMax(1, keptPages))
{
}

QList<PagedQueryModel::Row> PagedQueryModel::readPage(int page, QSqlRecord *columns) const
{
    PagedStatement statement = m_statement;
    int skip = 0;
    if (page > 0) {
        const PageStart &start = m_starts.at(page);
        // With a unique key the seek can start strictly after the last row, so nothing is skipped.
        // Otherwise it starts at the key itself and the tied rows already read are skipped. An
        // empty key allows no seek: the statement runs from its top and tie is a plain row offset.
        const bool past = m_statement.unique && !start.key.isEmpty();
        if (!start.key.isEmpty()) {
            // The seek starts at or after the bound's row already.
            statement.from.clear();
            // Only as many order columns as the key has values take part. The seek's values go to
            // the end of statement.values, matching its condition at the end of the list.
            statement.conditions << m_db.dialect().rowsFrom(m_statement.order.mid(0, start.key.size()), start.key,
                                                            !past, &statement.values);
        }
        skip = past ? 0 : start.tie;
    }
    QSqlQuery q = sql::exec(m_db, m_db.dialect().pageRows(statement.text(), skip, m_pageSize), statement.boundValues());
    if (columns)
        *columns = q.record();
    QList<Row> rows;
    const int width = q.record().count();
    while (q.next()) {
        Row row;
        row.reserve(width);
        for (int c = 0; c < width; ++c)
            row << q.value(c);
        rows << row;
    }
    return rows;
}

namespace {

// NULL only equals NULL: a NULL number is no 0.
bool sameKey(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).isNull() != b.at(i).isNull() || (!a.at(i).isNull() && a.at(i) != b.at(i)))
            return false;
    return true;
}

} // namespace

QVariantList PagedQueryModel::keyOf(const Row &row, qsizetype length) const
{
    QVariantList key;
    for (qsizetype i = 0; i < length; ++i)
        key << row.value(m_keyColumns.at(i));
    return key;
}

// The columns a page seeks along after this row: those never NULL, and
// where NULL sorts first, every further one the row has a value in (rows
// with NULL there come before it, so the seek passes them rightly).
qsizetype PagedQueryModel::seekLength(const Row &row) const
{
    qsizetype length = qMin(qsizetype(m_statement.seekColumns), m_keyColumns.size());
    if (m_statement.unique || !m_db.dialect().nullsFirst())
        return length;
    // Stops at the first NULL. With one seek column and a last row whose order columns hold 5,
    // NULL, 7, the key is just 5; the 7 behind the NULL is not used.
    while (length < m_keyColumns.size() && !row.value(m_keyColumns.at(length)).isNull())
        ++length;
    return length;
}

// The next page starts after this page's last row; when rows equal to it in
// the seek columns go on, it skips those read already.
void PagedQueryModel::noteNextStart(int page, const QList<Row> &rows) const
{
    if (page + 1 < m_starts.size() || rows.isEmpty())
        return;
    const qsizetype length = seekLength(rows.last());
    PageStart next{keyOf(rows.last(), length), 0};
    // Counts equal rows back from the end of the page: if the last 3 of 64 rows share the key, the
    // next page seeks to that key and skips 3.
    for (auto row = rows.crbegin(); row != rows.crend() && sameKey(keyOf(*row, length), next.key); ++row)
        ++next.tie;
    // The whole page shares the key it started from, so the rows skipped before it count too. A
    // page of 64 equal rows that began with tie 3 gives 67; without the sum the next page would
    // repeat rows.
    if (next.tie == rows.size() && page > 0 && sameKey(m_starts.at(page).key, next.key))
        next.tie += m_starts.at(page).tie;
    if (m_starts.isEmpty())
        m_starts << PageStart{}; // the first page starts at the top
    m_starts << next;
}

void PagedQueryModel::keep(int page, const QList<Row> &rows) const
{
    // The new page gets the highest clock value, so the loop below never evicts it and pageOf can
    // look it up straight afterwards. Inserting or erasing here can invalidate a pointer pageOf
    // returned earlier.
    m_pages.insert(page, KeptPage{rows, ++m_clock});
    while (m_pages.size() > m_keptPages) {
        auto oldest = m_pages.begin();
        for (auto p = m_pages.begin(); p != m_pages.end(); ++p)
            if (p.value().shown < oldest.value().shown)
                oldest = p;
        m_pages.erase(oldest);
    }
}

void PagedQueryModel::setStatement(const PagedStatement &statement)
{
    beginResetModel();
    m_statement = statement;
    m_starts.clear();
    m_pages.clear();
    m_keyColumns.clear();
    m_rereadFailed = false;
    m_rows = 0;
    m_columns = {};
    m_atEnd = true;
    try {
        QSqlRecord columns;
        const QList<Row> rows = readPage(0, &columns);
        m_columns = columns;
        // Keeps the positions of an unbroken run of leading order columns. It stops at the first
        // one not selected, because key values are paired with order columns by index.
        for (const QString &column : std::as_const(m_statement.order)) {
            const int c = m_columns.indexOf(column);
            Q_ASSERT_X(c >= 0 || m_keyColumns.size() >= m_statement.seekColumns, "PagedQueryModel",
                       "a seek column is not selected");
            if (c < 0)
                break;
            m_keyColumns << c;
        }
        m_rows = int(rows.size());
        m_atEnd = m_rows < m_pageSize;
        noteNextStart(0, rows);
        keep(0, rows);
    } catch (...) {
        // The reset must be closed before the exception leaves, or attached views would stay in
        // the middle of it. Without a statement and with m_rows at 0, the model is empty.
        m_statement = {};
        endResetModel();
        throw;
    }
    // m_columns serves as the template for record, so it must carry field names but no values of a
    // row.
    for (int c = 0; c < m_columns.count(); ++c)
        m_columns.setValue(c, QVariant());
    placeCellTexts();
    endResetModel();
}

void PagedQueryModel::clear()
{
    beginResetModel();
    m_statement = {};
    m_starts.clear();
    m_pages.clear();
    m_keyColumns.clear();
    m_rows = 0;
    m_columns = {};
    m_atEnd = true;
    endResetModel();
}

// Texts are stored by lower-case name and placed by position here and in setStatement, so they can
// be set before or after a statement and carry over to the next one.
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

// The page holding a row, read again when it was dropped. Null when it
// cannot be read; the failure is told once, after the view has painted.
const QList<PagedQueryModel::Row> *PagedQueryModel::pageOf(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    const int page = row / m_pageSize;
    auto kept = m_pages.find(page);
    if (kept != m_pages.end()) {
        kept->shown = ++m_clock;
        return &kept->rows;
    }
    // Views ask for many cells in one paint. After one failed read, dropped pages stay blank
    // without another query or message until setStatement clears the flag; pages still in memory
    // are served above.
    if (m_rereadFailed)
        return nullptr;
    try {
        keep(page, readPage(page));
    } catch (const DbError &e) {
        m_rereadFailed = true;
        qWarning("%s", qPrintable(e.text()));
        const QString text = withFailureCause(msgbox::databaseFailureText(), e);
        auto *self = const_cast<PagedQueryModel *>(this);
        // Queued because data can be called while a view paints, and a slot that opens a box there
        // would run an event loop inside the paint. The const_cast is needed to emit from a const
        // method.
        QMetaObject::invokeMethod(self, [self, text] { emit self->readFailed(text); }, Qt::QueuedConnection);
        return nullptr;
    }
    return &m_pages.find(page)->rows;
}

QSqlRecord PagedQueryModel::record(int row) const
{
    const QList<Row> *page = pageOf(row);
    const int at = row % m_pageSize;
    // A page read again may be shorter than before if rows have since gone from the database, so
    // the position is checked against its present size.
    if (!page || at >= page->size())
        return m_columns;
    QSqlRecord r = m_columns;
    const Row &values = page->at(at);
    for (int c = 0; c < values.size() && c < r.count(); ++c)
        r.setValue(c, values.at(c));
    return r;
}

int PagedQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int PagedQueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.isEmpty() ? m_titledColumns : m_columns.count();
}

QVariant PagedQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QList<Row> *page = pageOf(index.row());
    const int at = index.row() % m_pageSize;
    if (!page || at >= page->size())
        return {};
    const QVariant v = page->at(at).value(index.column());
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
    // Titles can be changed only for columns of a loaded statement; before that, setTitles is the
    // way to set them.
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
    // Exact because a short page sets m_atEnd and ends fetching: with 128 rows in pages of 64 this
    // is page 2.
    const int page = m_rows / m_pageSize;
    QList<Row> rows;
    try {
        rows = readPage(page);
    } catch (const DbError &e) {
        // Stops the view from asking for the same failing page again and again.
        m_atEnd = true;
        qWarning("%s", qPrintable(e.text()));
        emit readFailed(withFailureCause(msgbox::databaseFailureText(), e));
        return;
    }
    // When the row count is an exact multiple of the page size, one more read returns nothing and
    // sets the end here.
    m_atEnd = rows.size() < m_pageSize;
    if (rows.isEmpty())
        return;
    noteNextStart(page, rows);
    beginInsertRows({}, m_rows, m_rows + int(rows.size()) - 1);
    keep(page, rows);
    m_rows += int(rows.size());
    endInsertRows();
}
