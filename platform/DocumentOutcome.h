#pragma once

#include "FailureCause.h"

#include <QString>

// What a document save, filing or posting has to tell the user. The core
// returns it; the window shows it after the transaction has ended.
struct DocumentOutcome {
    bool ok = false;
    QString text;
    QString title = QStringLiteral("系统信息");
    bool warning = false; // a warning icon instead of the information icon
    QString detail;       // the driver's text of a database failure, for the log
    QString cause;        // why the database failed, in plain words, shown under the text

    static DocumentOutcome success(const QString &text) { return {true, text}; }
    static DocumentOutcome refusal(const QString &text) { return {false, text}; }
    static DocumentOutcome failure(const QString &text, const QString &detail)
    {
        DocumentOutcome outcome{false, text};
        outcome.detail = detail;
        return outcome;
    }
    static DocumentOutcome failure(const QString &text, const DbError &error)
    {
        DocumentOutcome outcome = failure(text, error.text());
        outcome.cause = failureCauseText(error.cause());
        return outcome;
    }
    // A typed value that does not convert fails the step as a database error
    // would, with the sentence naming the value (ConversionText) as its cause.
    static DocumentOutcome badInput(const QString &text, const QString &sentence)
    {
        DocumentOutcome outcome{false, text};
        outcome.cause = QStringLiteral("原因：") + sentence;
        return outcome;
    }
};

// Quantities and prices are never below zero; a pasted or stored negative
// value is refused at save with this text.
inline QString negativeValueText()
{
    return QStringLiteral("对不起数量或价格有误，不能为负数，请核对后在进行！");
}
