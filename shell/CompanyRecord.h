#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

class Database;

// The row of mycompany as the company windows show it: the price factors as
// text, empty when none is stored.
struct CompanyRow {
    QString name;       // 公司名称
    QString noth;       // 公司税号
    QString address;    // 公司地址
    QString telephone;  // 公司电话
    QString fax;        // 公司传真
    QString postcode;   // 公司邮编
    QString bankname;   // 开户银行
    QString banknumber; // 银行帐号
    QString retail;     // 零售价系数
    QString job;        // 批发价系数
    QString minp;       // 最低价系数

    // All eight text fields are filled in (the factors may stay empty).
    bool textsComplete() const;
};

// A price factor that is not a number; nothing was written.
class InvalidFactor : public std::runtime_error
{
public:
    explicit InvalidFactor(const QString &text);
};

// The dealer's own company row in mycompany (at most one). Database failures
// throw DbError.
class CompanyRecord
{
public:
    explicit CompanyRecord(Database &db);

    std::optional<CompanyRow> read() const;

    // Writes the first row. Throws InvalidFactor before touching the table.
    void create(const CompanyRow &row);
    // Replaces the row in one transaction; on any failure the old row stays.
    void replace(const CompanyRow &row);

    // A factor as typed: empty means none; otherwise the whole text (blanks
    // around it aside) must be a plain decimal number, whatever the locale.
    static std::optional<double> parseFactor(const QString &text, bool *ok);

private:
    static QVariantMap insertValues(const CompanyRow &row);
    void insert(const QVariantMap &values);

    Database &m_db;
};
