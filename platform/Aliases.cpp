/*
 * Keeps the named database connections, reads them from an ini file and writes them back. Names
 * and parameter keys compare without case, and the list keeps its order, so aliases are saved in
 * the order they were read. load() makes sure the main alias exists, and put() changes only the
 * registry in memory until save() is called.
 */
#include "Aliases.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

const QString AliasRegistry::mainAlias = QStringLiteral("Pelodrin");

QString AliasDef::param(const QString &key) const
{
    for (const auto &p : params)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

void AliasDef::setParam(const QString &key, const QString &value)
{
    // An existing key keeps its spelling and place; only its value changes.
    for (auto &p : params)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    params.append({key, value});
}

QString AliasRegistry::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/pelodrin/aliases.ini");
}

QString AliasRegistry::defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/pelodrin/pelodrin.db");
}

AliasRegistry AliasRegistry::load(const QString &path)
{
    AliasRegistry registry;
    const IniFile ini = IniFile::load(path);
    for (const QString &section : ini.sections()) {
        // The first of several sections with the same name wins; "MAIN" after "main" is skipped
        // whole.
        if (registry.contains(section))
            continue;
        AliasDef alias;
        alias.name = section;
        for (const auto &entry : ini.entries(section)) {
            if (entry.first.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
                alias.driver = entry.second.toUpper();
            else if (entry.first.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) != 0)
                alias.params.append(entry); // a password in the file is ignored, never used
        }
        registry.m_aliases.append(alias);
    }
    // When no section defines the main alias, an SQLite database at the default path is added for
    // it; a section in the file takes precedence.
    if (!registry.contains(mainAlias)) {
        AliasDef embedded;
        embedded.name = mainAlias;
        embedded.driver = QStringLiteral("SQLITE");
        embedded.params.append({QStringLiteral("PATH"), defaultDatabasePath()});
        registry.m_aliases.append(embedded);
    }
    return registry;
}

QStringList AliasRegistry::names() const
{
    QStringList list;
    for (const AliasDef &a : m_aliases)
        list << a.name;
    return list;
}

bool AliasRegistry::contains(const QString &name) const
{
    return std::any_of(m_aliases.begin(), m_aliases.end(), [&](const AliasDef &a) {
        return a.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

AliasDef AliasRegistry::alias(const QString &name) const
{
    for (const AliasDef &a : m_aliases)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return a;
    // An unknown name gives a default-constructed AliasDef; contains() tells the two cases apart.
    return {};
}

void AliasRegistry::put(const AliasDef &alias)
{
    // Replaces the whole entry, parameters and spelling of the name included, instead of merging.
    for (AliasDef &a : m_aliases)
        if (a.name.compare(alias.name, Qt::CaseInsensitive) == 0) {
            a = alias;
            return;
        }
    m_aliases.append(alias);
}

bool AliasRegistry::save(const QString &path, QString *error) const
{
    // QSaveFile does not create directories, so the folder must exist before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QString text;
    for (const AliasDef &a : m_aliases) {
        text += QLatin1Char('[') + a.name + QStringLiteral("]\n");
        text += QStringLiteral("DRIVER=") + a.driver + QLatin1Char('\n');
        for (const auto &p : a.params)
            text += p.first + QLatin1Char('=') + p.second + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    file.write(text.toUtf8());
    // QSaveFile writes to a temporary file and replaces the target only here, so a failure,
    // including one in write(), leaves the old file intact.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
