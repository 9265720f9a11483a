#pragma once

#include "drivers/Drivers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// Values every column of a kind must hold, and their text alike on every
// engine, for round trips through real databases.
namespace vesstest {

using vess::Logical;

// A value the column must hold, by what the target field holds.
inline QVariant sampleOf(Logical logical)
{
    switch (logical) {
    case Logical::String: case Logical::Memo: return QStringLiteral("权限信息");
    case Logical::Int16: case Logical::Int32: case Logical::AutoInc: return 42;
    case Logical::Int64: return qlonglong(4200000000LL);
    case Logical::Float: case Logical::Money: case Logical::Bcd: return 12.5;
    case Logical::Bool: return true;
    case Logical::Date: return QStringLiteral("2026-03-04");
    case Logical::Time: return QStringLiteral("12:34:56");
    case Logical::Timestamp: return QStringLiteral("2026-03-04 12:34:56");
    case Logical::TimeTz: return QStringLiteral("12:34:56+08");
    case Logical::TimestampTz: return QStringLiteral("2026-03-04 12:34:56+08:00");
    default: return QByteArray("\x01\x02\x00\x03", 4);
    }
}

inline QString textOf(const QVariant &v, Logical logical)
{
    switch (logical) {
    case Logical::Float: case Logical::Money: case Logical::Bcd: return QString::number(v.toDouble());
    case Logical::Bool: return QString::number(v.toBool() ? 1 : 0);
    case Logical::Date: return v.toString().left(10);
    case Logical::Time: return v.typeId() == QMetaType::QTime ? v.toTime().toString(QStringLiteral("HH:mm:ss")) : v.toString().right(8);
    case Logical::Timestamp: return v.toString().replace(QLatin1Char('T'), QLatin1Char(' ')).left(19);
    // The instant, whatever zone the engine gives it in.
    case Logical::TimestampTz:
        return (v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                    : QDateTime::fromString(v.toString().replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate))
            .toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Qt's PostgreSQL driver reads no time of day with zone: tests read its text.
    case Logical::TimeTz: return v.toString();
    case Logical::String: case Logical::Memo: return v.toString();
    case Logical::Int16: case Logical::Int32: case Logical::AutoInc: case Logical::Int64: return QString::number(v.toLongLong());
    default: return QString::fromLatin1(v.toByteArray().toHex());
    }
}

} // namespace vesstest
