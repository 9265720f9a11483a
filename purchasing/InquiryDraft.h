#pragma once

#include "DocumentOutcome.h"
#include "InquiryLine.h"
#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The header fields of the inquiry window as it shows them.
struct InquiryHeader {
    QString inquireid;   // 单据编号; empty or "新增单据" for a new inquiry
    QString inquiretime; // 询价日期 as typed, yyyy-MM-dd
    QString supplier;    // 供应商
    QString inquireman;  // 询价人
    QString taskman;     // the supplier's contact person, telephone, fax and
    QString telephone;   // address, taken with the supplier pick
    QString fax;
    QString address;
    QStringList remarks{QString(), QString(), QString()}; // remark1 to remark3

    static QString newInquiryText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct InquirySaveResult {
    DocumentOutcome outcome;
    QString inquireid;       // the number the inquiry is saved under
    QList<InquiryLine> lines; // as saved
};

struct InquiryContent {
    DocumentOutcome outcome;
    InquiryHeader header;
    QList<InquiryLine> lines; // in line order
};

// One saved inquiry as the draft picker lists it.
struct InquirySummary {
    QString inquireid;
    QDate inquiretime;
    QString supplier;
    QString telephone;
    QString fax;
    QString address;
    QString inquireman;
    QString taskman;
};

// The inquiry drafts in inquiretable: one row per line, the header repeated
// on every line, under an "IN_" number of the day it is first saved. Saving
// a numbered inquiry again replaces its lines.
class InquiryDraft
{
public:
    explicit InquiryDraft(Database &db);

    static QString prefix() { return QStringLiteral("IN_"); }
    static QString successText() { return QStringLiteral("执行操作成功! "); }
    static QString failureText() { return QStringLiteral("执行操作失败! "); }
    static QString incompleteText() { return QStringLiteral("请填写完整信息，然后在保存! "); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已归档，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }

    // Why a save cannot start, before its question; ok when it can.
    static DocumentOutcome refusal(const InquiryHeader &header, const QList<InquiryLine> &lines);

    // The save itself, after the question. A numbered inquiry whose draft is
    // gone meanwhile (filed or deleted at another workstation) is refused.
    InquirySaveResult save(const InquiryHeader &header, const QList<InquiryLine> &lines,
                           const QDate &today = QDate::currentDate());

    InquiryContent load(const QString &inquireid);

    // The draft picker's list: the inquiries with a line whose model, brand,
    // number or supplier contains the text (all for an empty text), by number.
    QList<InquirySummary> find(const QString &text);

    // 删除: the inquiry's draft rows in one statement.
    static QString removedText() { return QStringLiteral("操作成功! "); }
    static QString removeFailedText() { return QStringLiteral("删除失败! "); }
    DocumentOutcome remove(const QString &inquireid);

private:
    static sql::ColumnValues draftColumns(const InquiryHeader &header, const QDate &inquiretime,
                                          const InquiryLine &line);

    Database &m_db;
};
