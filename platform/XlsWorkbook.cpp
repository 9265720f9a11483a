/*
 * Builds an xls file in memory from rows of cells and saves it. toBytes checks the sheet's limits,
 * workbookStream then writes the BIFF8 records of the workbook and its single sheet, and
 * compoundFile wraps that stream in 512-byte sectors with a header, a directory and sector tables.
 * The limits come first because row and column numbers are cut to 16 bits when written. Offsets
 * and sector numbers are worked out from the order in which the parts are appended, so layout and
 * writing must change together.
 */
#include "XlsWorkbook.h"

#include <QDir>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace {

// Values in a sector table that stand in place of the number of the next sector.
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr int sectorSize = 512;
// Streams below this size would go into the mini stream; the workbook is
// padded up to it so that one plain sector chain serves every file.
constexpr int miniStreamCutoff = 4096;
// A record's data may not exceed this; longer texts are cut to fit.
constexpr int maxRecordData = 8224;
// The 9 bytes are row, column, format and length at two bytes each, and one flag byte. At two
// bytes a character, (8224 - 9) / 2 leaves room for 4107.
constexpr int maxLabelChars = (maxRecordData - 9) / 2;
// An index into the cell formats in the order globals writes them: 0 to 14 are the styles, so 15
// is the first a cell may use.
constexpr int cellXf = 15;
// Cell formats of the dates, each with its number format.
constexpr int dateXf = 16;
constexpr int dateTimeXf = 17;
constexpr quint16 dateFormat = 164;
constexpr quint16 dateTimeFormat = 165;

// A growing buffer that appends numbers in little-endian order whatever the machine, as both the
// records and the compound file need.
class Bytes
{
public:
    void u8(quint8 v) { m_data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        m_data.append(b, 8);
    }
    void utf16(const QString &text)
    {
        for (const QChar c : text)
            u16(c.unicode());
    }
    void zeros(int count) { m_data.append(QByteArray(count, '\0')); }
    void raw(const QByteArray &bytes) { m_data.append(bytes); }
    // A record is its type, the length of its data and the data. The length has 16 bits, and the
    // caller keeps the body within maxRecordData.
    void record(quint16 type, const Bytes &body)
    {
        u16(type);
        u16(quint16(body.m_data.size()));
        m_data.append(body.m_data);
    }
    int size() const { return int(m_data.size()); }
    QByteArray &data() { return m_data; }

private:
    QByteArray m_data;
};

// Opens a run of records: kind is 0x0005 for the workbook's globals and 0x0010 for the sheet. Each
// run is closed by an empty 0x000A record.
Bytes bof(quint16 kind)
{
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b;
}

// Short (8-bit length) Unicode string, always stored as UTF-16.
void shortString(Bytes &b, const QString &text)
{
    // The length is one byte, so the text may have at most 255 characters.
    b.u8(quint8(text.size()));
    b.u8(0x01);
    b.utf16(text);
}

