#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 归档 of a quotation: its saved draft moves into quotetable2 without line
// numbers, in one transaction; the number stays in the counter table.
class QuoteFiling
{
public:
    explicit QuoteFiling(Database &db);

    static QString question() { return QStringLiteral("确认要归案吗？"); }
    static QString questionTitle() { return QStringLiteral("提示信息"); }

    DocumentOutcome file(const QString &quoteid);

private:
    Database &m_db;
};
