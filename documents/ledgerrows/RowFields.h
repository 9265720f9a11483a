#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The columns of one stored row read by name: keys always trimmed, the other
// texts trimmed only when the document trims every text.
class RowFields
{
public:
    RowFields(const QSqlRecord &record, bool trimAll)
        : m_record(record)
        , m_trimAll(trimAll)
    {
    }

    QString key(const char *column) const { return value(column).toString().trimmed(); }
    QString text(const char *column) const
    {
        const QString v = value(column).toString();
        return m_trimAll ? v.trimmed() : v;
    }
    double number(const char *column) const { return value(column).toDouble(); }
    int whole(const char *column) const { return value(column).toInt(); }
    QVariant value(const char *column) const { return m_record.value(QLatin1String(column)); }

private:
    const QSqlRecord &m_record;
    bool m_trimAll;
};
