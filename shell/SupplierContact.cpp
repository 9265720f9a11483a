/*
 * Reads the supplier's details from config.ini, filling gaps with built-in values, and turns two
 * of them into links. The open methods go through webUrl or mailUrl, which return an empty URL for
 * an unsuitable setting; the click then does nothing.
 */
#include "SupplierContact.h"

#include "IniFile.h"
#include "Tdm.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

QString setting(const IniFile &config, const QString &key, const QString &standard)
{
    // A key that holds only blanks counts as missing, so a setting cannot be blanked out.
    const QString value = config.value(QStringLiteral("ini"), key).trimmed();
    return value.isEmpty() ? standard : value;
}

} // namespace

SupplierContact SupplierContact::fromConfig(const IniFile &config)
{
    using namespace supplier;
    // Filled by position: the order must follow the struct's fields.
    return {setting(config, nameKey, QStringLiteral("Zelmora软件工作室")),
            setting(config, webKey, QStringLiteral("https://www.zelmora.example/")),
            setting(config, mailKey, QStringLiteral("service@zelmora.example")),
            setting(config, telephoneKey, QStringLiteral("0571-8800 6600")),
            setting(config, faxKey, QStringLiteral("0571-8800 6601")),
            setting(config, sloganKey, QStringLiteral("专业轴承管理，让生意更轻松！"))};
}

SupplierContact SupplierContact::installed()
{
    return fromConfig(IniFile::load(StartupPaths::standard().configIni));
}

QUrl SupplierContact::webUrl() const
{
    const QUrl url(web, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QUrl SupplierContact::mailUrl() const
{
    // One address, nothing that could add recipients, headers or a body.
    static const QRegularExpression plainAddress(QStringLiteral("^[^\\s@?&=,;:<>\"'/\\\\]+@[^\\s@?&=,;:<>\"'/\\\\]+$"));
    if (!plainAddress.match(mail).hasMatch())
        return {};
    // Built from parts, so that QUrl encodes the Chinese text and the quotes of the subject.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("关于\"") + supplier::productName + QLatin1Char('"'));
    url.setQuery(query);
    return url;
}

void SupplierContact::openWeb() const
{
    if (const QUrl url = webUrl(); !url.isEmpty())
        QDesktopServices::openUrl(url);
}

void SupplierContact::openMail() const
{
    if (const QUrl url = mailUrl(); !url.isEmpty())
        QDesktopServices::openUrl(url);
}
