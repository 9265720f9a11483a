#pragma once

#include "Aliases.h"

#include <QString>
#include <QStringList>

namespace vess {

// The engine configuration: the aliases file shared with Pelodrin. Its alias
// sections are the databases; sections named like configuration paths hold
// the rest, for example
//
//   [\SYSTEM\INIT]            DEFAULT DRIVER=PARADOX
//   [\DRIVERS\ORACLE\INIT]    DRIVER FLAGS=1
//   [\DRIVERS\PARADOX\INIT]   LANGDRIVER=GBK
//
// and "\DATABASES\<alias>\DB OPEN" reads the alias's own section. Vessmark
// only reads the file; it never writes it.
class EngineConfig
{
public:
    // A missing file is the embedded default; a file that is not an aliases
    // file throws an EngineError naming the file and the line.
    static EngineConfig load(const QString &path = AliasRegistry::defaultPath());

    QString path() const { return m_path; }
    // The value of a record; empty when the path or record is missing.
    QString value(const QString &configPath, const QString &record) const;
    bool hasPath(const QString &configPath) const;

    QStringList aliasNames() const;
    AliasDef alias(const QString &name) const;  // empty driver when unknown
    const AliasRegistry &aliases() const { return m_aliases; }

private:
    QString m_path;
    AliasRegistry m_aliases;
    QList<AliasDef> m_paths; // the configuration-path sections
};

// The configuration paths the engine reads.
namespace cfgpath {
inline const QString systemInit = QStringLiteral("\\SYSTEM\\INIT");
QString driverInit(const QString &driver);      // \DRIVERS\<driver>\INIT
QString databaseOpen(const QString &alias);     // \DATABASES\<alias>\DB OPEN
} // namespace cfgpath

} // namespace vess
