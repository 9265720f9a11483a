#include "MoveRows.h"

#include "Database.h"
#include "DecimalText.h"
#include "DesktopTables.h"
#include "EngineError.h"
#include "Sql.h"
#include "SqlIdentifiers.h"
#include "SqliteHandle.h"
#include "TransferEngine.h"
#include "TypeMapping.h"

#include <QDateTime>

#include <climits>
#include <cmath>

#include <sqlite3.h>

namespace vess {

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A clock text cut to milliseconds, never rounded: 23:59:59.9999 stays in
// its second instead of becoming the next day.
QString toMilliseconds(const QString &clock)
{
    const qsizetype point = clock.indexOf(QLatin1Char('.'));
    return point >= 0 && clock.size() > point + 4 ? clock.left(point + 4) : clock;
}

QDateTime timestampOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    // A time stamp without a zone is taken as written, never through the
    // rules of the local zone, which would move one in a daylight-saving gap.
    const QString text = v.toString().trimmed();
    if (text.size() == 10 || (text.size() > 11 && (text.at(10) == QLatin1Char(' ') || text.at(10) == QLatin1Char('T')))) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        // 24:00, the end of a day, is the start of the next.
        const QString clock = text.mid(11);
        if (date.isValid() && (clock == QLatin1String("24:00") || clock == QLatin1String("24:00:00") || clock == QLatin1String("24:00:00.000")))
            return QDateTime(date.addDays(1), QTime(0, 0), Qt::UTC);
        const QTime time = text.size() == 10 ? QTime(0, 0) : QTime::fromString(toMilliseconds(text.mid(11)), Qt::ISODateWithMs);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
}

