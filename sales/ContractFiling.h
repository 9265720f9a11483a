#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 归档 of a sales contract: its saved draft moves into contract2 with its
// line numbers but without the total in words, in one transaction; the
// number stays in the counter table.
class ContractFiling
{
public:
    explicit ContractFiling(Database &db);

    DocumentOutcome file(const QString &contractid);

private:
    Database &m_db;
};
