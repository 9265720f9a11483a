/*
 * Collects the outcome of a transfer run as seven-column rows, held in memory and also written to
 * a desktop table in a temporary directory. A caller opens the table with CreateReportTable, sets
 * the context of a step, then reports success or failure; the context is turned into a row, cut to
 * the column widths and appended. Each row is kept twice, as readable text and in the form the
 * table's character set can store. Copies for the user are made from these rows in memory, as
 * UTF-8 text or as a desktop table, so they do not depend on the temporary table being open.
 */
#include "report/TransferReport.h"

#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "desktop/DesktopFormat.h"
#include "desktop/DesktopTableFiles.h"
#include "drivers/Drivers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vess {

namespace {

// Widths in bytes of the report's character set. The status is a memo, kept
// whole: a failure's text names its cause, which a cut would lose.
constexpr int widths[] = {31, 31, 63, 31, 31, 31, 0};
// Must stay the position of the 0 in widths: the fields are built from both, and this column alone
// becomes a memo.
constexpr int statusColumn = 6;
// The part of a Paradox memo held in the record itself, for readers of the
// table alone.
constexpr int statusInRecord = 128;

// One report value: the text cut to the field's width in bytes of the
// report's character set (never inside a character; a width of 0 keeps it
// whole), and the form the table stores, where a character the set cannot
// hold is "?" and counted.
struct FittedText {
    QString shown;
    // Differs from shown only where a character was replaced by "?"; the cut falls at the same
    // place in both.
    QString stored;
    int unstorable = 0;
};

FittedText fit(const QString &text, int width, const LanguageDriver &language)
{
    FittedText out;
    int bytes = 0;
    // No step in the loop header: a character outside the basic plane takes two UTF-16 units, and
    // splitting the pair would leave two halves that cannot be encoded.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const auto encoded = language.encode(character);
        // A character that cannot be encoded counts as one byte, the size of the "?" stored for
        // it.
        const int size = encoded ? int(encoded->size()) : 1;
        // With a width of 31 and 30 bytes taken, a two-byte character would make 32, so the text
        // ends at 30 bytes. Characters cut off here are not counted as unstorable.
        if (width > 0 && bytes + size > width)
            break;
        bytes += size;
        out.shown += character;
        out.stored += encoded ? character : QStringLiteral("?");
        out.unstorable += encoded ? 0 : 1;
        i += length;
    }
    return out;
}

} // namespace

TransferReport::TransferReport(const EngineState &state, const SchemaLoader &schema)
    : m_state(state), m_schema(schema), m_defaultStatus(text(txt::Success))
{
    if (!m_dir.isValid())
        throw EngineError(QStringLiteral("The private directory cannot be created: %1").arg(m_dir.errorString()));
}

// The table is closed before its files are removed. An engine error from the removal is swallowed,
// since an exception leaving a destructor would end the program. If any file is then left in the
// directory, the directory is kept.
TransferReport::~TransferReport()
{
    close();
    // The report goes with the program; rows a move left out, kept beside
    // it, stay for the user.
    try {
        if (!m_tablePath.isEmpty())
            desktopfiles::removeTable(m_tablePath);
    } catch (const EngineError &) {
    }
    if (!QDir(m_dir.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot))
        m_dir.setAutoRemove(false);
}

// The column is not checked; it must be 0 to 6. A result of 0 means no limit.
int TransferReport::width(int column)
{
    return widths[column];
}

// Relies on the seven column titles having consecutive text numbers from ColumnObject on, in the
// order of widths and of a row's values. The status takes statusInRecord as its size in place of
// its width of 0.
QList<DesktopField> TransferReport::fields(const DesktopFormat &format)
{
    QList<DesktopField> list;
    for (int i = 0; i < 7; ++i)
        list << (i == statusColumn ? DesktopField{text(txt::ColumnObject + i), format.memoFieldType(), statusInRecord, 0}
                                   : DesktopField{text(txt::ColumnObject + i), format.textFieldType(), widths[i], 0});
    return list;
}

// Null when the default driver has no desktop format; copies are then plain text.
const DesktopFormat *TransferReport::defaultFormat() const
{
    return drivers::desktopFormat(m_state.DefaultDriver);
}

// Falls back to the first desktop format, so the report's own table can be created even where
// copies go out as text.
const DesktopFormat &TransferReport::tableFormat() const
{
    const DesktopFormat *format = defaultFormat();
    return format ? *format : *drivers::desktopFormats().first()->desktop;
}

