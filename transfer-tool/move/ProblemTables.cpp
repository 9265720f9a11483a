/*
 * Collects the rows a move leaves out and writes them to desktop tables for the user. problem()
 * and keyViolation() count a row in the MoveResult shared with the caller and queue its source
 * values with the reason. write() then turns each queue that is not empty into a table and stores
 * its path in the same result. Until write() runs, the rows are held in memory only, so it has to
 * come after the last row was reported.
 */
#include "move/ProblemTables.h"

#include "core/VessmarkTexts.h"
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTableFiles.h"
#include "drivers/Drivers.h"
#include "drivers/NameValidation.h"
#include "move/MoveResult.h"
#include "move/ValueConverter.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

namespace vess {

namespace {

// A text as the problem table's character set holds it: a character it
// cannot hold is written as \uXXXX (\UXXXXXXXX beyond the first plane), so
// the row's text is kept, readable, whatever the table's language driver.
QString kept(const QString &text, const LanguageDriver &language)
{
    if (language.canEncode(text))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = QStringView(text).mid(i).toUcs4().value(0);
        const qsizetype units = QChar::requiresSurrogates(c) ? 2 : 1;
        const QString character = text.mid(i, units);
        if (language.canEncode(character))
            out += character;
        else
            out += (c > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u"))
                   + QString::number(uint(c), 16).toUpper().rightJustified(c > 0xFFFF ? 8 : 4, QLatin1Char('0'));
        i += units;
    }
    return out;
}

} // namespace

void ProblemTables::problem(const PendingRow &row, const QString &why)
{
    ++m_result.problemRecords;
    m_result.problems << QStringLiteral("Row %1: %2").arg(row.rowNumber).arg(why);
    // The values as read are queued, not the converted ones, so the table shows what the source
    // held.
    m_problems << std::make_pair(row.source, why);
}

// Adds no line to MoveResult::problems, unlike problem(); the reason is kept with the queued row.
void ProblemTables::keyViolation(const PendingRow &row, const QString &why)
{
    ++m_result.keyViolations;
    m_keyViolations << std::make_pair(row.source, why);
}

void ProblemTables::write(const QString &directory, const QString &tableType, const LanguageDriver &language)
{
    if (!m_problems.isEmpty())
        m_result.problemTable = writeTable(directory, text(5901), tableType, language, m_problems);
    if (!m_keyViolations.isEmpty())
        m_result.keyViolationTable = writeTable(directory, text(5900), tableType, language, m_keyViolations);
}

QString ProblemTables::writeTable(const QString &directory, const QString &name, const QString &tableType,
                                 const LanguageDriver &language, const QList<std::pair<QVariantList, QString>> &rows)
{
    // A type no desktop format writes gets the first format's tables.
    const DriverDesc *owner = drivers::writerOf(tableType);
    const DriverDesc *driver = owner ? owner : drivers::desktopFormats().first();
    const DesktopFormat &format = *driver->desktop;
    const int memo = format.memoFieldType();
    QList<DesktopField> fields;
    QSet<QString> used;
    for (const QString &field : m_fieldNames + QStringList{QStringLiteral("REASON")}) {
        // Names are compared in upper case, and a clash swaps the last two characters for a
        // number. REASON comes last, so if the source has a field REASON too, the added one
        // becomes REAS1.
        QString valid = validName(*driver, field, NameKind::Field, language);
        for (int n = 1; used.contains(valid.toUpper()); ++n)
            valid = validName(*driver, valid.left(qMax(1, valid.size() - 2)) + QString::number(n), NameKind::Field, language);
        used.insert(valid.toUpper());
        fields << DesktopField{valid, memo, 10, 0};
    }
    // Each table's rows left out keep their own table: a name a move of this
    // or an earlier run has taken gets a number.
    const QString &type = driver->name;
    QString tableName = name;
    for (int n = 1; !desktopfiles::findTable(directory, tableName, type).isEmpty(); ++n)
        tableName = name + QString::number(n);
    const QString path = QDir(directory).filePath(tableName + desktopfiles::extensionOf(type));
    const auto writer = format.create(path, fields, language);
    for (const auto &[values, why] : rows) {
        QVariantList record;
        for (int i = 0; i < m_fieldNames.size(); ++i) {
            // A row shorter than the field list gives an invalid QVariant here, which is null and
            // so ends as an empty text.
            const QVariant v = values.value(i);
            // Bytes are written as hex (0A FF gives "0aff") and times with their milliseconds, as
            // the fields hold text only.
            const QString shown = v.isNull() ? QString()
                                  : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                  : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                                                                         : v.toString();
            record << kept(shown, language);
        }
        // Goes last, to match REASON at the end of the field list.
        record << kept(why, language);
        writer->append(record);
    }
    // The path is returned only after closing, so a write that throws leaves the result's path
    // unset.
    writer->close();
    return path;
}

} // namespace vess
