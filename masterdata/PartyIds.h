#pragma once

#include "PartyTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// The ids of customers ("cl_") and suppliers ("su_"): prefix, the day as
// yyyyMMdd and a daily sequence of at least three digits. There is no counter
// table: the day's largest sequence is read from the party table itself, so
// the id of a deleted party that held the day's top id is issued again.
namespace partyids {

// The id after the largest sequence of the day among the given ids; ids of
// other days, other prefixes or with a sequence that is not a number are
// passed over. The sequence is compared as a number, so it goes on past 999.
QString nextAfter(const QString &prefix, const QDate &day, const QStringList &ids);

// The next id of the day as the party table stands. Throws DbError.
QString next(Database &db, PartyKind kind, const QDate &day = QDate::currentDate());

} // namespace partyids
