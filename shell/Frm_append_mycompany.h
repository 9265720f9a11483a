#pragma once

#include "CompanyEdits.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

// "设置公司信息": creates the company row once; its change goes through the
// change dialog. Opened modeless.
class Tappend_mycompany : public QWidget
{
    Q_OBJECT
public:
    explicit Tappend_mycompany(QWidget *parent = nullptr);

    void bsSkinButton1Click(); // 设置公司信息
    void bsSkinButton2Click(); // 修改公司信息
    void bsSkinButton3Click(); // 退出设置

Q_SIGNALS:
    // The change dialog replaced the row. Connected to the program's
    // immediate end (QCoreApplication::exit), which tests disconnect.
    void programEndRequested();

private:
    CompanyEdits m_edits;
    QPushButton *bsSkinButton1;
    QPushButton *bsSkinButton2;
    QPushButton *bsSkinButton3;
};

// The newest settings window.
extern QPointer<Tappend_mycompany> append_mycompany;
