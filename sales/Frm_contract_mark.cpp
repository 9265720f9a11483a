/*
 * Shows the terms of a contract in a tabbed dialog and reads them back. The constructor fills the
 * edits and the ten memos from the given terms, terms() collects them again, and edit() wraps both
 * around a modal run. The memos are kept in remark order, which ties box, clause and column
 * together: m_memos[i] is remark i + 1. The caller's terms are never changed, as the result is a
 * new value.
 */
#include "Frm_contract_mark.h"

#include "DocumentWindowParts.h"
#include "GridCells.h"
#include "ModalRunner.h"
#include "Sql.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

QString Tcontract_mark::usualClause(int n)
{
    // Counts from 1 like the remark columns. Remarks 1, 5, 6, 7, 8 and 10 have no usual clause and
    // start empty.
    switch (n) {
    case 2: return QStringLiteral("符合　　　提供的技术标准");
    case 3: return QStringLiteral("原厂包装，不回收");
    case 4: return QStringLiteral("按　　　原出厂标准验收，期限为30天．");
    case 9: return QStringLiteral("协商解决．");
    default: return {};
    }
}

// The flags leave a title bar without a close button. Escape still rejects the dialog, as in every
// plain QDialog, and counts as 取消.
Tcontract_mark::Tcontract_mark(const ContractTerms &terms, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("contract_mark"));
    setWindowTitle(QStringLiteral("合同备注信息"));

    auto *group = new QGroupBox(QStringLiteral("请填写以下合同条款"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *pages = new QTabWidget(group);
    pages->setObjectName(QStringLiteral("bsSkinPageControl1"));
    // Runs parallel to the tabs: forms[n] is the layout of page n, so both are filled in the same
    // loop.
    QList<QFormLayout *> forms;
    for (const QString &title : {QStringLiteral("基本条款"), QStringLiteral("质量、包装、验收"),
                                 QStringLiteral("运输及结算方式"), QStringLiteral("违约责任与其它")}) {
        auto *page = new QWidget(pages);
        forms << new QFormLayout(page);
        pages->addTab(page, title);
    }
    // Makes a labelled edit on the given page and returns it, so that the member can be kept for
    // terms().
    const auto edit = [&](int page, const QString &caption, const char *name, const QString &text) {
        auto *label = new QLabel(caption, pages->widget(page));
        QLineEdit *e = docwindow::makeEdit(pages->widget(page), QLatin1String(name), label);
        e->setText(text);
        forms[page]->addRow(label, e);
        return e;
    };
    bsSkinEdit1 = edit(0, QStringLiteral("流水单号："), "bsSkinEdit1", terms.sequenceid);
    bsSkinMaskEdit1 = edit(0, QStringLiteral("签约时间："), "bsSkinMaskEdit1", QString());
    // The mask is set before the date, so a date such as 2024-05-01 falls into its digit places,
    // with the hyphens fixed by the mask.
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinMaskEdit1->setText(terms.Contime);
    bsSkinEdit2 = edit(0, QStringLiteral("签订地点： "), "bsSkinEdit2", terms.ConAddress);
    bsSkinEdit3 = edit(0, QStringLiteral("法人代表："), "bsSkinEdit3", terms.corp);
    bsSkinEdit4 = edit(0, QStringLiteral("委托代表："), "bsSkinEdit4", terms.corp2);

    // Page and caption of each remark, in remark order: remark 1 is on page 0, 2 to 4 on page 1, 5
    // to 7 on page 2, 8 to 10 on page 3. Moving an entry would put its text into another remark
    // column.
    const QList<std::pair<int, QString>> memos{
        {0, QStringLiteral("合同备注：")},
        {1, QStringLiteral("质量技术标准及供方对质量负责的条件和期限  　　　")},
        {1, QStringLiteral("包装标准、包装物的供应与回收    　　")},
        {1, QStringLiteral("验收标准、方法及提出异议期限   　　　　")},
        {2, QStringLiteral("交（提）货地点及运输方式   ")},
        {2, QStringLiteral("运输费用负担")},
        {2, QStringLiteral("结算方式及期限 　　　　  ")},
        {3, QStringLiteral("违约责任  ")},
        {3, QStringLiteral("解决合同纠纷的方式   　　　　")},
        {3, QStringLiteral("其它约定事项   ")}};
    for (int i = 0; i < memos.size(); ++i) {
        const auto &[page, caption] = memos[i];
        // value() gives an empty text for an index past the end, so a shorter list of remarks does
        // no harm here.
        const QString term = terms.remarks.value(i);
        // An empty term cannot be told from one never written, so both show the usual clause; i =
        // 1 asks for clause 2. What the box shows is what 确定 hands back, so an untouched usual
        // clause becomes part of the contract.
        auto *memo = new QPlainTextEdit(term.isEmpty() ? usualClause(i + 1) : term, pages->widget(page));
        memo->setObjectName(QStringLiteral("bsSkinMemo%1").arg(i + 1));
        // Trimmed because the captions carry blanks at the end.
        memo->setAccessibleName(caption.trimmed());
        auto *label = new QLabel(caption, pages->widget(page));
        label->setBuddy(memo);
        forms[page]->addRow(label);
        forms[page]->addRow(memo);
        // Appended in loop order, which terms() relies on.
        m_memos << memo;
    }
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(pages);

    QPushButton *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &Tcontract_mark::bsSkinButton1Click);
    QPushButton *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &Tcontract_mark::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(560, 460);
}

ContractTerms Tcontract_mark::terms() const
{
    ContractTerms t;
    // The ten memos meet the ten remarks a new ContractTerms starts with, so the index stays in
    // range.
    for (int i = 0; i < m_memos.size(); ++i)
        t.remarks[i] = m_memos[i]->toPlainText();
    // An empty date mask holds no date.
    QString digits = bsSkinMaskEdit1->text();
    // The mask's hyphens remain in the text of an empty field: "--" becomes "" here and Contime is
    // left empty. With digits present the text is kept with its hyphens.
    digits.remove(QLatin1Char('-'));
    t.Contime = digits.trimmed().isEmpty() ? QString() : bsSkinMaskEdit1->text();
    t.ConAddress = bsSkinEdit2->text();
    t.sequenceid = bsSkinEdit1->text();
    t.corp = bsSkinEdit3->text();
    t.corp2 = bsSkinEdit4->text();
    return t;
}

std::optional<ContractTerms> Tcontract_mark::edit(const ContractTerms &terms, QWidget *parent)
{
    Tcontract_mark dialog(terms, parent);
    // Anything but Accepted yields no value, which changeRemarks() reads as no change.
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists; the terms returned are a copy and do not depend on its
    // widgets.
    return dialog.terms();
}

void Tcontract_mark::bsSkinButton1Click()
{
    // Ends the modal run with Accepted, the one result for which edit() reads the terms.
    accept();
}

void Tcontract_mark::bsSkinButton2Click()
{
    reject();
}
