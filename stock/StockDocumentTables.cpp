/*
 * Describes where each of the five stock drafts is stored, how its numbers are prefixed and what
 * deleting one reports. Each description is built on the first call of its function and handed out
 * by reference afterwards, so callers share one constant object. The remaining functions tell a
 * document without an issued number from a saved one and build the refusal for a wrong quantity.
 */
#include "StockDocumentTables.h"

namespace stockdoc {

namespace {

// The draft table with its counter table named by the number column, and
// the texts of 删除.
StockDocumentTable make(const QString &table, const QString &number, const QString &prefix,
                        const QString &removed = QStringLiteral("删除功成! "),
                        const QString &removeFailed = QStringLiteral("删除失败! "))
{
    // The number column's name fills three slots, the draft's own column and the two counter
    // names, so a kind whose draft column differs must replace the first afterwards.
    return {{table, number, QStringLiteral("mno"), number, number, prefix, {}}, removed, removeFailed};
}

QString goneText()
{
    return QStringLiteral("执行操作成功,该记录已不存在! ");
}

QString goneFailedText()
{
    return QStringLiteral("执行删除操作失败,没有存在应该记录! ");
}

} // namespace

const StockDocumentTable &loanTable()
{
    static const StockDocumentTable t =
        make(QStringLiteral("loantable"), QStringLiteral("loanid"), QStringLiteral("lo_"));
    return t;
}

const StockDocumentTable &returnLoanTable()
{
    static const StockDocumentTable t = make(QStringLiteral("returnloan"), QStringLiteral("returnloanid"),
                                             QStringLiteral("rl_"), QStringLiteral("操作成功! "),
                                             QStringLiteral("删除失败,没有存在应该记录! "));
    return t;
}

const StockDocumentTable &moveSellTable()
{
    static const StockDocumentTable t = [] {
        StockDocumentTable t = make(QStringLiteral("moveselltable"), QStringLiteral("movesellid"),
                                    QStringLiteral("mv_"), goneText(), goneFailedText());
        // Only the draft table's column changes; the counter keeps the movesellid names set by
        // make().
        t.draft.numberColumn = QStringLiteral("sellid");
        return t;
    }();
    return t;
}

const StockDocumentTable &moveStockTable()
{
    static const StockDocumentTable t = [] {
        StockDocumentTable t = make(QStringLiteral("movestocktable"), QStringLiteral("movestockid"),
                                    QStringLiteral("ms_"), QStringLiteral("删除成功! "));
        t.draft.numberColumn = QStringLiteral("stockno");
        return t;
    }();
    return t;
}

const StockDocumentTable &inventoryTable()
{
    static const StockDocumentTable t = make(QStringLiteral("Inventorytable"), QStringLiteral("Inventoryid"),
                                             QStringLiteral("In_"), goneText(), goneFailedText());
    return t;
}

bool isNew(const QString &number)
{
    const QString n = number.trimmed();
    // Trimming comes first, so a number of blanks alone also counts as new.
    return n.isEmpty() || n == newDocumentText();
}

DocumentOutcome quantityRefusal()
{
    return {false, quantityText(), QStringLiteral("提示"), true};
}

} // namespace stockdoc
