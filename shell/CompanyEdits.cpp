/*
 * Builds the label and edit pairs of a company form and moves a CompanyRow into and out of them.
 * One index ties everything together: label, edit, object name and field all follow the order of
 * the labels, so fill and row have to list the fields in that same order. The widgets belong to
 * the owner passed in; the lists hold plain pointers that are valid while the owner lives.
 */
#include "CompanyEdits.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QStringList CompanyEdits::textLabels()
{
    return {QStringLiteral("公司名称 ："), QStringLiteral("公司税号 ： "), QStringLiteral("公司地址： "),
            QStringLiteral("公司电话： "), QStringLiteral("公司传真：  "), QStringLiteral("公司邮编："),
            QStringLiteral("开户银行："), QStringLiteral("银行帐号：")};
}

// The factor labels follow the eight text labels, so they take indexes 8 and up. At most three may
// be passed, because fill and row know eleven fields.
CompanyEdits::CompanyEdits(QWidget *owner, const QStringList &factorLabels)
{
    const QStringList labels = textLabels() + factorLabels;
    for (int i = 0; i < labels.size(); ++i) {
        auto *edit = new QLineEdit(owner);
        edit->setObjectName(QStringLiteral("bsSkinEdit%1").arg(i + 1));
        auto *label = new QLabel(labels.at(i), owner);
        label->setBuddy(edit);
        edit->setAccessibleName(labels.at(i).trimmed());
        m_labels.append(label);
        m_edits.append(edit);
    }
}

// Counting restarts at 0 for each call: with from 8, to 11 and three pairs per row, edit 10 gets n
// = 2, so row 0, columns 4 and 5. Two ranges laid out in one grid would therefore share cells.
// pairsPerRow must not be 0.
void CompanyEdits::layOut(QGridLayout *grid, int from, int to, int pairsPerRow) const
{
    for (int i = from; i < to; ++i) {
        const int n = i - from;
        const int row = n / pairsPerRow;
        const int column = (n % pairsPerRow) * 2;
        grid->addWidget(m_labels.at(i), row, column);
        grid->addWidget(m_edits.at(i), row, column + 1);
    }
}

void CompanyEdits::fill(const CompanyRow &row)
{
    const QStringList values{row.name,     row.noth,       row.address, row.telephone,
                             row.fax,      row.postcode,   row.bankname, row.banknumber,
                             row.retail,   row.job,        row.minp};
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits.at(i)->setText(values.at(i));
}

// Takes the texts as typed, without trimming; factors are checked later, when CompanyRecord writes
// the row.
CompanyRow CompanyEdits::row() const
{
    CompanyRow row;
    QString *fields[] = {&row.name, &row.noth,     &row.address,    &row.telephone,
                         &row.fax,  &row.postcode, &row.bankname,   &row.banknumber,
                         &row.retail, &row.job,    &row.minp};
    for (int i = 0; i < m_edits.size(); ++i)
        *fields[i] = m_edits.at(i)->text();
    return row;
}
