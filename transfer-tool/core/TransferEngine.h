#pragma once

#include "core/EngineConfig.h"
#include "core/EngineOutcome.h"
#include "drivers/Drivers.h"
#include "drivers/LanguageDrivers.h"
#include "engines/EngineDatabase.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vess {

// The open source and target databases and what every later step consults
// about them.
struct EngineState {
    std::unique_ptr<EngineDatabase> SourceDatabase;
    std::unique_ptr<EngineDatabase> TargetDatabase;
    QString SourceDriver;
    QString TargetDriver;
    const DriverDesc *TargetRow = nullptr; // the target driver's row; null for a directory
    QString TargetAlias;
    QString TargetTableType;
    QString DefaultDriver;
    DriverCategory SourceCategory = DriverCategory::Desktop;
    DriverCategory TargetCategory = DriverCategory::Desktop;
    QString TargetLangDriverName;
    std::optional<LanguageDriver> TargetLangDriver;
    // The target stores texts in Unicode: the language driver limits none of them.
    bool TargetUnicode = false;
    bool QuoteNames = true;
    bool PassThruChanged = false;
    QString SavedPassThruMode;

    // The row of the target's tables: the desktop table type's in a
    // directory, else the target driver's; null when unknown.
    const DriverDesc *targetTableDriver() const;
};

// What the login dialog of an SQL server gives. Held in memory only, for
// the one connection it opens: never written, never shown.
struct DatabaseLogin {
    QString userName;
    QString password;
};

// Asks for the login of an alias (its name and the user name it names);
// nothing when the user cancels.
using LoginPrompt = std::function<std::optional<DatabaseLogin>(const QString &aliasName, const QString &userName)>;

// A source is only read: it is opened so that not a byte of it can change.
enum class OpenFor { Reading, Writing };

// Opens databases for the engine: an alias by its definition, a directory as
// desktop tables. Tests put their own in.
using DatabaseOpener = std::function<std::unique_ptr<EngineDatabase>(const AliasDef &alias, OpenFor purpose)>;

// Opening and closing the source and target, and the configuration values
// they depend on. Engine errors are EngineError exceptions; the
// Open…Database calls return them as the box the wizard shows.
class TransferEngine
{
public:
    explicit TransferEngine(EngineConfig config);
    ~TransferEngine();

    EngineState &state() { return m_state; }
    const EngineState &state() const { return m_state; }
    const EngineConfig &config() const { return m_config; }
    TablePasswords &passwords() { return m_passwords; }
    void setOpener(DatabaseOpener opener) { m_opener = std::move(opener); }
    // The login dialog the default opener shows when a server refuses the
    // connection without one.
    void setLoginPrompt(LoginPrompt prompt) { m_loginPrompt = std::move(prompt); }

    void ReadDefaultDriver();
    EngineOutcome OpenSourceDatabase(const QString &name, bool isDirectory);
    void CloseSourceDatabase();
    EngineOutcome OpenTargetDatabase(const QString &alias);
    void CloseTargetDatabase();
    QString ReadDriverLangDriver(const QString &driver) const;
    bool ReadQuoteFlag(const QString &driver) const;

    // An engine on the same source and target over connections of its own,
    // opened in the calling thread: one worker of a run. It restores no
    // configuration value when it closes; this engine does.
    std::unique_ptr<TransferEngine> openWorker() const;

    // The throwing forms of the two opens.
    void openSource(const QString &name, bool isDirectory);
    void openTarget(const QString &alias);

    // The default opener: platform connections for SQL aliases, directories
    // for STANDARD aliases (their PATH).
    static std::unique_ptr<EngineDatabase> openAlias(const AliasDef &alias, const LoginPrompt &login = {},
                                                     OpenFor purpose = OpenFor::Writing);

private:
    EngineConfig m_config;
    EngineState m_state;
    TablePasswords m_passwords;
    DatabaseOpener m_opener;
    LoginPrompt m_loginPrompt;
};

// Conversions of a name between display form and a database's character set.
// Without a language driver the default one is used. A name that cannot be
// converted is an engine error, never a silent replacement.
QByteArray AnsiToNativeName(const std::optional<LanguageDriver> &langDriver, const QString &name);
QString NativeToAnsiName(const std::optional<LanguageDriver> &langDriver, const QByteArray &name);

} // namespace vess
