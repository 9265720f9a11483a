#pragma once

#include "TransferEngine.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vess {

// The wizard's window, on its first page: the source chosen by alias or by
// directory. The further pages come with the wizard itself.
class TUpsizingForm : public QWidget
{
    Q_OBJECT
public:
    explicit TUpsizingForm(TransferEngine &engine, QWidget *parent = nullptr);

private:
    void NextBtnClick();
    void updateMode();

    TransferEngine &m_engine;
    QRadioButton *AliasRadio;
    QRadioButton *DirectoryRadio;
    QLabel *HintLabel;
    QListWidget *SourceAliasList;
    QLineEdit *DirectoryEdit;
    QPushButton *NextBtn;
};

} // namespace vess
