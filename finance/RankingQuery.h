#pragma once

#include "RankingRows.h"
#include "RankingSetup.h"
#include "SpreadsheetValue.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class Database;

// What a ranking shows: the ranked rows (the query's fields by lower-case
// name, with the rank as "mno" and, where there is one, the frequency as
// "fre"), their grid cells, the texts of the total boxes and what each grid
// column holds for an export.
struct Ranking {
    RankingRows rows;
    QList<QStringList> cells;
    QStringList totals;
    QList<SpreadsheetColumn> columns;
};

// The types of a query's columns by lower-case name.
using ColumnTypes = QHash<QString, QMetaType>;

// The top-N box: no limit when empty; a text that is no whole number is
// refused with the reason.
struct TopLimit {
    bool valid = true;
    std::optional<int> limit;
    QString refusal;

    static TopLimit parse(const QString &text);
};

// One ranking query over its date range (from and to both whole days) and
// the ranking built from its rows. Reads only.
class RankingQuery
{
public:
    RankingQuery(Database &db, const RankingSetup &setup);

    static QString noRowsText() { return QStringLiteral("没有找到相应的记录! "); }

    // The grouped rows in rank order, and the types of the statement's
    // columns when asked; throws DbError.
    RankingRows read(const QDate &from, const QDate &to, ColumnTypes *types = nullptr) const;

    // The first `limit` rows of a result (all without a limit, none for 0 or
    // less), ranked from 1, with their cells and totals. `days` spreads the
    // frequency of a frequency ranking.
    static Ranking rank(const RankingSetup &setup, const RankingRows &result, std::optional<int> limit,
                        int days = 1, const ColumnTypes &types = {});

    // Days the frequency is spread over: to minus from, at least one.
    static int dayCount(const QDate &from, const QDate &to);

    // A value as a grid cell shows it: numbers in their shortest form.
    static QString cellText(const QVariant &value);

private:
    Database &m_db;
    const RankingSetup &m_setup;
};
