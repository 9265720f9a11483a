/*
 * Streams a SELECT's rows through COPY TO STDOUT and hands them out as cells or as raw lines. The
 * constructor starts the COPY, and each call to next or nextLine frees the line before and fetches
 * another, so what they returned lasts only until the following call. At the end finish collects
 * the closing results and throws if the server reported a failure. A reader dropped early drains
 * the remaining rows, which leaves the connection usable.
 */
#include "engines/PostgresRowReader.h"

#include "engines/PostgresHandle.h"

#include <libpq-fe.h>

#include <charconv>
#include <memory>
#include <optional>

namespace vess {

namespace {

struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// COPY's text format undone in place: \N alone is NULL; a backslash starts
// an escape (\b \f \n \r \t \v, up to three octal digits, \x and up to two
// hex digits, any other character itself). Returns the text's new size.
int unescape(char *text, int size)
{
    // Each escape is at least as long as what it stands for, so out never passes in and the text
    // can be rewritten in its own buffer.
    int out = 0;
    for (int in = 0; in < size; ++in) {
        char c = text[in];
        // A lone backslash at the very end has nothing to escape and is kept.
        if (c == '\\' && in + 1 < size) {
            c = text[++in];
            switch (c) {
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'v': c = '\v'; break;
            case 'x':
                // Without a hex digit after it, \x is simply the letter x.
                if (in + 1 < size && hexDigit(text[in + 1]) >= 0) {
                    int value = hexDigit(text[++in]);
                    if (in + 1 < size && hexDigit(text[in + 1]) >= 0)
                        value = value * 16 + hexDigit(text[++in]);
                    c = char(value);
                }
                break;
            default:
                if (isOctal(c)) {
                    int value = c - '0';
                    // The first digit is already in value, so at most two more are read: \101
                    // gives 1, then 8, then 65, the letter A.
                    for (int k = 0; k < 2 && in + 1 < size && isOctal(text[in + 1]); ++k)
                        value = value * 8 + (text[++in] - '0');
                    c = char(value);
                }
            }
        }
        text[out++] = c;
    }
    return out;
}

} // namespace

PostgresRowReader::PostgresRowReader(PGconn *connection, const QString &select, QList<Logical> kinds)
    : m_connection(connection), m_kinds(std::move(kinds)), m_cells(size_t(m_kinds.size()))
{
    // Must come before the COPY, because the connection accepts no other statement once that is
    // running.
    m_copyForms = postgresCopyForms(m_connection, select.toUtf8());
    const QByteArray copy = QStringLiteral("COPY (%1) TO STDOUT").arg(select).toUtf8();
    const Result started(PQexec(m_connection, copy.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT) {
        m_done = true;
        throw postgresError(m_connection, started.get());
    }
}

PostgresRowReader::~PostgresRowReader()
{
    // next also ends the loop when it throws, as finish sets m_done first. A destructor must let
    // no exception out, hence the catch.
    try {
        while (!m_done)
            next();
    } catch (const DbError &) {
        // The connection reports it at its next statement.
    }
    PQfreemem(m_line);
}

// The cells point into m_line and are reused for every row: copy what has to outlive the next
// call. Null means the rows are at an end.
const Cell *PostgresRowReader::next()
{
    PQfreemem(m_line);
    m_line = nullptr;
    if (m_done)
        return nullptr;
    const int size = PQgetCopyData(m_connection, &m_line, 0);
    // Both the normal end, -1, and a failure, -2, arrive here; finish tells them apart by the
    // results that follow.
    if (size < 0) {
        finish();
        return nullptr;
    }
    split(m_line, size);
    return m_cells.data();
}

// The line keeps its escapes and closing newline, ready to be passed on as COPY text. Even a row
// of one empty value holds that newline, so an empty view means the end.
std::string_view PostgresRowReader::nextLine()
{
    PQfreemem(m_line);
    m_line = nullptr;
    if (m_done)
        return {};
    const int size = PQgetCopyData(m_connection, &m_line, 0);
    if (size < 0) {
        finish();
        return {};
    }
    return {m_line, size_t(size)};
}

void PostgresRowReader::finish()
{
    m_done = true;
    // Every result is read, so that the connection is ready for the next statement.
    std::optional<DbError> error;
    // libpq counts a command as over only when PQgetResult gives null. The loop therefore goes on
    // after an error, and the first error is the one kept.
    while (PGresult *r = PQgetResult(m_connection)) {
        const Result result(r);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && !error)
            error = postgresError(m_connection, r);
    }
    if (!error && PQstatus(m_connection) == CONNECTION_BAD)
        error = postgresError(m_connection, nullptr);
    if (error)
        throw *error;
}

void PostgresRowReader::split(char *line, int size)
{
    // The row ends with a newline; a value's own tabs and newlines are escaped.
    if (size > 0 && line[size - 1] == '\n')
        --size;
    int start = 0;
    const int columns = int(m_cells.size());
    for (int column = 0; column < columns; ++column) {
        int end = start;
        while (end < size && line[end] != '\t')
            ++end;
        char *value = line + start;
        const int length = end - start;
        // Tested before unescaping: a value that really is the text \N arrives with its backslash
        // doubled, three characters long, and is not taken for NULL.
        if (length == 2 && value[0] == '\\' && value[1] == 'N')
            m_cells[size_t(column)] = Cell::null();
        else
            m_cells[size_t(column)] = Cell::ofText(value, unescape(value, length));
        start = end + 1;
    }
}

// Text that does not fit its kind is returned as a string instead of being lost or cut.
QVariant PostgresRowReader::variant(Logical kind, const Cell &cell)
{
    if (cell.isNull())
        return QVariant();
    const char *first = cell.data;
    const char *last = cell.data + cell.size;
    switch (kind) {
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc: {
        qlonglong n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        // The whole text has to be used: "12.5" stops at the point and so falls through to the
        // string.
        if (error == std::errc() && end == last)
            return QVariant(n);
        break;
    }
    case Logical::Float: {
        double d = 0;
        const auto [end, error] = std::from_chars(first, last, d);
        if (error == std::errc() && end == last)
            return QVariant(d);
        break;
    }
    case Logical::Bool:
        if (cell.size == 1 && (*first == 't' || *first == 'f'))
            return QVariant(*first == 't');
        break;
    case Logical::Blob: case Logical::Bytes: case Logical::VarBytes: case Logical::Ole: case Logical::Graphic:
    case Logical::LockInfo: case Logical::FmtMemo: {
        std::string bytes;
        // Empty bytes stay bytes: null ones would go in as NULL.
        if (byteaBytes(cell.bytes(), &bytes))
            return QVariant(bytes.empty() ? QByteArray("") : QByteArray(bytes.data(), qsizetype(bytes.size())));
        break;
    }
    // Decimals, dates and times stay text, which keeps every digit the server wrote.
    default:
        break;
    }
    return QVariant(QString::fromUtf8(cell.data, cell.size));
}

// Expects the text after COPY's own escapes are undone. When it returns false, out may be partly
// filled and must not be used.
bool PostgresRowReader::byteaBytes(std::string_view text, std::string *out)
{
    if (text.size() >= 2 && text[0] == '\\' && text[1] == 'x') {
        if (text.size() % 2 != 0)
            return false;
        // The two characters of \x are not data: \x4142 has six characters and gives (6 - 2) / 2 =
        // 2 bytes.
        out->resize((text.size() - 2) / 2);
        for (size_t i = 2, o = 0; i < text.size(); i += 2, ++o) {
            const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                return false;
            (*out)[o] = char(high * 16 + low);
        }
        return true;
    }
    // The escape form, which the Qt driver asks of the server on every
    // connection it opens: a backslash doubled, three octal digits for a
    // byte, any other byte as it is.
    out->clear();
    out->reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out->push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out->push_back('\\');
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' && isOctal(text[i + 2]) && isOctal(text[i + 3])) {
            out->push_back(char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace vess
