#pragma once

#include "ContractLine.h"
#include "DocumentOutcome.h"
#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The terms of a contract, edited in the terms dialog.
struct ContractTerms {
    QStringList remarks = QStringList(10); // remark1 to remark10
    QString Contime;                       // date of signing, yyyy-MM-dd
    QString ConAddress;                    // place of signing
    QString sequenceid;                    // 流水单号
    QString corp;                          // legal representative
    QString corp2;                         // authorised agent

    // Empty terms signed today.
    static ContractTerms signedOn(const QDate &day);
};

// The header fields of the contract window as it shows them.
struct ContractHeader {
    QString contractid; // 单据编号; empty or "新增单据" for a new contract
    QString client;     // 客户
    QString type;       // 发票
    QString coin;       // 币种
    QString ontime;     // 合同日期 as typed, yyyy-MM-dd
    // The customer data taken with the customer pick.
    QString address;
    QString postcode;
    QString bankname;
    QString banknumber;
    QString noth;       // tax number
    QString telephone;
    QString fax;
    ContractTerms terms;

    static QString newDocumentText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct ContractDraftSaveResult {
    DocumentOutcome outcome;
    QString contractid;
    bool newNumber = false;
    QList<ContractLine> lines; // as saved, for the grid
    QString Dtotal;            // the total in capital numerals
};

struct ContractDraftContent {
    DocumentOutcome outcome;
    ContractHeader header;
    QList<ContractLine> lines; // in line order
};

// One line of a saved contract as the draft picker lists it.
struct ContractDraftLine {
    QString contractid;
    QString client;
    ContractLine line;
};

// The contract drafts in the table contract: one row per line, the header
// and terms repeated on every line, under a "CO_" number issued in the same
// transaction as the lines, with the total in capital numerals.
class ContractDraft
{
public:
    explicit ContractDraft(Database &db);

    static QString prefix() { return QStringLiteral("CO_"); }
    static QString successText() { return QStringLiteral("操作成功。"); }
    static QString failureText() { return QStringLiteral("系统出错。"); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已归档，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }

    // Why a save cannot start, before its question; ok when it can.
    static DocumentOutcome refusal(const ContractHeader &header, const QList<ContractLine> &lines);

    // The save itself, after the question. A numbered contract whose draft
    // is gone meanwhile is refused, never saved under a new number.
    ContractDraftSaveResult save(const ContractHeader &header, const QList<ContractLine> &lines,
                                 const QDate &today = QDate::currentDate());

    ContractDraftContent load(const QString &contractid);

    // The draft picker's list: every line of the saved contracts whose model
    // or brand contains the text (every line for an empty text).
    QList<ContractDraftLine> find(const QString &text);

    // 删除: nothing to say on success.
    static QString removeFailedText() { return QStringLiteral("执行删除操作失败,没有存在应该记录! "); }
    DocumentOutcome remove(const QString &contractid);

private:
    Database &m_db;
};