void globals(Bytes &out)
{
    out.record(0x0809, bof(0x0005));
    {
        Bytes b;
        b.u16(1200); // UTF-16
        out.record(0x0042, b);
    }
    {
        Bytes b; // WINDOW1
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        out.record(0x003D, b);
    }
    // Readers expect four fonts before the gap at index 4 and a fifth after.
    for (int i = 0; i < 5; ++i) {
        Bytes b;
        b.u16(200);
        b.u16(0);
        b.u16(0x7FFF);
        b.u16(400);
        b.u16(0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        shortString(b, QStringLiteral("Arial"));
        out.record(0x0031, b);
    }
    // Number formats are found by the index written here, which the date cell formats below
    // repeat.
    for (const auto &[index, code] : {std::pair{dateFormat, QStringLiteral("yyyy-mm-dd")},
                                      std::pair{dateTimeFormat, QStringLiteral("yyyy-mm-dd hh:mm:ss")}}) {
        Bytes b; // FORMAT
        b.u16(index);
        b.u16(quint16(code.size()));
        b.u8(0x01);
        b.utf16(code);
        out.record(0x041E, b);
    }
    // Fifteen style formats, the cell format of text and numbers, then those
    // of the dates.
    for (int i = 0; i <= dateTimeXf; ++i) {
        // A cell format's index is its position in this loop, so the order must agree with cellXf,
        // dateXf and dateTimeXf.
        const bool style = i < cellXf;
        const quint16 numberFormat = i == dateXf ? dateFormat : i == dateTimeXf ? dateTimeFormat : 0;
        Bytes b;
        b.u16(0);                                 // font
        b.u16(numberFormat);
        b.u16(style ? 0xFFF5 : 0x0001);           // style / cell, parent 0
        b.u16(0x0020);                            // bottom aligned
        b.u16(0);                                 // rotation, indent
        b.u16(style ? 0xF400 : numberFormat ? 0x0400 : 0x0000); // used attributes
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
        out.record(0x00E0, b);
    }
    {
        Bytes b; // the built-in Normal style
        b.u16(0x8000);
        b.u8(0x00);
        b.u8(0xFF);
        out.record(0x0293, b);
    }
}

bool isNumber(const QVariant &cell)
{
    const int type = cell.typeId();
    return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
           || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float;
}

// Days since the sheet's day 0, 1899-12-30, the time as the fraction.
double serialOf(const QDateTime &when)
{
    // 2000-01-01 at noon gives 36526.5. Date and clock time are taken as they stand, so no time
    // zone shifts them.
    return double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
}

void sheet(Bytes &out, const SheetRows<QVariantList> &sheetRows)
{
    const QList<QVariantList> &rows = sheetRows.rows();
    const QList<SpreadsheetColumn> &columnKinds = sheetRows.columns();
    out.record(0x0809, bof(0x0010));
    int columns = 0;
    // Rows may differ in length; the sheet's stated width is that of the longest.
    for (const QVariantList &row : rows)
        columns = qMax(columns, int(row.size()));
    {
        Bytes b;
        b.u32(0);
        b.u32(quint32(rows.size()));
        b.u16(0);
        b.u16(quint16(columns));
        b.u16(0);
        out.record(0x0200, b);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &cell = row.at(c);
            // A cell without a value gets no record, which leaves it blank in the sheet.
            if (!cell.isValid() || cell.isNull())
                continue;
            // Title rows are text whatever their column holds. A column without a declared kind
            // goes by the cell's own type, so a date there is read as text.
            const SpreadsheetColumn kind = sheetRows.isTitleRow(r) ? SpreadsheetColumn::Text
                                           : c < columnKinds.size() ? columnKinds.at(c)
                                           : isNumber(cell)         ? SpreadsheetColumn::Number
                                                                    : SpreadsheetColumn::Text;
            const SpreadsheetValue value = SpreadsheetValue::read(cell, kind);
            Bytes b;
            b.u16(quint16(r));
            b.u16(quint16(c));
            // Each continue goes on to the next cell; only text leaves the switch and reaches the
            // label record below.
            switch (value.kind) {
            case SpreadsheetValue::Kind::Empty:
                continue;
            case SpreadsheetValue::Kind::Number:
                b.u16(cellXf);
                b.f64(value.number);
                out.record(0x0203, b);
                continue;
            case SpreadsheetValue::Kind::Date:
            case SpreadsheetValue::Kind::DateTime:
                b.u16(value.kind == SpreadsheetValue::Kind::Date ? dateXf : dateTimeXf);
                b.f64(serialOf(value.when));
                out.record(0x0203, b);
                continue;
            case SpreadsheetValue::Kind::Text:
                break;
            }
            const QString text = value.text.left(maxLabelChars);
            if (text.isEmpty())
                continue;
            b.u16(cellXf);
            b.u16(quint16(text.size()));
            b.u8(0x01);
            b.utf16(text);
            out.record(0x0204, b);
        }
    }
    {
        Bytes b; // WINDOW2: grid lines, first sheet selected and shown
        b.u16(0x06B6);
        b.u16(0);
        b.u16(0);
        b.u16(0x0040);
        b.u16(0);
        b.u16(0);
        b.u16(0);
        b.u32(0);
        out.record(0x023E, b);
    }
    out.record(0x000A, Bytes());
}

QByteArray workbookStream(const SheetRows<QVariantList> &sheetRows)
{
    const QString sheetName = QStringLiteral("Sheet1");
    Bytes out;
    globals(out);
    // BOUNDSHEET carries the sheet's offset, known only once it is placed.
    const int boundSheetAt = out.size();
    {
        Bytes b;
        b.u32(0);
        b.u16(0);
        shortString(b, sheetName);
        out.record(0x0085, b);
    }
    out.record(0x000A, Bytes());
    // Taken after the record that ends the globals, so it points at the sheet's opening record. It
    // counts from the start of the stream, so the file header added later does not shift it.
    const quint32 sheetAt = quint32(out.size());
    // The 4 skips the record's type and length and lands on the zero written above as a
    // placeholder.
    qToLittleEndian(sheetAt, out.data().data() + boundSheetAt + 4);
    sheet(out, sheetRows);
    return out.data();
}

// Writes one directory entry of exactly 128 bytes. The name has a field of 64 bytes including its
// closing zero, so it may have at most 31 characters.
void directoryEntry(Bytes &b, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const int before = b.size();
    b.utf16(name);
    b.zeros(64 - (b.size() - before));
    // The length is in bytes with the closing zero: "Workbook" gives (8 + 1) * 2 = 18. An unused
    // entry has 0.
    b.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    b.u8(type);
    b.u8(1); // black
    b.u32(freeSector);
    b.u32(freeSector);
    b.u32(child);
    b.zeros(16 + 4 + 8 + 8);
    b.u32(start);
    b.u32(size);
    b.u32(0);
}

