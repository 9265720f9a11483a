/*
 * Reads one file into two stores: sections whose names begin with a backslash go into a list kept
 * here, and the aliases are read by AliasRegistry from the same path. load fills both, and the
 * lookups then choose by the form of the path: \DATABASES\<alias>\DB OPEN goes to the alias,
 * anything else searches the list without regard to case. A lookup that finds nothing answers
 * empty or false, whereas a file that fails the check stops load with an EngineError.
 */
#include "core/EngineConfig.h"

#include "IniFile.h"
#include "core/EngineError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace vess {

namespace cfgpath {

QString driverInit(const QString &driver)
{
    // The three-argument form of arg fills the places in one pass, so a "%1" inside the driver
    // name would stay as it is.
    return QStringLiteral("\\%1\\%2\\%3").arg(QStringLiteral("DRIVERS"), driver, QStringLiteral("INIT"));
}

QString databaseOpen(const QString &alias)
{
    return QStringLiteral("\\DATABASES\\%1\\DB OPEN").arg(alias);
}

} // namespace cfgpath

namespace {

[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw EngineError(QStringLiteral("The configuration file %1 cannot be used: %2").arg(path, why),
                      EngineError::Malformed);
}

// Refuses anything but sections, settings, comments and blank lines, so that
// a damaged file is reported instead of read as an empty configuration.
QString checkedText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    const QByteArray bytes = file.readAll();
    // A zero byte is valid UTF-8, so the decoder would let it through; it needs this test of its
    // own.
    if (bytes.contains('\0'))
        refuse(path, QStringLiteral("it holds binary data"));
    // Stateless makes a sequence cut off at the end of the file an error instead of a remainder
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        refuse(path, QStringLiteral("it is not UTF-8 text"));
    bool inSection = false;
    int lineNumber = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        // Trimming also removes the carriage return of a Windows line ending. It changes this copy
        // of the line, not the text that is returned.
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // "[]" fails the size test and is then refused below, as it holds no equals sign either.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2) {
            inSection = true;
            continue;
        }
        // The position must be above 0, so "=5" is refused for want of a name, and so is a setting
        // ahead of the first section.
        if (line.indexOf(QLatin1Char('=')) > 0 && inSection)
            continue;
        refuse(path, QStringLiteral("line %1 is neither a [section] nor a NAME=value setting").arg(lineNumber));
    }
    return text;
}

bool isConfigPath(const QString &section)
{
    return section.startsWith(QLatin1Char('\\'));
}

} // namespace

EngineConfig EngineConfig::load(const QString &path)
{
    EngineConfig config;
    config.m_path = path;
    if (QFileInfo::exists(path)) {
        // The check runs before AliasRegistry reads the same path below, so a damaged file is
        // reported from here first.
        const IniFile ini = IniFile::parse(checkedText(path));
        for (const QString &section : ini.sections())
            if (isConfigPath(section)) {
                // An AliasDef serves as a plain container here: its name is the whole
                // configuration path, and its driver stays unset.
                AliasDef def;
                def.name = section;
                def.params = ini.entries(section);
                config.m_paths.append(def);
            }
    }
    config.m_aliases = AliasRegistry::load(path);
    return config;
}

bool EngineConfig::hasPath(const QString &configPath) const
{
    const QString dbPrefix = QStringLiteral("\\DATABASES\\");
    const QString dbSuffix = QStringLiteral("\\DB OPEN");
    // The alias is what lies between prefix and suffix: in \DATABASES\SALES\DB OPEN, 24 characters
    // less 11 and 8 leave the 5 of SALES. It counts as present when its driver is not empty.
    if (configPath.startsWith(dbPrefix, Qt::CaseInsensitive) && configPath.endsWith(dbSuffix, Qt::CaseInsensitive))
        return !alias(configPath.mid(dbPrefix.size(), configPath.size() - dbPrefix.size() - dbSuffix.size())).driver.isEmpty();
    for (const AliasDef &p : m_paths)
        if (p.name.compare(configPath, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An empty answer does not tell a missing path from an empty record; hasPath does. Among sections
// of the same name the first one decides.
QString EngineConfig::value(const QString &configPath, const QString &record) const
{
    const QString dbPrefix = QStringLiteral("\\DATABASES\\");
    const QString dbSuffix = QStringLiteral("\\DB OPEN");
    if (configPath.startsWith(dbPrefix, Qt::CaseInsensitive) && configPath.endsWith(dbSuffix, Qt::CaseInsensitive))
        return alias(configPath.mid(dbPrefix.size(), configPath.size() - dbPrefix.size() - dbSuffix.size())).param(record);
    for (const AliasDef &p : m_paths)
        if (p.name.compare(configPath, Qt::CaseInsensitive) == 0)
            return p.param(record);
    return {};
}

QStringList EngineConfig::aliasNames() const
{
    QStringList names;
    // The registry reads the same file, so names that are configuration paths are kept out here,
    // and alias refuses them likewise.
    for (const QString &name : m_aliases.names())
        if (!isConfigPath(name))
            names << name;
    return names;
}

AliasDef EngineConfig::alias(const QString &name) const
{
    if (isConfigPath(name))
        return {};
    return m_aliases.alias(name);
}

} // namespace vess
