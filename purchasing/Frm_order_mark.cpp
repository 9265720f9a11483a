/*
 * Edits an order's remarks in one memo per remark. edit() runs the dialog modally and, if it was
 * accepted, collects the memo texts in the order they were created. That order is the only link
 * between a text and its meaning, from the incoming list through m_memos to the returned one.
 */
#include "Frm_order_mark.h"

#include "DocumentWindowParts.h"
#include "Frm_modsys.h"
#include "ModalRunner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Torder_mark::Torder_mark(const QStringList &remarks, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("order_mark"));
    setWindowTitle(QStringLiteral("订货单备注信息"));

    auto *group = new QGroupBox(QStringLiteral("备注"), this);
    group->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *grid = new QGridLayout(group);
    // The position here is the remark's index in the list, so reordering the captions would put
    // stored remarks under the wrong heading.
    const QStringList captions{QStringLiteral("运输方式："), QStringLiteral("收货人及电话："),
                               QStringLiteral("收货地址："), QStringLiteral("收货单位：  ")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *label = new QLabel(captions[i], group);
        // value(i) gives an empty text when fewer remarks come in, so four memos are made in any
        // case.
        auto *memo = new QPlainTextEdit(remarks.value(i), group);
        // Object names count from 1: index 0 becomes bsSkinMemo1.
        memo->setObjectName(QStringLiteral("bsSkinMemo%1").arg(i + 1));
        memo->setAccessibleName(captions[i].trimmed());
        // Otherwise Tab would insert a tab character instead of moving to the next memo.
        memo->setTabChangesFocus(true);
        label->setBuddy(memo);
        grid->addWidget(label, i, 0, Qt::AlignTop);
        grid->addWidget(memo, i, 1);
        m_memos << memo;
    }
    // A text edit receives its mouse events on the viewport, so watching the memo itself would
    // miss the double-click.
    docwindow::onDoubleClick(m_memos[0]->viewport(), [this] { bsSkinMemo1DblClick(); });

    auto *ok = docwindow::makeButton(this, 1, QStringLiteral("确定"), &Torder_mark::bsSkinButton1Click);
    auto *cancel = docwindow::makeButton(this, 2, QStringLiteral("取消"), &Torder_mark::bsSkinButton2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(420, 360);
}

// An empty optional means cancelled, which differs from a confirmed list of empty texts.
std::optional<QStringList> Torder_mark::edit(const QStringList &remarks, QWidget *parent)
{
    Torder_mark dialog(remarks, parent);
    if (modal::exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, as its memos are destroyed with it on return.
    return dialog.remarks();
}

QStringList Torder_mark::remarks() const
{
    QStringList texts;
    // Texts are returned untrimmed and with their line breaks, so an added space counts as a
    // change to the caller.
    for (const QPlainTextEdit *memo : m_memos)
        texts << memo->toPlainText();
    return texts;
}

// A picked carrier replaces the memo's whole text, not just the word under the cursor.
void Torder_mark::bsSkinMemo1DblClick()
{
    // A carrier picker left without a pick keeps the text.
    if (const std::optional<QString> carrier = Tmodsys::pick(this))
        m_memos[0]->setPlainText(*carrier);
}

void Torder_mark::bsSkinButton1Click()
{
    // Nothing is copied here; edit() fetches the texts after the modal call.
    accept();
}

void Torder_mark::bsSkinButton2Click()
{
    reject();
}
