#pragma once

#include <QString>
#include <QUrl>

class IniFile;
class QWidget;

// The supplier of the program as the about box and the upgrade window show
// it: settings of the installation, section "ini" of config.ini, with our
// own values where a key is missing.
struct SupplierContact {
    QString name;
    QString web;
    QString mail;
    QString telephone;
    QString fax;
    QString slogan;

    static SupplierContact fromConfig(const IniFile &config);
    // From config.ini beside the program.
    static SupplierContact installed();

    // The web address, empty unless it is a web page: a setting of another
    // scheme could start a program.
    QUrl webUrl() const;
    // A new mail to the supplier about the product; empty for an address
    // that is not a plain mail address.
    QUrl mailUrl() const;

    // The link clicks: the default browser or mail program; without one
    // nothing visible happens.
    void openWeb() const;
    void openMail() const;
};

namespace supplier {

inline const QString productName = QStringLiteral("Zelmora通用轴承管理软件");

// Keys in section "ini" of config.ini.
inline const QString nameKey = QStringLiteral("SUPPLIER NAME");
inline const QString webKey = QStringLiteral("SUPPLIER WEB");
inline const QString mailKey = QStringLiteral("SUPPLIER MAIL");
inline const QString telephoneKey = QStringLiteral("SUPPLIER TELEPHONE");
inline const QString faxKey = QStringLiteral("SUPPLIER FAX");
inline const QString sloganKey = QStringLiteral("SUPPLIER SLOGAN");

} // namespace supplier
