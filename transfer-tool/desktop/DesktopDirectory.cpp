#include "engines/EngineDatabase.h"

#include "core/EngineError.h"
#include "desktop/DesktopFormat.h"
#include "desktop/SourceNames.h"
#include "drivers/Drivers.h"
#include "move/TableSwap.h"

#include <QDir>
#include <QFileInfo>

namespace vess {

namespace {

class DesktopDirectory : public EngineDatabase
{
public:
    DesktopDirectory(QString path, QString defaultDriver) : m_path(std::move(path)), m_defaultDriver(std::move(defaultDriver)) {}

    QString databaseType() const override { return drivers::standard(); }
    QString defaultDriverProperty() const override { return m_defaultDriver; }
    QString langDriverName() const override { return {}; }
    QString directory() const override { return m_path; }

    std::unique_ptr<EngineDatabase> reopen() const override
    {
        auto copy = std::make_unique<DesktopDirectory>(m_path, m_defaultDriver);
        copy->setPassThruMode(passThruMode());
        return copy;
    }

    QStringList tableNames() override
    {
        QStringList patterns;
        for (const DriverDesc *d : drivers::desktopFormats())
            patterns << QLatin1Char('*') + d->desktop->extension() << QLatin1Char('*') + d->desktop->extension().toUpper();
        return QDir(m_path).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    }

    TableSchema readTable(const QString &name, const TablePasswords &passwords) override
    {
        const QString file = QFileInfo(name).isAbsolute() ? name : QDir(m_path).filePath(name);
        if (!QFileInfo::exists(file))
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(QDir::toNativeSeparators(file)));
        TableSchema schema = drivers::forTableFile(file).desktop->readSchema(file, passwords);
        // The names of the database we backed the table up from, where the
        // folder keeps them for the fields the table has.
        if (QFileInfo(file).absolutePath() == m_path) {
            QStringList stored;
            for (const FieldDesc &f : std::as_const(schema.fields))
                stored << f.name;
            if (const auto names = sourcenames::lookUp(m_path, QFileInfo(file).fileName(), stored)) {
                schema.props.originalName = names->table;
                schema.props.originalFields = names->columns;
            }
        }
        return schema;
    }

private:
    QString m_path;
    QString m_defaultDriver;
};

} // namespace

std::unique_ptr<EngineDatabase> openDesktopDirectory(const QString &path, const QString &defaultDriver)
{
    if (!QFileInfo(path).isDir())
        throw EngineError(QStringLiteral("Directory does not exist: %1").arg(QDir::toNativeSeparators(path)));
    // A swap a killed run left half done is completed before any table is
    // read; a folder that cannot be written (a read-only copy) is read as it is.
    try {
        tableswap::clearDeadRuns(path);
    } catch (const EngineError &) {
    }
    return std::make_unique<DesktopDirectory>(QDir(path).absolutePath(), defaultDriver);
}

} // namespace vess
