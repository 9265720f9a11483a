#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vess {

// What a field holds, whatever a driver calls it.
enum class Logical {
    Unknown, String, Memo, FmtMemo, Int16, Int32, Int64, AutoInc, Float, Money, Bcd, Bool,
    Date, Time, Timestamp, Blob, Bytes, VarBytes, Ole, Graphic, LockInfo,
    // A time of day and a time stamp with their offset from UTC.
    TimeTz, TimestampTz
};
QString logicalName(Logical logical);

enum class DriverCategory { Desktop = 1, OtherServer = 2, SqlServer = 3 };

// One field type of a driver. The code is what a field descriptor carries.
struct FieldTypeDesc {
    int code = 0;
    QString name;         // display name, as the field grid shows it
    Logical logical = Logical::Unknown;
    bool creatable = true;
    int maxSize = 0;      // 0: the type takes no size
    int maxDecimals = 0;  // 0: no decimals
    QString ddl;          // SQL drivers: the column type, %1 size, %2 decimals
};

// How names are made valid for a driver.
struct NameRules {
    int maxTable = 0;   // 0: no limit
    int maxField = 0;
    int maxIndex = 0;
    bool lengthInBytes = false; // limits count bytes of the stored name
    bool sqlIdentifiers = true; // letters, digits and "_", not starting with a digit
    QString forbidden;          // desktop tables: characters a name may not hold
    QStringList reserved;       // words a name may not be (letter case ignored)
    QStringList reservedPrefixes; // beginnings the engine keeps for its own objects
};

// How a kind of field is created on a driver: "type", or
// "type:size:decimals" with "*" for the source's own size or decimals, and
// after "|" what the driver cannot hold exactly.
struct TypeCell {
    Logical logical;
    const char *cell;
};

namespace drivers {

// A field type of a driver's table: its display name doubles as its DDL
// unless one is given.
FieldTypeDesc fieldType(int code, const char *name, Logical logical, int maxSize = 0, int maxDecimals = 0,
                        const char *ddl = nullptr, bool creatable = true);

// Paradox type codes, as the table header stores them.
namespace px {
inline constexpr int Alpha = 0x01, Date = 0x02, Short = 0x03, Long = 0x04, Money = 0x05, Number = 0x06,
                     Logical = 0x09, Memo = 0x0C, Binary = 0x0D, FmtMemo = 0x0E, Ole = 0x0F, Graphic = 0x10,
                     Time = 0x14, Timestamp = 0x15, AutoInc = 0x16, Bcd = 0x17, Bytes = 0x18;
}
// dBASE type codes are the letters of the field header.
namespace dbf {
inline constexpr int Character = 'C', Numeric = 'N', Float = 'F', Date = 'D', Logical = 'L', Memo = 'M',
                     Binary = 'B', Ole = 'G';
}

} // namespace drivers

} // namespace vess