// The number of two or four digits at text[at]; -1 when a character is no digit.
int digitsAt(QStringView text, qsizetype at, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A valid date written yyyy-MM-dd at the start of the text: the form SQLite
// stores, which then goes on unchanged instead of being parsed and written again.
bool isIsoDate(QStringView text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    return year > 0 && month > 0 && day > 0 && QDate::isValid(year, month, day);
}

// A valid HH:mm:ss with any fraction of a second, as text: the fraction
// without its trailing zeros (none when it is 0), every digit kept.
std::optional<QString> isoClock(QStringView text)
{
    if (text.size() < 8 || text.at(2) != u':' || text.at(5) != u':')
        return std::nullopt;
    const int hour = digitsAt(text, 0, 2), minute = digitsAt(text, 3, 2), second = digitsAt(text, 6, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    if (text.size() == 8)
        return text.toString();
    if (text.at(8) != u'.' || text.size() == 9)
        return std::nullopt;
    for (qsizetype i = 9; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    qsizetype end = text.size();
    while (end > 9 && text.at(end - 1) == u'0')
        --end;
    return text.left(end == 9 ? 8 : end).toString();
}

// yyyy-MM-dd HH:mm:ss (or with T) and any fraction, valid, as text with a blank.
std::optional<QString> isoStamp(QStringView text)
{
    if (text.size() < 19 || !isIsoDate(text) || (text.at(10) != u' ' && text.at(10) != u'T'))
        return std::nullopt;
    const std::optional<QString> clock = isoClock(text.mid(11));
    if (!clock)
        return std::nullopt;
    return text.left(10).toString() + QLatin1Char(' ') + *clock;
}

// Digits after the point of a clock text.
qsizetype fractionDigits(const QString &clock)
{
    const qsizetype point = clock.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : clock.size() - point - 1;
}

// PostgreSQL keeps microseconds.
constexpr qsizetype postgresFraction = 6;

// Desktop tables keep times to the millisecond: a text with a finer
// fraction is refused rather than cut.
bool finerThanMilliseconds(const QVariant &v, std::optional<QString> (*form)(QStringView), QString *why)
{
    if (v.typeId() != QMetaType::QString)
        return false;
    const std::optional<QString> text = form(v.toString().trimmed());
    if (!text || fractionDigits(*text) <= 3)
        return false;
    *why = QStringLiteral("%1 is finer than milliseconds").arg(*text);
    return true;
}

// A source column as the move reads it. PostgreSQL's driver would give
// decimals as doubles and times in milliseconds: their text keeps every
// digit (a time stamp with zone as the session's time, as the driver gave it).
QString selected(const QString &sourceType, const FieldDesc &f)
{
    const DriverDesc *driver = drivers::find(sourceType);
    if (driver && driver->sql.exactTextValues) {
        switch (typemap::logicalOf(*driver, f)) {
        case Logical::Bcd: case Logical::Time:
            return quoted(f.name) + QStringLiteral("::text");
        case Logical::Timestamp:
            return quoted(f.name) + QStringLiteral("::timestamp::text");
        default:
            break;
        }
    }
    return quoted(f.name);
}

// Whether the double d is the value v stands for: v itself a double, the
// whole number it is exactly, or the decimal that reads back to it.
bool heldByDouble(const QVariant &v, double d)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return true;
    const std::optional<DecimalText> digits = DecimalText::of(v);
    // A flag is 0 or 1, which every double holds.
    if (!digits || digits == DecimalText::of(d))
        return true;
    return std::trunc(d) == d && std::fabs(d) < 1e300 && digits == DecimalText::parse(QString::number(d, 'f', 0));
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<TargetColumn> targetColumns(const DriverDesc &driver, const QList<FieldDesc> &fields, bool desktop)
{
    QList<TargetColumn> columns;
    for (const FieldDesc &f : fields) {
        TargetColumn c;
        c.name = f.name;
        c.logical = typemap::logicalOf(driver, f);
        const FieldTypeDesc *type = driver.type(f.type);
        // Memo fields hold any length; a sized text type holds its size.
        if (c.logical == Logical::String && type && (type->maxSize > 0 || desktop))
            c.width = f.units1 > 0 ? f.units1 : (desktop ? f.length : 0);
        // The desktop writers check their number fields themselves.
        if (c.logical == Logical::Bcd && !desktop && f.units1 > 0) {
            c.digits = f.units1;
            c.decimals = f.units2;
        }
        columns << c;
    }
    return columns;
}

std::optional<QVariant> ValueConverter::convert(const QVariant &v, const TargetColumn &c, Refusal *refusal) const
{
    const LanguageDriver &language = m_language;
    const bool desktop = m_desktop;
    const bool textDates = m_textDates;
    QString *why = &refusal->why;
    bool *unencodable = &refusal->unencodable;
    // A blank date of a desktop table comes as an invalid date.
    if (v.isNull() || ((v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QTime || v.typeId() == QMetaType::QDateTime)
                       && !v.toDateTime().isValid() && !v.toDate().isValid() && !v.toTime().isValid()))
        return QVariant();
    bool ok = true;
    switch (c.logical) {
    case Logical::String: case Logical::Memo: case Logical::FmtMemo: {
        const QString text = v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                  : v.toString();
        // SQL targets count characters and only need to know that the text fits the character set.
        std::optional<QByteArray> bytes;
        if (desktop ? !(bytes = language.encode(text)) : !m_forms.unicode && !language.canEncode(text)) {
            *unencodable = true;
            *why = QStringLiteral("the text cannot be held in the character set %1").arg(language.symbolicName());
            return std::nullopt;
        }
        const int length = desktop ? int(bytes->size()) : int(text.size());
        if (c.width > 0 && length > c.width) {
            *why = QStringLiteral("the text is longer than %1 %2").arg(c.width).arg(desktop ? "bytes" : "characters");
            return std::nullopt;
        }
        // An empty text stays empty: a null one would go in as NULL.
        return text.isNull() ? QStringLiteral("") : text;
    }
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc: {
        const double d = v.toDouble(&ok);
        const qlonglong n = v.toLongLong();
        if (!ok || double(n) != d) {
            *why = QStringLiteral("\"%1\" is not a whole number").arg(v.toString());
            return std::nullopt;
        }
        // Numbering of SQL targets is 64 bits wide; a Paradox autoincrement 32.
        if ((c.logical == Logical::Int16 && (n < -32768 || n > 32767))
            || ((c.logical == Logical::Int32 || (c.logical == Logical::AutoInc && desktop)) && (n < INT_MIN || n > INT_MAX))) {
            *why = QStringLiteral("%1 is out of the field's range").arg(n);
            return std::nullopt;
        }
        return n;
    }
    case Logical::Float: case Logical::Money: {
        const double d = v.toDouble(&ok);
        if (!ok) {
            *why = QStringLiteral("\"%1\" is not a number").arg(v.toString());
            return std::nullopt;
        }
        // A whole number beyond 2^53 or a decimal of more digits than a
        // double holds is left out, never rounded on the way.
        if (!heldByDouble(v, d)) {
            *why = QStringLiteral("%1 cannot be held exactly as a floating-point number").arg(v.toString());
            return std::nullopt;
        }
        return d;
    }
    case Logical::Bcd: {
        // Exact digits stay decimal text on the way; the target parses them.
        const std::optional<DecimalText> digits = DecimalText::of(v);
        if (!digits) {
            *why = QStringLiteral("\"%1\" is not a number").arg(v.toString());
            return std::nullopt;
        }
        if (c.digits > 0 && (digits->decimals() > c.decimals || digits->integerDigits() > c.digits - c.decimals)) {
            *why = QStringLiteral("%1 does not fit a decimal of %2 digits with %3 decimals")
                       .arg(QString::fromLatin1(digits->text())).arg(c.digits).arg(c.decimals);
            return std::nullopt;
        }
        // The desktop writers take a number as it is.
        if (desktop && isNumber(v))
            return v;
        return QString::fromLatin1(digits->text());
    }
    case Logical::Bool:
        return v.toBool();
    case Logical::Date: {
        if (textDates && v.typeId() == QMetaType::QString) {
            const QString text = v.toString().trimmed();
            if (isIsoDate(text))
                return text.left(10);
        }
        const QDate d = v.typeId() == QMetaType::QDate       ? v.toDate()
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date()
                                                             : QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
        if (!d.isValid()) {
            *why = QStringLiteral("\"%1\" is not a date").arg(v.toString());
            return std::nullopt;
        }
        return textDates ? QVariant(sql::dateText(d)) : QVariant(d);
    }
    case Logical::Time: {
        if (desktop && finerThanMilliseconds(v, isoClock, why))
            return std::nullopt;
        if ((textDates || m_forms.fractionsAsText) && v.typeId() == QMetaType::QString)
            if (const std::optional<QString> clock = isoClock(v.toString().trimmed()))
                return fractionText(*clock, why);
        const QTime t = v.typeId() == QMetaType::QTime ? v.toTime()
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().time()
                                                             : QTime::fromString(toMilliseconds(v.toString().trimmed()), Qt::ISODateWithMs);
        if (!t.isValid()) {
            *why = QStringLiteral("\"%1\" is not a time of day").arg(v.toString());
            return std::nullopt;
        }
        return textDates ? QVariant(t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"))) : QVariant(t);
    }
    case Logical::Timestamp: {
        if (desktop && finerThanMilliseconds(v, isoStamp, why))
            return std::nullopt;
        if ((textDates || m_forms.fractionsAsText) && v.typeId() == QMetaType::QString)
            if (const std::optional<QString> stamp = isoStamp(v.toString().trimmed()))
                return fractionText(*stamp, why);
        const QDateTime t = timestampOf(v);
        if (!t.isValid()) {
            *why = QStringLiteral("\"%1\" is not a date and time").arg(v.toString());
            return std::nullopt;
        }
        // Milliseconds are kept where the source has them.
        return textDates ? QVariant(t.time().msec() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : sql::timestampText(t))
                         : QVariant(t);
    }
    default:
    {
        const QByteArray bytes = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        // Empty bytes stay bytes: null ones would go in as NULL.
        return bytes.isNull() ? QByteArray("") : bytes;
    }
    }
}

std::optional<QVariant> ValueConverter::fractionText(const QString &text, QString *why) const
{
    if (!m_textDates && fractionDigits(text) > postgresFraction) {
        *why = QStringLiteral("%1 is finer than microseconds").arg(text);
        return std::nullopt;
    }
    return text;
}

SourceRows::SourceRows(TransferEngine &engine, const TTableMapping &m) : m_fields(int(m.SrcFields.size()))
{
    EngineDatabase &source = *engine.state().SourceDatabase;
    Database *db = source.sqlDatabase();
    if (!db) {
        m_desktop = desktop::openRecords(m.SrcProps.name, engine.passwords());
        m_expected = m_desktop->count();
        return;
    }
    QStringList columns;
    for (const FieldDesc &f : m.SrcFields)
        columns << selected(m.SrcProps.tableType, f);
    m_db = db;
    try {
        const QString table = sqlident::sourceTable(m.SrcProps.tableType, m.SrcProps.name);
        m_expected = sql::scalar(*db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table);
        if ((m_sqlite = sqliteHandle(*db))) {
            const QByteArray utf8 = select.toUtf8();
            if (sqlite3_prepare_v2(m_sqlite, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK)
                throw sqliteError(m_sqlite);
            return;
        }
        m_query.emplace(db->handle());
        m_query->setForwardOnly(true);
        if (!m_query->exec(select))
            throw sql::errorOf(*db, m_query->lastError());
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

EngineError SourceRows::failure(const QString &why) const
{
    // A damaged SQLite file is refused by its name.
    const DriverDesc *engine = m_db ? drivers::ofDialect(m_db->dialect().name()) : nullptr;
    return EngineError(engine && engine->sql.fileDatabase ? namingFile(m_db->params().databaseName, why) : why);
}

SourceRows::~SourceRows()
{
    sqlite3_finalize(m_statement);
}

bool SourceRows::nextSqlite(QVariantList *row)
{
    if (!stepSqlite())
        return false;
    sqliteRow(row);
    return true;
}

bool SourceRows::stepSqlite()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        throw failure(sqliteError(m_sqlite).text());
    return true;
}

// Each value as the SQLite driver would give it: whole numbers, doubles,
// texts, bytes, or null.
void SourceRows::sqliteRow(QVariantList *row) const
{
    row->resize(m_fields);
    for (int i = 0; i < m_fields; ++i) {
        QVariant &v = (*row)[i];
        switch (sqlite3_column_type(m_statement, i)) {
        case SQLITE_INTEGER:
            v = QVariant(qlonglong(sqlite3_column_int64(m_statement, i)));
            break;
        case SQLITE_FLOAT:
            v = QVariant(sqlite3_column_double(m_statement, i));
            break;
        case SQLITE_TEXT: {
            const auto text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, i));
            v = QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, i)));
            break;
        }
        case SQLITE_BLOB: {
            const auto bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, i));
            const int size = sqlite3_column_bytes(m_statement, i);
            v = QVariant(size > 0 ? QByteArray(bytes, size) : QByteArray(""));
            break;
        }
        default:
            v = QVariant();
        }
    }
}

bool SourceRows::next(QVariantList *row)
{
    if (m_statement)
        return nextSqlite(row);
    if (m_desktop)
        return m_desktop->next(row);
    if (!m_query->next()) {
        if (m_query->lastError().isValid())
            throw EngineError(sql::errorOf(*m_db, m_query->lastError()).text());
        return false;
    }
    row->resize(m_fields);
    for (int i = 0; i < m_fields; ++i)
        (*row)[i] = m_query->value(i);
    return true;
}

} // namespace vess
