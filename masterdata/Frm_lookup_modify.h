#pragma once

#include "LookupTable.h"

#include <QDialog>
#include <QList>

struct LookupListConfig;
class QGridLayout;
class QLineEdit;

// The labelled edits of an add box or a modify dialog, one row each, named
// bsSkinEdit1, 2, ...; Enter moves on to the next edit when asked.
QList<QLineEdit *> addLookupEdits(QGridLayout *layout, const QStringList &labels, bool enterMovesOn);

// The modify-and-delete dialog of a lookup list, on the row its list window
// remembers. Accepted when it ran its update or delete.
class TLookupModify : public QDialog
{
    Q_OBJECT
public:
    TLookupModify(const LookupListConfig &config, LookupTable &table, const LookupRow &row, QWidget *parent = nullptr);

    void modifyButtonClick(); // 修改
    void deleteButtonClick(); // 删除
    void exitButtonClick();   // 退出

private:
    LookupTable &m_table;
    const LookupRow m_row;
    QList<QLineEdit *> m_edits;
};
