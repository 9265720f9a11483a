/*
 * Writes batches of rows into a SQLite table through prepared INSERT statements run on the
 * connection's own handle. Full groups of rows go through a many-row statement and the remainder
 * through a one-row statement; both ways size the text buffer, bind the values, then step and
 * reset. Texts and bytes are bound without a copy, so neither the batch nor the buffer may move
 * between binding and stepping. A connection without a SQLite handle gets the general SQL INSERT
 * move instead.
 */
#include "move/TableMoves.h"

#include "engines/SqliteHandle.h"

#include <sqlite3.h>

#include <optional>
#include <vector>

#include <QStringEncoder>

namespace vess {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// SQLite: prepared INSERTs of many rows on the connection's own handle, each
// value bound as it is, without passing through QSqlQuery.
class SqliteInsertMove final : public SqlBatchMove
{
public:
    // With 3 columns and 2 rows per statement, m_many ends in VALUES (?,?,?),(?,?,?) and m_one in
    // VALUES (?,?,?). Table and column names enter the text as they come, so they must already be
    // in the form SQL expects. A row count of zero or less counts as 1.
    SqliteInsertMove(Database &db, sqlite3 *handle, const QString &table, const QStringList &columnNames, int rowsPerStatement,
                     MoveTally tally)
        : SqlBatchMove(db, tally), m_handle(handle), m_rowsPerStatement(qMax(1, rowsPerStatement))
    {
        const QString row = QLatin1Char('(') + QStringList(columnNames.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columnNames.join(QStringLiteral(", ")));
        // Prepared once: the statements outlive the savepoints rolled back.
        m_one = prepare(insert + row);
        // At one row per statement m_many stays null, which writeAll tests before it forms groups.
        if (m_rowsPerStatement > 1)
            m_many = prepare(insert + QStringList(m_rowsPerStatement, row).join(QLatin1Char(',')));
    }

private:
    Statement prepare(const QString &text)
    {
        sqlite3_stmt *s = nullptr;
        const QByteArray utf8 = text.toUtf8();
        // The persistent flag tells SQLite that the statement will be kept and run many times. A
        // failed prepare leaves s null, so the throw has nothing to finalize.
        if (sqlite3_prepare_v3(m_handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw sqliteError(m_handle);
        return Statement(s);
    }

    void writeAll(const CellBatch &rows) override
    {
        int at = 0;
        // With 10 rows and 4 per statement this runs at 0 and 4 and stops at 8, since 8 + 4 is
        // more than 10; rows 8 and 9 are then written singly.
        for (; m_many && at + m_rowsPerStatement <= rows.size(); at += m_rowsPerStatement) {
            makeRoomForTexts(rows, at, m_rowsPerStatement);
            // SQLite numbers parameters from 1, and the count runs on across the rows of a
            // statement: with 3 columns, the second row starts at 4.
            int position = 1;
            for (int r = at; r < at + m_rowsPerStatement; ++r)
                bindRow(m_many.get(), rows, r, &position);
            execute(m_many.get());
        }
        for (; at < rows.size(); ++at)
            writeOne(rows, at);
    }

    void writeOne(const CellBatch &rows, int row) override
    {
        // The buffer has to be readied here too, since bindText writes wherever m_textEnd points
        // and does not check the room left.
        makeRoomForTexts(rows, row, 1);
        int position = 1;
        bindRow(m_one.get(), rows, row, &position);
        execute(m_one.get());
    }

    void bindRow(sqlite3_stmt *s, const CellBatch &rows, int row, int *position)
    {
        // A row that has been converted is taken from its converted values; the batch's cells are
        // read only when there are none.
        if (const PendingRow *converted = rows.converted(row)) {
            for (const QVariant &v : converted->values)
                bind(s, (*position)++, v);
            return;
        }
        for (int c = 0; c < rows.columns(); ++c)
            bind(s, (*position)++, rows.cell(row, c));
    }

    // Texts of converted rows are bound in UTF-8 from one buffer per
    // statement, sized before binding so that no pointer into it moves;
    // cells are bound from the batch.
    void makeRoomForTexts(const CellBatch &rows, int first, int count)
    {
        // requiredSpace gives an upper bound for the encoded length, not the exact length, so the
        // texts written later fit whatever characters they hold.
        qsizetype room = 0;
        for (int r = first; r < first + count; ++r)
            if (const PendingRow *converted = rows.converted(r))
                for (const QVariant &v : converted->values)
                    room += m_utf8.requiredSpace(textLength(v));
        // Never empty: an empty text needs a pointer that is not null.
        if (qsizetype(m_texts.size()) < room + 1)
            m_texts.resize(size_t(room + 1));
        // Writing starts again at the front, over the texts of the previous statement, which has
        // already run. The buffer grows when needed and is not shrunk, so later statements reuse
        // it.
        m_textEnd = m_texts.data();
    }

    // The characters of a value bound as text; 0 for the others.
    static qsizetype textLength(const QVariant &v)
    {
        // These cases must agree with those in bind(): a type that is bound as text there but
        // counted as 0 here would write past the room reserved.
        switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString *>(v.constData())->size();
        case QMetaType::UnknownType: case QMetaType::QByteArray: case QMetaType::Double: case QMetaType::Float:
        case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            return 0;
        default:
            return v.isNull() ? 0 : v.toString().size();
        }
    }

    int bindText(sqlite3_stmt *s, int position, QStringView text)
    {
        char *start = m_textEnd;
        // The encoder returns the end of what it wrote, so the difference is the length in bytes:
        // a euro sign, one UTF-16 unit, moves m_textEnd on by 3. The length is passed on, so no
        // closing zero is needed.
        m_textEnd = m_utf8.appendToBuffer(start, text);
        return sqlite3_bind_text(s, position, start, int(m_textEnd - start), SQLITE_STATIC);
    }

    // Bytes live in the batch until the statement has run and are bound
    // without a copy. An empty text or blob stays empty: a
    // null pointer would bind NULL.
    void bind(sqlite3_stmt *s, int position, const QVariant &v)
    {
        int rc = SQLITE_OK;
        // The type is looked at before nullness, so a null QString is bound as an empty text and a
        // null QByteArray as an empty blob; NULL comes from a variant without a type or from a
        // null value in the default case.
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(s, position);
            break;
        case QMetaType::QString:
            rc = bindText(s, position, *static_cast<const QString *>(v.constData()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray &bytes = *static_cast<const QByteArray *>(v.constData());
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(s, position, 0)
                                 : sqlite3_bind_blob(s, position, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::Double:
            rc = sqlite3_bind_double(s, position, *static_cast<const double *>(v.constData()));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(s, position, *static_cast<const qlonglong *>(v.constData()));
            break;
        // A float is narrower than a double, so it is converted instead of being read through a
        // double pointer as above.
        case QMetaType::Float:
            rc = sqlite3_bind_double(s, position, v.toDouble());
            break;
        // These types differ in width, so the variant converts them to 64 bits; true becomes 1 and
        // false 0.
        case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            rc = sqlite3_bind_int64(s, position, v.toLongLong());
            break;
        default:
            // The string made here is a temporary, but bindText encodes it into m_texts before it
            // goes, so the bound pointer stays good. Types without a case of their own are stored
            // as their text form.
            rc = v.isNull() ? sqlite3_bind_null(s, position) : bindText(s, position, v.toString());
        }
        if (rc != SQLITE_OK)
            throw sqliteError(m_handle);
    }

    // A cell as it is: its text and bytes live in the batch until the
    // statement has run.
    void bind(sqlite3_stmt *s, int position, const Cell &cell)
    {
        int rc = SQLITE_OK;
        switch (cell.kind) {
        case Cell::Kind::Null:
            rc = sqlite3_bind_null(s, position);
            break;
        case Cell::Kind::Integer:
            rc = sqlite3_bind_int64(s, position, cell.integer);
            break;
        case Cell::Kind::Real:
            rc = sqlite3_bind_double(s, position, cell.real);
            break;
        case Cell::Kind::Text:
            rc = sqlite3_bind_text(s, position, cell.data, cell.size, SQLITE_STATIC);
            break;
        case Cell::Kind::Bytes:
            // The blob calls treat a null pointer as NULL, so an empty blob is bound by its length
            // alone, whatever cell.data holds.
            rc = cell.size == 0 ? sqlite3_bind_zeroblob(s, position, 0) : sqlite3_bind_blob(s, position, cell.data, cell.size, SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            throw sqliteError(m_handle);
    }

    void execute(sqlite3_stmt *s)
    {
        // An INSERT of this form returns no rows, so SQLITE_DONE is the one result that means
        // success.
        const int rc = sqlite3_step(s);
        // The error is read before the reset, which clears nothing but the statement.
        const std::optional<DbError> error = rc == SQLITE_DONE ? std::nullopt : std::optional<DbError>(sqliteError(m_handle));
        // Reset on success and failure alike: SQLite refuses new bindings on a statement that has
        // been stepped and not reset.
        sqlite3_reset(s);
        if (error)
            throw *error;
    }

    // Borrowed from the Qt connection and not closed here. The two statements belong to it and
    // have to be finalized before it closes.
    sqlite3 *m_handle;
    int m_rowsPerStatement;
    Statement m_many;
    Statement m_one;
    // Stateless, so half a surrogate pair at the end of one text is not carried over into the
    // next.
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> m_texts;
    // The next free byte in m_texts. It is set anew for each statement, because a resize may move
    // the buffer.
    char *m_textEnd = nullptr;
};

} // namespace

std::unique_ptr<SqlBatchMove> sqliteInsertMove(Database &db, const QString &table, const QStringList &columnNames, int rowsPerStatement,
                                               MoveTally tally)
{
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        return sqlInsertMove(db, table, columnNames, rowsPerStatement, tally);
    return std::make_unique<SqliteInsertMove>(db, handle, table, columnNames, rowsPerStatement, tally);
}

} // namespace vess
