#pragma once

#include "PickedRecords.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

class Database;
class QLineEdit;
class QTableWidget;

enum class PickerKind { Industry, Region, Brand, Package, Unit, InvoiceType, Currency, Class, Warehouse, DrawingNo };

// What one picker lists, searches and returns.
struct PickerConfig {
    PickerKind kind;
    QString className;
    QString caption;
    QString table;
    QStringList columns;  // listed, in order
    QStringList titles;
    QString searchColumn;
    QStringList returned; // the columns handed back
    QString exitCaption;
};

const PickerConfig &pickerConfig(PickerKind kind);

// A modal list of one reference table; a double-click picks the row and
// closes it. The pick belongs to this instance: the window that opened it
// reads it after the modal call, and "退出" leaves nothing picked.
class TLookupPicker : public QDialog
{
    Q_OBJECT
public:
    TLookupPicker(PickerKind kind, Database &db, QWidget *parent = nullptr);

    const PickerConfig &config() const { return m_config; }
    bool hasPick() const { return m_hasPick; }
    // A returned column of the row picked in this opening; empty without one.
    QString picked(const QString &column) const { return m_picked.value(column); }
    int rowCount() const { return int(m_rows.size()); }

    void searchEditChanged();
    void DBGridEh1DblClick();
    void exitButtonClick();

protected:
    // Runs the picker through the modal runner; true when a row was picked.
    static bool run(TLookupPicker &picker);

private:
    void reload(const QString &text);

    const PickerConfig &m_config;
    Database &m_db;
    QList<QStringList> m_rows;
    QHash<QString, QString> m_picked;
    bool m_hasPick = false;

    QLineEdit *searchEdit;
    QTableWidget *DBGridEh1;
};

// The pickers by name. Each has the constructors a caller needs to run it
// itself (read the getters after modal::exec) and a pick() that returns the
// value, or nothing when the user left without picking.

class Tcalling : public TLookupPicker
{
    Q_OBJECT
public:
    explicit Tcalling(QWidget *parent = nullptr); // on dm->Database1
    explicit Tcalling(Database &db, QWidget *parent = nullptr);
    QString GetPickedIndustry() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

// Searches the province, returns the city or district.
class Taddressing : public TLookupPicker
{
    Q_OBJECT
public:
    explicit Taddressing(QWidget *parent = nullptr);
    explicit Taddressing(Database &db, QWidget *parent = nullptr);
    QString GetPickedRegion() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

// Returns the brand's abbreviation, the text documents store as the brand.
class Tcompany : public TLookupPicker
{
    Q_OBJECT
public:
    explicit Tcompany(QWidget *parent = nullptr);
    explicit Tcompany(Database &db, QWidget *parent = nullptr);
    QString GetPickedBrand() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

class Tpack : public TLookupPicker
{
    Q_OBJECT
public:
    explicit Tpack(QWidget *parent = nullptr);
    explicit Tpack(Database &db, QWidget *parent = nullptr);
    QString GetPickedPackage() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

class TFunit : public TLookupPicker
{
    Q_OBJECT
public:
    explicit TFunit(QWidget *parent = nullptr);
    explicit TFunit(Database &db, QWidget *parent = nullptr);
    QString GetPickedUnit() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

class TFtype : public TLookupPicker
{
    Q_OBJECT
public:
    explicit TFtype(QWidget *parent = nullptr);
    explicit TFtype(Database &db, QWidget *parent = nullptr);
    QString GetPickedInvoiceType() const;
    QString GetPickedTaxRate() const;
    static std::optional<PickedInvoiceType> pick(QWidget *parent = nullptr);
    static std::optional<PickedInvoiceType> pick(Database &db, QWidget *parent = nullptr);
};

class Tcoin : public TLookupPicker
{
    Q_OBJECT
public:
    explicit Tcoin(QWidget *parent = nullptr);
    explicit Tcoin(Database &db, QWidget *parent = nullptr);
    QString GetPickedCurrency() const;
    QString GetPickedExchangeRate() const;
    static std::optional<PickedCurrency> pick(QWidget *parent = nullptr);
    static std::optional<PickedCurrency> pick(Database &db, QWidget *parent = nullptr);
};

// Searches and returns the class name.
class TFclass : public TLookupPicker
{
    Q_OBJECT
public:
    explicit TFclass(QWidget *parent = nullptr);
    explicit TFclass(Database &db, QWidget *parent = nullptr);
    QString GetPickedClass() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

class Tdepot : public TLookupPicker
{
    Q_OBJECT
public:
    explicit Tdepot(QWidget *parent = nullptr);
    explicit Tdepot(Database &db, QWidget *parent = nullptr);
    QString GetPickedWarehouse() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};

// The drawing numbers of BearingModlelTable; searches the picture name.
class TBearingModel_Frm : public TLookupPicker
{
    Q_OBJECT
public:
    explicit TBearingModel_Frm(QWidget *parent = nullptr);
    explicit TBearingModel_Frm(Database &db, QWidget *parent = nullptr);
    QString GetPickedDrawingNo() const;
    static std::optional<QString> pick(QWidget *parent = nullptr);
    static std::optional<QString> pick(Database &db, QWidget *parent = nullptr);
};
