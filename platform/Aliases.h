#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One named database alias: its driver and its parameters. Never a password.
struct AliasDef {
    QString name;
    QString driver; // SQLITE, POSTGRES, ODBC, STANDARD (a directory of desktop tables)
    QList<QPair<QString, QString>> params;

    QString param(const QString &key) const;
    void setParam(const QString &key, const QString &value);
};

// The aliases file shared by both programs (our stand-in for the desktop
// engine's configuration). When the file or the alias "Pelodrin" is missing,
// "Pelodrin" means the embedded SQLite database.
class AliasRegistry
{
public:
    static QString defaultPath();          // $XDG_CONFIG_HOME/pelodrin/aliases.ini
    static QString defaultDatabasePath();  // $XDG_DATA_HOME/pelodrin/pelodrin.db
    static const QString mainAlias;        // "Pelodrin"

    static AliasRegistry load(const QString &path = defaultPath());

    QStringList names() const;
    bool contains(const QString &name) const;
    AliasDef alias(const QString &name) const; // empty driver when unknown
    void put(const AliasDef &alias);
    bool save(const QString &path, QString *error = nullptr) const;

private:
    QList<AliasDef> m_aliases;
};
