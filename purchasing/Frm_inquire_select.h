#pragma once

#include "InquiryDraft.h"

#include <QDialog>
#include <QList>

class Database;
class QLabel;
class QLineEdit;
class QTableWidget;

// "请双击选中询价单": the inquiry draft picker. 查询 lists the saved
// inquiries; a double-click loads the chosen one and closes. The pick
// belongs to this instance: the window that opened it reads it after the
// modal call, and 退出 leaves nothing picked.
class Tinquire_select : public QDialog
{
    Q_OBJECT
public:
    explicit Tinquire_select(Database &db, QWidget *parent = nullptr);

    bool hasPick() const { return m_hasPick; }
    const QList<InquirySummary> &rows() const { return m_rows; }
    const InquiryContent &pickedDraft() const { return m_draft; }

    void bsSkinButton1Click(); // 查询
    void DBGridEh1DblClick();
    void bsSkinButton2Click(); // 退出

private:
    Database &m_db;
    QList<InquirySummary> m_rows;
    InquiryContent m_draft;
    bool m_hasPick = false;

    QLineEdit *bsSkinEdit1;
    QLabel *Panel1;
    QTableWidget *DBGridEh1;
};
