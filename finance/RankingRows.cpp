/*
 * Turns rows given as maps into value lists under one shared field list and back; a value sits in
 * its row where its field sits in m_fields.
 */
#include "RankingRows.h"

RankingRows::RankingRows(const QStringList &fields)
    : m_fields(fields)
{
}

RankingRows::RankingRows(const QList<QVariantMap> &rows)
{
    // The fields of all rows are gathered first, so that the lists made below have full width
    // whichever row brought a field in.
    for (const QVariantMap &row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            addField(it.key());
    }
    m_rows.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        QVariantList values(m_fields.size());
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            values[fieldIndex(it.key())] = it.value();
        m_rows.append(values);
    }
}

RankingRows::operator QList<QVariantMap>() const
{
    QList<QVariantMap> maps;
    maps.reserve(m_rows.size());
    for (const QVariantList &values : m_rows) {
        QVariantMap map;
        // value(i) yields a null where a row is shorter than the field list, as after a later
        // addField().
        for (int i = 0; i < m_fields.size(); ++i)
            map.insert(m_fields.at(i), values.value(i));
        maps << map;
    }
    return maps;
}

int RankingRows::addField(const QString &field)
{
    const int found = fieldIndex(field);
    if (found >= 0)
        return found;
    m_fields << field;
    return int(m_fields.size()) - 1;
}
