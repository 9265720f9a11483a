/*
 * Parses ini text into a list of sections, each with its key and value pairs, and answers look-ups
 * by walking that list. Order and duplicates are kept as written; it is the look-ups that settle
 * on the first match. So sections() can name a section twice, while value() and entries() see only
 * the first of that name.
 */
#include "IniFile.h"

#include <QFile>

IniFile IniFile::load(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an object without sections, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

IniFile IniFile::parse(const QString &text)
{
    IniFile ini;
    Section *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        // A byte order mark would hide the "[" of a first section line.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            ini.m_sections.append({name, {}});
            // Appending may move the sections in memory, so the pointer is taken anew after each
            // append.
            current = &ini.m_sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=", lines with nothing before it, and entries above the first
        // section.
        if (eq <= 0 || !current)
            continue;
        // Only the first "=" divides: "a = b=c" gives key "a" and value "b=c".
        current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return ini;
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString IniFile::value(const QString &section, const QString &key) const
{
    // Windows reads the first section and the first key of a name.
    const Section *s = find(section);
    if (!s)
        return {};
    for (const auto &entry : s->entries)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    return {};
}

bool IniFile::hasSection(const QString &section) const
{
    return find(section) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

QList<QPair<QString, QString>> IniFile::entries(const QString &section) const
{
    const Section *s = find(section);
    return s ? s->entries : QList<QPair<QString, QString>>{};
}
