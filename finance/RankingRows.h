#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// The rows a ranking read: the field names (lower case) once and each row's
// values by index, so that a value costs no look-up by name and a row no
// more than its list of values.
class RankingRows
{
public:
    RankingRows() = default;
    explicit RankingRows(const QStringList &fields);
    // Rows given by field name, as written by hand; a field a row lacks is
    // null there.
    RankingRows(const QList<QVariantMap> &rows);
    // The rows by field name.
    operator QList<QVariantMap>() const;

    const QStringList &fields() const { return m_fields; }
    // -1 when there is no such field.
    int fieldIndex(const QString &field) const { return int(m_fields.indexOf(field)); }
    // The field's index, added after the others when new.
    int addField(const QString &field);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVariantList &row(qsizetype row) const { return m_rows.at(row); }
    // Null for a field index of -1.
    QVariant value(qsizetype row, int field) const { return m_rows.at(row).value(field); }
    QVariant value(qsizetype row, const QString &field) const { return value(row, fieldIndex(field)); }

    void reserve(qsizetype rows) { m_rows.reserve(rows); }
    void append(QVariantList values) { m_rows.append(std::move(values)); }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
