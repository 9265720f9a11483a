/*
 * Reads and writes the company row, turning the price factors from text to numbers and back. On
 * writing, insertValues converts the whole row first and throws InvalidFactor on a bad factor, so
 * no statement has run by then; insert then binds the finished map. On reading, a NULL factor
 * becomes an empty text, which would be written as NULL again.
 */
#include "CompanyRecord.h"

#include "NumberText.h"

#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"
#include "TransactionRunner.h"


#include <cmath>

namespace {

// Shared by read and insert. The order matters for insert, whose placeholders pair with these
// columns by position.
const QString kColumns = QStringLiteral("name, noth, address, telephone, fax, postcode, bankname, banknumber, retail, job, minp");

// Throws InvalidFactor, so that a bad factor stops before any statement.
QVariant factorValue(const QString &text)
{
    bool ok = false;
    const std::optional<double> value = CompanyRecord::parseFactor(text, &ok);
    if (!ok)
        throw InvalidFactor(text);
    // An empty factor gives a null that still has the type double, so the column is bound as NULL
    // and not as 0.
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

QString factorText(const QVariant &value)
{
    return value.isNull() ? QString() : numfmt::formatGeneral(value.toDouble());
}

} // namespace

// Tests for empty only, so a text of blanks counts as filled in.
bool CompanyRow::textsComplete() const
{
    for (const QString *text : {&name, &noth, &address, &telephone, &fax, &postcode, &bankname, &banknumber})
        if (text->isEmpty())
            return false;
    return true;
}

InvalidFactor::InvalidFactor(const QString &text)
    : std::runtime_error("price factor is not a number: " + text.toStdString())
{
}

CompanyRecord::CompanyRecord(Database &db)
    : m_db(db)
{
}

// Returns nothing when the table is empty, which tells a caller to use create rather than replace.
std::optional<CompanyRow> CompanyRecord::read() const
{
    QSqlQuery q = sql::exec(m_db, m_db.dialect().limitRows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM mycompany"), 1));
    if (!q.next())
        return std::nullopt;
    CompanyRow row;
    row.name = q.value(QStringLiteral("name")).toString();
    row.noth = q.value(QStringLiteral("noth")).toString();
    row.address = q.value(QStringLiteral("address")).toString();
    row.telephone = q.value(QStringLiteral("telephone")).toString();
    row.fax = q.value(QStringLiteral("fax")).toString();
    row.postcode = q.value(QStringLiteral("postcode")).toString();
    row.bankname = q.value(QStringLiteral("bankname")).toString();
    row.banknumber = q.value(QStringLiteral("banknumber")).toString();
    row.retail = factorText(q.value(QStringLiteral("retail")));
    row.job = factorText(q.value(QStringLiteral("job")));
    row.minp = factorText(q.value(QStringLiteral("minp")));
    return row;
}

// Adds a row without looking for an existing one, so it belongs to an empty table. The argument is
// converted before insert starts.
void CompanyRecord::create(const CompanyRow &row)
{
    insert(insertValues(row));
}

void CompanyRecord::replace(const CompanyRow &row)
{
    // Converted before the transaction opens: a bad factor throws here, ahead of the DELETE.
    const QVariantMap values = insertValues(row);
    return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> void {
        sql::exec(m_db, QStringLiteral("DELETE FROM mycompany"));
        insert(values);
        // Has to come last, so that the delete and the insert take effect together.
        transaction.commit();
    });
}

// The keys are the placeholder names of insert, not the column names: the column minp is bound as
// min. A renamed key must be renamed there too.
QVariantMap CompanyRecord::insertValues(const CompanyRow &row)
{
    return {
        {QStringLiteral("name"), row.name},
        {QStringLiteral("noth"), row.noth},
        {QStringLiteral("address"), row.address},
        {QStringLiteral("telephone"), row.telephone},
        {QStringLiteral("fax"), row.fax},
        {QStringLiteral("postcode"), row.postcode},
        {QStringLiteral("bankname"), row.bankname},
        {QStringLiteral("banknumber"), row.banknumber},
        {QStringLiteral("retail"), factorValue(row.retail)},
        {QStringLiteral("job"), factorValue(row.job)},
        {QStringLiteral("min"), factorValue(row.minp)},
    };
}

void CompanyRecord::insert(const QVariantMap &values)
{
    sql::exec(m_db,
              QStringLiteral("INSERT INTO mycompany (") + kColumns
                  + QStringLiteral(") VALUES (:name, :noth, :address, :telephone, :fax, :postcode, :bankname, "
                                   ":banknumber, :retail, :job, :min)"),
              values);
}

// The result and *ok together tell three cases apart: blanks give no value with *ok true, a number
// gives its value with *ok true, and other text gives no value with *ok false. ok must not be
// null.
std::optional<double> CompanyRecord::parseFactor(const QString &text, bool *ok)
{
    // An empty factor is allowed and stored as NULL.
    if (text.trimmed().isEmpty()) {
        *ok = true;
        return std::nullopt;
    }
    const std::optional<double> value = numbertext::parse(text);
    *ok = value.has_value();
    return value;
}
