#pragma once

#include "DocumentOutcome.h"
#include "OpenLines.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;

// One loaded line with the amount typed against it (blank: not settled now).
struct SettlementLine {
    OpenLine line;
    QString amountText;
};

// What 执行 settles: lines of one document of one party.
struct SettlementRequest {
    QString party;   // the document's party, as loaded
    QString method;  // 付款方式
    QDate day;       // the receipt or payment date
    QString user;    // who executes it
    QList<SettlementLine> lines;
};

struct SettlementResult {
    DocumentOutcome outcome;
    QString number; // the receipt or payment number; empty unless it succeeded
};

// 执行 of the receipt and payment windows: settles lines line by line in one
// transaction. Each line is addressed by its document and line number and
// must still hold the amounts it was loaded with, else nothing is written;
// the party's balance is lowered once by the sum, the number issued, one
// journal row written per settled line. Amounts are compared in whole cents.
class Settlement
{
public:
    Settlement(Database &db, const SettlementSide &side);

    static QString methodMissingText() { return QStringLiteral("请填写付款方式，然后在执行! "); }
    static QString noLinesText() { return QStringLiteral("请填写信息，然后在保存! "); }
    static QString amountText() { return QStringLiteral("对不起金额有误，必须大于零且不能超过未结金额，请核对后在进行！"); }
    static QString questionText() { return QStringLiteral("确认要执行吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }
    static QString successText() { return QStringLiteral("执行成功! "); }
    static QString failureText() { return QStringLiteral("执行失败! "); }
    // The cause under failureText() when a line no longer holds the amounts
    // it was loaded with.
    static QString linesChangedCause()
    {
        return QStringLiteral("原因：单据明细已在另一台工作站结算或修改，请重新载入单据。");
    }
    static QString settledMark() { return QStringLiteral("清"); }

    static qint64 cents(double amount);
    // The amount of a typed text; nothing for a blank one. A text that is no
    // amount above zero and within the line's open amount is refused.
    static bool amountAcceptable(const OpenLine &line, const QString &text);
    static std::optional<double> amountOf(const QString &text);
    // "清" when the amount settles the line in full, else empty.
    static QString markFor(const OpenLine &line, double amount);

    // Checks before the question; the index of the first line whose amount
    // is refused in *badLine (or -1). ok when it may be executed.
    static DocumentOutcome refusal(const SettlementRequest &request, int *badLine = nullptr);

    SettlementResult execute(const SettlementRequest &request);

private:
    void settleLine(const SettlementRequest &request, const SettlementLine &l, double amount);
    void writeJournalRow(const SettlementRequest &request, const QString &number, const SettlementLine &l,
                         double amount);

    Database &m_db;
    const SettlementSide &m_side;
};
