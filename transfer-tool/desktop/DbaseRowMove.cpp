#include "desktop/DesktopMove.h"

#include "core/EngineError.h"
#include "desktop/DbaseTableFile.h"
#include "drivers/Drivers.h"
#include "move/ProblemTables.h"
#include "move/SourceRows.h"

#include <QDate>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <sqlite3.h>

namespace vess {

namespace {

bool isAscii(const char *text, int size)
{
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// A number with `decimals` digits after the point, as the number fields
// are written: the exact binary value correctly rounded, a tie away from
// zero, a minus before any negative value (also one that rounds to zero),
// none on -0. -1 when the text would not fit into room or the number is
// not one this takes (the converted path writes it then).
int fixedText(double d, int decimals, char *out, int room)
{
    if (decimals < 0 || decimals > 15 || !std::isfinite(d) || std::fabs(d) >= 1e15)
        return -1;
    // |d| * 10^decimals = mantissa * 5^decimals * 2^shift, exactly.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(d), &exponent);
    unsigned __int128 scaled = static_cast<quint64>(std::ldexp(fraction, 53));
    for (int i = 0; i < decimals; ++i)
        scaled *= 5;
    const int shift = exponent - 53 + decimals;
    unsigned __int128 units = 0;
    if (shift >= 0) {
        units = scaled << shift;
    } else if (shift > -128) {
        const int s = -shift;
        units = scaled >> s;
        const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << s) - 1);
        if (rest >= static_cast<unsigned __int128>(1) << (s - 1))
            ++units;
    }
    if (units >> 64)
        return -1;
    auto n = static_cast<quint64>(units);
    char digits[32];
    int count = 0;
    for (int i = 0; i < decimals; ++i, n /= 10)
        digits[count++] = char('0' + n % 10);
    if (decimals > 0)
        digits[count++] = '.';
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (d < 0)
        digits[count++] = '-';
    if (count > room)
        return -1;
    for (int i = 0; i < count; ++i)
        out[i] = digits[count - 1 - i];
    return count;
}

// The numbers of a valid yyyy-MM-dd at the start of the text; false for
// anything else.
bool isoDate(const char *text, int size, int *year, int *month, int *day)
{
    if (size < 10 || text[4] != '-' || text[7] != '-')
        return false;
    const auto number = [&](int at, int count) {
        int n = 0;
        for (int i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    *year = number(0, 4);
    *month = number(5, 2);
    *day = number(8, 2);
    return *year > 0 && *month > 0 && *day > 0 && QDate::isValid(*year, *month, *day);
}

class DbaseRowMove final : public StreamedDesktopMove
{
public:
    using StreamedDesktopMove::StreamedDesktopMove;

    bool moveAll(SourceRows &source, const RowConversion &conversion, const BatchProgress &progress) override;

private:
    // A memo is stored once every field of its record is taken: a row that
    // goes the converted way stores it there, once.
    struct Memo {
        int field;
        const char *bytes;
        int size;
    };

    bool takeValue(int field, char *record);
    bool takeText(int field, const char *&text, int &size);
    bool takeNumber(int field, char *at);
    void reportRefused();

    DbaseTableFile *m_table = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QList<TargetColumn> m_columns;
    // Texts not ASCII go through iconv only when the check and the record
    // use the same character set, and it is not UTF-8 (whose converter
    // passes bytes Qt would not take).
    bool m_convertTexts = false;
    // The current row's values, read on this thread only while it is current.
    std::vector<sqlite3_value *> m_values;
    std::vector<QByteArray> m_encoded;   // per field, reused
    std::vector<Memo> m_memos;
    PendingRow m_row;
    // Rows the record refused, told when their batch is written.
    std::vector<std::pair<PendingRow, QString>> m_refused;
};

bool DbaseRowMove::moveAll(SourceRows &source, const RowConversion &conversion, const BatchProgress &progress)
{
    m_statement = source.sqliteStatement();
    m_table = m_fresh.writer().dbaseFile();
    if (!m_statement || !m_table)
        return false;
    m_columns = conversion.columns;
    const LanguageDriver &checked = conversion.converter.language();
    m_convertTexts = checked.codec() == m_table->language().codec() && checked.codec() != "UTF-8";
    m_encoded.assign(size_t(m_columns.size()), QByteArray());
    m_values.assign(size_t(m_columns.size()), nullptr);

    const qint64 expected = source.expectedRows();
    int read = 0;
    int inBatch = 0;
    while (source.stepSqlite()) {
        ++read;
        char *record = m_table->beginRecord();
        m_memos.clear();
        // Each value taken once: the column functions lock the connection at every call.
        for (size_t i = 0; i < m_values.size(); ++i)
            m_values[i] = sqlite3_column_value(m_statement, int(i));
        bool direct = true;
        for (int i = 0; i < m_columns.size() && direct; ++i)
            direct = takeValue(i, record);
        if (direct) {
            for (const Memo &memo : m_memos) {
                const DesktopField &f = m_table->fields().at(memo.field);
                char digits[16];
                const auto end = std::to_chars(digits, digits + sizeof digits, m_table->appendMemo(memo.bytes, memo.size, f.name)).ptr;
                const int length = int(end - digits);
                std::memcpy(record + m_table->offsetOf(memo.field) + f.size - length, digits, size_t(length));
            }
            m_table->keepRecord();
            ++m_tally.result.movedRecords;
        } else {
            m_table->dropRecord();
            m_row.rowNumber = read;
            source.sqliteRow(&m_row.source);
            if (!convertRow(conversion, m_row, m_tally))
                continue;
            if (const std::optional<QString> why = append(m_row))
                m_refused.emplace_back(m_row, *why);
        }
        // Rows taken count towards batches as the converted path hands them on.
        if (++inBatch == conversion.batchRows) {
            inBatch = 0;
            reportRefused();
            if (progress)
                progress(read, expected);
        }
    }
    reportRefused();
    if (progress)
        progress(read, expected);
    return true;
}

void DbaseRowMove::reportRefused()
{
    for (const auto &[row, why] : m_refused)
        m_tally.problems.problem(row, why);
    m_refused.clear();
}

// The source's value straight into its field of the record; false when it
// takes more than that (or is refused), so the row goes the converted way.
bool DbaseRowMove::takeValue(int field, char *record)
{
    sqlite3_value *value = m_values[size_t(field)];
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return true;   // a blank field
    const DesktopField &f = m_table->fields().at(field);
    char *at = record + m_table->offsetOf(field);
    switch (m_columns.at(field).logical) {
    case Logical::String:
    case Logical::Memo: {
        const char *text = nullptr;
        int size = 0;
        if (type != SQLITE_TEXT || !takeText(field, text, size))
            return false;
        if (f.type == drivers::dbf::Character) {
            const int width = m_columns.at(field).width;
            if ((width > 0 && size > width) || size > f.size)
                return false;
            std::memcpy(at, text, size_t(size));
            return true;
        }
        if (f.type != drivers::dbf::Memo || std::memchr(text, '\x1A', size_t(size)))
            return false;
        if (size > 0)
            m_memos.push_back({field, text, size});
        return true;
    }
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc:
    case Logical::Bcd: case Logical::Float: case Logical::Money:
        return takeNumber(field, at);
    case Logical::Bool: {
        // 1 and 0 only: any other number is no flag.
        const qint64 flag = type == SQLITE_INTEGER ? sqlite3_value_int64(value) : -1;
        if ((flag != 0 && flag != 1) || f.type != drivers::dbf::Logical)
            return false;
        *at = flag == 1 ? 'T' : 'F';
        return true;
    }
    case Logical::Date: {
        int year = 0, month = 0, day = 0;
        if (type != SQLITE_TEXT || f.type != drivers::dbf::Date)
            return false;
        const auto text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        // A date alone: one with a time of day is the converted way's to refuse.
        if (sqlite3_value_bytes(value) != 10 || !isoDate(text, 10, &year, &month, &day))
            return false;
        std::memcpy(at, text, 4);
        std::memcpy(at + 4, text + 5, 2);
        std::memcpy(at + 6, text + 8, 2);
        return true;
    }
    default:
        return false;
    }
}

// A text's bytes in the table's character set.
bool DbaseRowMove::takeText(int field, const char *&text, int &size)
{
    sqlite3_value *value = m_values[size_t(field)];
    text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    size = sqlite3_value_bytes(value);
    if (isAscii(text, size))
        return true;
    QByteArray &encoded = m_encoded[size_t(field)];
    if (!m_convertTexts || !m_table->language().encodeUtf8(text, size, &encoded))
        return false;
    text = encoded.constData();
    size = int(encoded.size());
    return true;
}

// A whole number or double written right in its number field.
bool DbaseRowMove::takeNumber(int field, char *at)
{
    const DesktopField &f = m_table->fields().at(field);
    if (f.type != drivers::dbf::Numeric && f.type != drivers::dbf::Float)
        return false;
    const Logical logical = m_columns.at(field).logical;
    const bool whole = logical == Logical::Int16 || logical == Logical::Int32 || logical == Logical::Int64 || logical == Logical::AutoInc;
    sqlite3_value *value = m_values[size_t(field)];
    double number = 0;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_value_int64(value);
        // Whole numbers up to 2^53 are exact as doubles, as the field's text is made of them.
        if ((logical == Logical::Int16 && (n < -32768 || n > 32767))
            || ((logical == Logical::Int32 || logical == Logical::AutoInc) && (n < INT_MIN || n > INT_MAX))
            || n > (qint64(1) << 53) || n < -(qint64(1) << 53))
            return false;
        number = double(n);
        break;
    }
    case SQLITE_FLOAT:
        if (whole)
            return false;
        number = sqlite3_value_double(value);
        break;
    default:
        return false;
    }
    char text[32];
    const int length = fixedText(number, f.decimals, text, int(sizeof text));
    if (length < 0 || length > f.size)
        return false;
    // A double the field's decimals cannot hold exactly goes the converted way, which refuses it.
    double back = 0;
    if (!whole && (std::from_chars(text, text + length, back).ec != std::errc() || back != number))
        return false;
    std::memcpy(at + f.size - length, text, size_t(length));
    return true;
}

} // namespace

std::unique_ptr<TableMove> dbaseRowMove(const QString &path, const desktopfiles::Layout &layout, const QList<QVariantList> &held,
                                        const QString &tableName, MoveTally tally)
{
    return std::make_unique<DbaseRowMove>(path, layout, held, tableName, tally);
}

} // namespace vess
