#pragma once

#include "CompanyRecord.h"

#include <QList>
#include <QStringList>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The eleven edits of the company windows in the column order of mycompany,
// named bsSkinEdit1 to bsSkinEdit11, each label the buddy of its edit.
class CompanyEdits
{
public:
    static constexpr int textCount = 8;   // name .. banknumber
    static constexpr int factorCount = 3; // retail, job, minp

    // The labels of the eight text fields, shared by both windows.
    static QStringList textLabels();

    CompanyEdits(QWidget *owner, const QStringList &factorLabels);

    QLineEdit *edit(int index) const { return m_edits.at(index); }
    QLabel *label(int index) const { return m_labels.at(index); }
    int count() const { return int(m_edits.size()); }

    // Lays the edits from..to-1 out as label/edit pairs, `pairsPerRow` to a row.
    void layOut(QGridLayout *grid, int from, int to, int pairsPerRow) const;

    void fill(const CompanyRow &row);
    CompanyRow row() const;

private:
    QList<QLabel *> m_labels;
    QList<QLineEdit *> m_edits;
};
