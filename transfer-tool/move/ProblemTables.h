#pragma once

#include "drivers/LanguageDrivers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace vess {

struct MoveResult;
struct PendingRow;

// The rows a move leaves out, each with its reason, and the desktop tables
// that keep them for the user: "problems" for values the target cannot take
// or rows it refuses, "keyviol" for keys it holds already.
class ProblemTables
{
public:
    ProblemTables(const QStringList &fieldNames, MoveResult &result) : m_fieldNames(fieldNames), m_result(result) {}

    void problem(const PendingRow &row, const QString &why);
    void keyViolation(const PendingRow &row, const QString &why);

    // Writes the tables of kind tableType into the directory; every field is
    // a memo holding the value's text, and "REASON" says why.
    void write(const QString &directory, const QString &tableType, const LanguageDriver &language);

private:
    QString writeTable(const QString &directory, const QString &name, const QString &tableType,
                       const LanguageDriver &language, const QList<std::pair<QVariantList, QString>> &rows);

    QStringList m_fieldNames;
    MoveResult &m_result;
    QList<std::pair<QVariantList, QString>> m_problems;
    QList<std::pair<QVariantList, QString>> m_keyViolations;
};

} // namespace vess
