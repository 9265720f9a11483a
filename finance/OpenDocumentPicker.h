#pragma once

#include "OpenLines.h"

#include <QDialog>

class Database;
class PagedQueryModel;
class QTableView;

// The picker of a document with open lines: lists them with the sums of
// their open lines; a double-click reads the document's open lines and
// closes, or says that it has none and stays open. The pick belongs to this
// opening and goes to the window that opened it.
class OpenDocumentPicker : public QDialog
{
    Q_OBJECT
public:
    bool hasPick() const { return !m_lines.isEmpty(); }
    // The listed documents, read a page at a time as the list scrolls.
    const PagedQueryModel &documents() const { return *m_documents; }
    const QList<OpenLine> &pickedLines() const { return m_lines; }
    QString pickedParty() const { return m_party; }
    QString pickedDocument() const { return m_docNo; }

    void DBGridEh1DblClick();

protected:
    OpenDocumentPicker(Database &db, const SettlementSide &side, const QString &caption, QWidget *parent);

private:
    Database &m_db;
    const SettlementSide &m_side;
    PagedQueryModel *m_documents;
    QList<OpenLine> m_lines;
    QString m_party;
    QString m_docNo;
    QTableView *DBGridEh1;
};

// "请双击选中客户": the posted sales bills with open receivables.
class Tsell_client : public OpenDocumentPicker
{
    Q_OBJECT
public:
    explicit Tsell_client(Database &db, QWidget *parent = nullptr);
};

// "请双击选中供应商": the posted goods receipts with open payables.
class Tfin_client : public OpenDocumentPicker
{
    Q_OBJECT
public:
    explicit Tfin_client(Database &db, QWidget *parent = nullptr);
};
