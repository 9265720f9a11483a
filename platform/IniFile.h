#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reads Windows-style ini files: sections and keys compare without case,
// keys may contain blanks ("DATABASE NAME"), a missing file or key reads as "".
class IniFile
{
public:
    static IniFile load(const QString &path);
    static IniFile parse(const QString &text);

    QString value(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    QStringList sections() const;
    // Keys of a section as written, in file order.
    QList<QPair<QString, QString>> entries(const QString &section) const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section *find(const QString &section) const;
    QList<Section> m_sections;
};