QByteArray compoundFile(QByteArray stream)
{
    // Rounds up to whole sectors, but not below the cutoff: 5000 bytes become 5120, 100 bytes
    // become 4096.
    const int padded = qMax(miniStreamCutoff, int((stream.size() + sectorSize - 1) / sectorSize * sectorSize));
    stream.append(QByteArray(padded - stream.size(), '\0'));
    const quint32 streamSectors = quint32(padded / sectorSize);
    const quint32 perSector = sectorSize / 4;

    // Sectors: the workbook, one directory sector, the FAT, then the DIFAT
    // sectors that list FAT sectors beyond the 109 the header holds.
    quint32 fatCount = 1;
    quint32 difatCount = 0;
    // The FAT also lists its own sectors, so its size is raised until it covers everything. With
    // 128 workbook sectors, one FAT sector has 128 entries for 130 sectors; two have 256 for 131,
    // and the loop ends.
    for (;;) {
        // A DIFAT sector lists 127 FAT sectors and keeps its last entry as a link, so 110 FAT
        // sectors need one and 237 need two.
        difatCount = fatCount > 109 ? (fatCount - 109 + perSector - 2) / (perSector - 1) : 0;
        const quint32 total = streamSectors + 1 + fatCount + difatCount;
        if (total <= fatCount * perSector)
            break;
        ++fatCount;
    }
    const quint32 directoryAt = streamSectors;
    const quint32 fatAt = directoryAt + 1;
    const quint32 difatAt = fatAt + fatCount;

    // Entries past the last sector in use stay free. The workbook's sectors form one chain from 0,
    // each entry naming the next.
    QList<quint32> fat(fatCount * perSector, freeSector);
    for (quint32 i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : endOfChain;
    fat[directoryAt] = endOfChain;
    for (quint32 i = 0; i < fatCount; ++i)
        fat[fatAt + i] = fatSector;
    for (quint32 i = 0; i < difatCount; ++i)
        fat[difatAt + i] = difatSector;

    // The header fills exactly 512 bytes with its 109 table entries, so sector n starts at byte (n
    // + 1) * 512.
    Bytes file;
    file.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    file.zeros(16);
    file.u16(0x003E);
    file.u16(0x0003);
    file.u16(0xFFFE);
    // The sector size as a power of two, to be kept equal to sectorSize: 2 to the 9th is 512.
    file.u16(9);
    file.u16(6);
    file.zeros(6);
    file.u32(0);
    file.u32(fatCount);
    file.u32(directoryAt);
    file.u32(0);
    file.u32(miniStreamCutoff);
    file.u32(endOfChain);
    file.u32(0);
    file.u32(difatCount ? difatAt : endOfChain);
    file.u32(difatCount);
    for (quint32 i = 0; i < 109; ++i)
        file.u32(i < fatCount ? fatAt + i : freeSector);

    // From here the sectors follow in the order counted above: workbook, directory, FAT, DIFAT.
    file.raw(stream);

    // Four entries of 128 bytes fill the one directory sector. The root names entry 1, the
    // workbook, as its child, and the workbook's chain starts at sector 0.
    directoryEntry(file, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directoryEntry(file, QStringLiteral("Workbook"), 2, freeSector, 0, quint32(padded));
    directoryEntry(file, QString(), 0, freeSector, 0, 0);
    directoryEntry(file, QString(), 0, freeSector, 0, 0);

    for (const quint32 next : fat)
        file.u32(next);

    // The first 109 FAT sectors are already in the header, so the list goes on from there.
    quint32 listed = 109;
    for (quint32 d = 0; d < difatCount; ++d) {
        for (quint32 i = 0; i < perSector - 1; ++i, ++listed)
            file.u32(listed < fatCount ? fatAt + listed : freeSector);
        file.u32(d + 1 < difatCount ? difatAt + d + 1 : endOfChain);
    }
    return file.data();
}

} // namespace

// An empty result means failure. A list too large for the sheet is refused whole rather than cut
// short.
QByteArray XlsWorkbook::toBytes(QString *error) const
{
    if (rows().size() > maxRows) {
        if (error)
            *error = QStringLiteral("原因：xls 工作表最多只能有 %1 行，这个列表有 %2 行。")
                         .arg(maxRows)
                         .arg(rows().size());
        return {};
    }
    for (const QVariantList &row : rows()) {
        if (row.size() > maxColumns) {
            if (error)
                *error = QStringLiteral("原因：xls 工作表最多只能有 %1 列，这个列表有 %2 列。")
                             .arg(maxColumns)
                             .arg(row.size());
            return {};
        }
    }
    return compoundFile(workbookStream(*this));
}

bool XlsWorkbook::saveAs(const QString &path, QString *error) const
{
    const QByteArray bytes = toBytes(error);
    // A finished file has at least its header, so empty bytes can only mean a refusal, whose cause
    // toBytes has already set.
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile replaces the target only at commit, so a failure in an earlier step leaves an
    // existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("原因：不能写入文件“%1”。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