// Starts an empty report: rows and the count of replaced characters from an earlier run are
// dropped. The path is set before the table is created, so the destructor knows it even when the
// creation throws.
void TransferReport::CreateReportTable()
{
    close();
    m_rows.clear();
    m_storedRows.clear();
    m_unstorable = 0;
    const QString name = text(txt::ReportTableName);
    const LanguageDriver language = LanguageDriver::defaultDriver();
    const DesktopFormat &format = tableFormat();
    m_tablePath = QDir(m_dir.path()).filePath(name + format.extension());
    m_writer = format.create(m_tablePath, fields(format), language);
}

// May be called repeatedly. The rows in memory stay, so copies can still be made afterwards.
void TransferReport::close()
{
    if (m_writer) {
        m_writer->close();
        m_writer.reset();
    }
}

// Stays in force until the next call. The table must be a valid position in the table mappings;
// the item is a position in the mapping's indexes, links or fields, depending on the operation,
// and is not read for the operations on a whole table.
void TransferReport::SetReportContext(ReportOperation operation, int table, int item)
{
    m_operation = operation;
    m_table = table;
    m_item = item;
}

void TransferReport::ReportSuccess()
{
    append(rowOfContext(m_defaultStatus));
}

void TransferReport::ReportFailure(const QString &status)
{
    // A field row describes a mapping and has no outcome of its own, so a failure adds no row for
    // it.
    if (m_operation == ReportOperation::Field)
        return;
    append(rowOfContext(status));
}

// Builds its row without the context, which stays as it was; the new name and type are not filled
// in.
void TransferReport::ReportViewNotCopied(const QString &view)
{
    ReportRow r;
    r.Object = text(txt::ObjectView);
    r.Operation = text(txt::NotApplicable);
    r.OldName = view;
    r.OldType = m_state.SourceDriver;
    r.Status = text(txt::ViewNotCopied);
    append(r);
}

void TransferReport::ReportTableNotUsable(const QString &file, const QString &why)
{
    ReportRow r;
    r.Object = text(txt::ObjectTable);
    r.Operation = text(txt::CreateTable);
    r.OldName = file;
    r.OldType = m_state.SourceDriver;
    r.NewType = m_state.TargetDriver;
    r.Status = why;
    append(r);
}

// Every row passes through here, which keeps m_rows and m_storedRows parallel. Both are filled
// before the table is written, so a row is in memory even if the writer throws, or when no table
// is open.
void TransferReport::append(const ReportRow &row)
{
    const LanguageDriver language = LanguageDriver::defaultDriver();
    const QStringList values = row.values();
    QStringList shown, stored;
    for (int i = 0; i < values.size(); ++i) {
        const FittedText fitted = fit(values.at(i), widths[i], language);
        shown << fitted.shown;
        stored << fitted.stored;
        m_unstorable += fitted.unstorable;
    }
    m_rows << ReportRow{shown[0], shown[1], shown[2], shown[3], shown[4], shown[5], shown[6]};
    m_storedRows << stored;
    if (m_writer)
        m_writer->append(record(stored));
}

QVariantList TransferReport::record(const QStringList &values)
{
    QVariantList list;
    for (const QString &v : values)
        list << v;
    return list;
}

