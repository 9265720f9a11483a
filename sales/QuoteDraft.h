#pragma once

#include "DocumentOutcome.h"
#include "QuoteLine.h"
#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The header fields of the quotation window as it shows them.
struct QuoteHeader {
    QString quoteid;   // 单据编号; empty or "新增单据" for a new quotation
    QString quotetime; // 报价日期 as typed, yyyy-MM-dd
    QString client;    // 报价客户
    QString quoteman;  // 报价人
    QString taskman;   // 收件人
    QString address;   // the customer data taken with the customer pick
    QString telephone;
    QString fax;
    QString remark1;   // the remarks; only the first is shown
    QString remark2;
    QString remark3;

    static QString newDocumentText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct QuoteDraftSaveResult {
    DocumentOutcome outcome;
    QString quoteid;        // the number the quotation is saved under
    bool newNumber = false; // issued by this save
    QList<QuoteLine> lines; // the lines as saved, for the grid
};

struct QuoteDraftContent {
    DocumentOutcome outcome;
    QuoteHeader header;
    QList<QuoteLine> lines; // in line order
};

// The quotation drafts in quotetable: one row per line, the header repeated
// on every line, under a "qu_" number issued in the same transaction as the
// lines. Saving a numbered quotation again replaces its lines.
class QuoteDraft
{
public:
    explicit QuoteDraft(Database &db);

    static QString prefix() { return QStringLiteral("qu_"); }
    static QString successText() { return QStringLiteral("执行保存操作成功! "); }
    static QString failureText() { return QStringLiteral("执行保存操作失败! "); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已归档，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }

    // Why a save cannot start, before its question; ok when it can.
    static DocumentOutcome refusal(const QuoteHeader &header, const QList<QuoteLine> &lines);

    // The save itself, after the question. A numbered quotation whose draft
    // is gone meanwhile (filed or deleted elsewhere) is refused, never saved
    // under a new number.
    QuoteDraftSaveResult save(const QuoteHeader &header, const QList<QuoteLine> &lines,
                              const QDate &today = QDate::currentDate());

    QuoteDraftContent load(const QString &quoteid);

    // The draft picker's list: one header per quotation with a line whose
    // model, brand, number or customer contains the text (all for an empty
    // text), by number.
    QList<QuoteHeader> find(const QString &text);

    // 删除: the quotation's draft rows.
    static QString removedText() { return QStringLiteral("删除成功! "); }
    static QString removeFailedText() { return QStringLiteral("删除失败! "); }
    DocumentOutcome remove(const QString &quoteid);

private:
    Database &m_db;
};
