#pragma once

#include "LookupTable.h"

#include <QDialog>
#include <QList>

class Database;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What one lookup list window shows: its table and the texts of its
// window, add box and modify dialog.
struct LookupListConfig {
    LookupKind kind;
    QString className;        // the list window's class
    QString caption;
    QStringList gridTitles;
    QString gridGroup;        // the box around the grid
    QString addBox;
    QStringList addLabels;
    QString addButton;
    QString modifyButton;     // "修改与删除", some with trailing blanks
    QString saveButton;       // "保存" or "确定"
    QString modifyClassName;  // the modify dialog's class, its object name here
    QString modifyCaption;
    QString modifyGroup;
    QStringList modifyLabels; // empty: the add box's labels
    bool enterMovesInAdd = false;
    bool enterMovesInModify = false;
    bool modelessOnTop = false; // the payment methods stay above other windows

    QStringList labelsOfModify() const { return modifyLabels.isEmpty() ? addLabels : modifyLabels; }
};

const LookupListConfig &lookupListConfig(LookupKind kind);

// One lookup list: its grid, the add box and the button that opens the
// modify-and-delete dialog. The row clicked last belongs to this window.
class TLookupList : public QDialog
{
    Q_OBJECT
public:
    TLookupList(LookupKind kind, Database &db, QWidget *parent = nullptr);

    const LookupListConfig &config() const { return m_config; }
    // The row clicked last; empty when none or when it is gone.
    const LookupRow &rememberedRow() const { return m_remembered; }
    const QList<LookupRow> &rows() const { return m_rows; }

    void DBGridEh1CellClick(int row);
    void addButtonClick();
    void saveButtonClick();
    void cancelButtonClick();
    void modifyButtonClick();
    void exitButtonClick();

private:
    void reloadList();
    QStringList typedValues() const;

    const LookupListConfig &m_config;
    LookupTable m_table;
    QList<LookupRow> m_rows;
    LookupRow m_remembered;

    QTableWidget *DBGridEh1;
    QGroupBox *addBox;
    QList<QLineEdit *> m_edits;
};

// The list windows the main window opens by name.
class Tappend_calling : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_calling(QWidget *parent = nullptr); // on dm->Database1
    explicit Tappend_calling(Database &db, QWidget *parent = nullptr);
};

class Tappend_address : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_address(QWidget *parent = nullptr);
    explicit Tappend_address(Database &db, QWidget *parent = nullptr);
};

class Tappend_class : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_class(QWidget *parent = nullptr);
    explicit Tappend_class(Database &db, QWidget *parent = nullptr);
};

class Tappend_company : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_company(QWidget *parent = nullptr);
    explicit Tappend_company(Database &db, QWidget *parent = nullptr);
};

class Tappend_pack : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_pack(QWidget *parent = nullptr);
    explicit Tappend_pack(Database &db, QWidget *parent = nullptr);
};

class Tappend_depot : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_depot(QWidget *parent = nullptr);
    explicit Tappend_depot(Database &db, QWidget *parent = nullptr);
};

class Tappend_unit : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_unit(QWidget *parent = nullptr);
    explicit Tappend_unit(Database &db, QWidget *parent = nullptr);
};

class Tappend_coin : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_coin(QWidget *parent = nullptr);
    explicit Tappend_coin(Database &db, QWidget *parent = nullptr);
};

class Tappend_invoice : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_invoice(QWidget *parent = nullptr);
    explicit Tappend_invoice(Database &db, QWidget *parent = nullptr);
};

// Opened modeless; stays on top of the other windows.
class Tappend_pay : public TLookupList
{
    Q_OBJECT
public:
    explicit Tappend_pay(QWidget *parent = nullptr);
    explicit Tappend_pay(Database &db, QWidget *parent = nullptr);
};
