#pragma once

#include "ContractDraft.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

// "合同备注信息": the terms of a sales contract on four pages. Terms not
// yet written show the usual clauses; 确定 hands every term back to the
// window that opened it, 取消 hands nothing, so the terms stay as they were.
class Tcontract_mark : public QDialog
{
    Q_OBJECT
public:
    explicit Tcontract_mark(const ContractTerms &terms, QWidget *parent = nullptr);

    // The clause a new contract offers for remark n (1 to 10); empty for most.
    static QString usualClause(int n);

    ContractTerms terms() const;

    // Shows a new terms dialog modally; the terms on 确定, nothing on 取消.
    static std::optional<ContractTerms> edit(const ContractTerms &terms, QWidget *parent);

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

private:
    QList<QPlainTextEdit *> m_memos; // bsSkinMemo1 to bsSkinMemo10
    QLineEdit *bsSkinEdit1;          // 流水单号
    QLineEdit *bsSkinMaskEdit1;      // 签约时间
    QLineEdit *bsSkinEdit2;          // 签订地点
    QLineEdit *bsSkinEdit3;          // 法人代表
    QLineEdit *bsSkinEdit4;          // 委托代表
};