ReportRow TransferReport::rowOfContext(const QString &status) const
{
    ReportRow r;
    const TTableMapping &m = m_schema.TableMappings.at(m_table);
    // Taken from the default driver's format, not from the source's or target's. It applies to a
    // side only if that side is a desktop one; an SQL side shows the index name and the normal
    // type.
    const bool dbaseNames = defaultFormat() && defaultFormat()->indexesByTag();
    switch (m_operation) {
    case ReportOperation::CreateTable:
    case ReportOperation::CreateForeignKey:
    case ReportOperation::MoveData:
        r.Object = text(txt::ObjectTable);
        r.Operation = text(m_operation == ReportOperation::CreateTable ? txt::CreateTable
                           : m_operation == ReportOperation::CreateForeignKey ? txt::CreateForeignKey : txt::MoveData);
        r.OldName = m.sourceName();
        r.NewName = m.TgtDisplayName;
        // A desktop table is a file: its row says which file the table became.
        if (m_operation == ReportOperation::CreateTable && m_state.TargetCategory == DriverCategory::Desktop)
            r.NewName += desktopfiles::extensionOf(m.TgtTableType);
        r.OldType = m_state.SourceDriver;
        r.NewType = m_state.TargetDriver;
        r.Status = status;
        break;
    case ReportOperation::CreateIndex: {
        const IndexDesc &src = m.SrcIndexes.at(m_item);
        const IndexDesc &tgt = m.TgtIndexes.at(m_item);
        const bool srcDbase = m_state.SourceCategory == DriverCategory::Desktop && dbaseNames;
        const bool tgtDbase = m_state.TargetCategory == DriverCategory::Desktop && dbaseNames;
        r.Object = text(txt::ObjectIndex);
        r.Operation = text(txt::CreateIndex);
        r.OldName = srcDbase ? src.tagName : src.name;
        r.NewName = tgtDbase ? tgt.tagName : tgt.name;
        r.OldType = text(srcDbase && src.expression ? txt::Expression : txt::Normal);
        r.NewType = text(tgtDbase && tgt.expression ? txt::Expression : txt::Normal);
        r.Status = status;
        break;
    }
    case ReportOperation::CreateLink:
        r.Object = text(txt::ObjectLink);
        r.Operation = text(txt::CreateLink);
        r.OldName = r.NewName = m.Links.at(m_item).name;
        r.OldType = r.NewType = text(txt::Normal);
        r.Status = status;
        break;
    // The status passed in is ignored here: a field row says "not applicable" even when reported
    // as a success.
    case ReportOperation::Field: {
        const FieldDesc &src = m.SrcFields.at(m_item);
        const FieldDesc &tgt = m.TgtFields.at(m_item);
        r.Object = text(txt::ObjectField);
        r.Operation = text(txt::NotApplicable);
        r.OldName = m.sourceName() + text(txt::NameSeparator) + src.name;
        r.NewName = tgt.name;
        r.OldType = m_schema.sourceTypeName(m_table, src.type);
        r.NewType = m_schema.targetTypeName(m_table, tgt.type);
        r.Status = text(txt::NotApplicable);
        break;
    }
    }
    return r;
}

QString TransferReport::fileFilter() const
{
    return defaultFormat() ? defaultFormat()->fileFilter() : text(txt::TextFilter);
}

QString TransferReport::copyExtension() const
{
    // Drops the leading dot, as QFileInfo gives a suffix without one: ".db" becomes "db".
    return defaultFormat() ? defaultFormat()->extension().mid(1) : QStringLiteral("txt");
}

// Another extension is replaced, not added to: with "db", "run.v2.txt" becomes "run.v2.db", while
// "run.DB" is kept. The result can therefore be a different file from the one named.
QString TransferReport::copyTarget(const QString &fileName) const
{
    const QString extension = copyExtension();
    const QFileInfo info(fileName);
    if (info.suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return fileName;
    return QDir(info.absolutePath()).filePath(info.completeBaseName() + QLatin1Char('.') + extension);
}

// A text copy is UTF-8 made from the shown values, so nothing in it was replaced.
int TransferReport::unstorableInCopy() const
{
    return copyExtension() == QLatin1String("txt") ? 0 : m_unstorable;
}

QString TransferReport::copyTo(const QString &fileName) const
{
    const QString extension = copyExtension();
    const QString target = copyTarget(fileName);
    const LanguageDriver language = LanguageDriver::defaultDriver();
    if (extension == QLatin1String("txt")) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            throw EngineError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(target), file.errorString()));
        QStringList header;
        for (int i = 0; i < 7; ++i)
            header << text(txt::ColumnObject + i);
        QByteArray out = header.join(QLatin1Char('\t')).toUtf8() + "\n";
        for (const ReportRow &r : m_rows)
            out += r.values().join(QLatin1Char('\t')).toUtf8() + "\n";
        file.write(out);
        // The result of the write needs no check of its own: QSaveFile remembers a failed write
        // and commit then returns false, leaving an existing file untouched.
        if (!file.commit())
            throw EngineError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(target), file.errorString()));
        return target;
    }
    // The table and its memo file are written afresh beside the user's file
    // and swapped in whole, so that a failed copy leaves that file as it was.
    desktopfiles::Layout layout;
    // An extension other than "txt" comes from the default format, so tableFormat gives that same
    // format here and not its fallback.
    layout.fields = fields(tableFormat());
    layout.language = language;
    desktopfiles::TableRewrite copy(target, layout);
    // The stored form is used, with its "?" already in place, so the copy matches the count from
    // unstorableInCopy.
    for (const QStringList &stored : m_storedRows)
        copy.append(record(stored));
    copy.commit();
    return target;
}

} // namespace vess
