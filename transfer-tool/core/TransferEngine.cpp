/*
 * Opens and closes the source and target databases of a transfer and settles in one shared state
 * what is known about them: driver rows, categories, language driver and name quoting. The inner
 * open methods throw EngineError, and the public ones beside them turn it into an outcome and drop
 * the database that failed. The source is to be opened before the target, because opening the
 * target compares it with the open source and may fall back on the default driver the source
 * brought. A worker engine takes over the settled state but reads and writes through connections
 * of its own.
 */
#include "core/TransferEngine.h"

#include "ConnectionSettings.h"
#include "Database.h"
#include "Sql.h"
#include "core/EngineError.h"
#include "core/VessmarkTexts.h"
#include "engines/SqlEngine.h"
#include "engines/SqliteHandle.h"
#include "engines/StoreIdentity.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace vess {

namespace {

const QString passThruRecord = QStringLiteral("SQLPASSTHRU MODE");
const QString sharedAutocommit = QStringLiteral("SHARED AUTOCOMMIT");

// No one can change a file in a folder no one may write to, or on a file
// system mounted read-only; without a journal beside it the file holds
// every committed row, so it can be read as it stands.
bool noWriterCanExist(const QString &path)
{
    const QFileInfo file(path);
    // For data.db the names tried are data.db-wal and data.db-journal. Either one means the main
    // file alone may not be the committed state, so the answer is no before the folder is even
    // looked at.
    for (const char *journal : {"-wal", "-journal"})
        if (QFileInfo::exists(file.absoluteFilePath() + QLatin1String(journal)))
            return false;
    const QByteArray dir = QFile::encodeName(file.absolutePath());
    struct statvfs fs {};
    if (::statvfs(dir.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return true;
    struct stat st {};
    // The write bits of owner, group and others are tested, not the rights of this process: a
    // folder of mode 0555 passes, one of mode 0755 does not. When stat fails the answer is no, and
    // the file is then opened the ordinary way.
    return ::stat(dir.constData(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

TransferEngine::TransferEngine(EngineConfig config)
    : m_config(std::move(config))
{
    // The prompt is read from the member at each call, not captured here, so one set after
    // construction is still used.
    m_opener = [this](const AliasDef &alias, OpenFor purpose) { return openAlias(alias, m_loginPrompt, purpose); };
}

TransferEngine::~TransferEngine()
{
    // Goes through the close method instead of just dropping the database, as the saved
    // pass-through mode has to be put back while the connection is still open.
    CloseTargetDatabase();
    CloseSourceDatabase();
}

std::unique_ptr<EngineDatabase> TransferEngine::openAlias(const AliasDef &alias, const LoginPrompt &login, OpenFor purpose)
{
    const QString driver = drivers::forAlias(alias.driver, alias.param(QStringLiteral("DIALECT")));
    const QString defaultDriver = alias.param(QStringLiteral("DEFAULT DRIVER"));
    // A desktop directory has no connection to configure, so it is opened here and neither the
    // login prompt nor the purpose plays a part.
    if (drivers::isStandard(driver))
        return openDesktopDirectory(alias.param(QStringLiteral("PATH")), defaultDriver);
    // The settings are resolved by name from a registry, so the alias is put into one of its own.
    // What counts is the definition passed in, not whatever the configuration holds under the same
    // name.
    AliasRegistry single;
    single.put(alias);
    ConnectionParams params = connection::resolve(single, alias.name);
    // A driver without a row of its own for direct use is reached through ODBC. The pointer is
    // then null, which also rules out the SQLite handling below.
    const DriverDesc *direct = drivers::directlyNamed(params.driver);
    if (!direct)
        params.driver = QStringLiteral("ODBC");
    params.readOnly = purpose == OpenFor::Reading;
    const bool sqlite = direct && direct->sqlEngine().fileDatabase();
    // A WAL file in a folder that cannot be written has no place for its
    // shared memory: read it as it stands where no writer can exist.
    params.immutable = sqlite && params.readOnly && noWriterCanExist(params.databaseName);
    // Every statement of ours is a move's: a whole table's read, an index
    // built over all its rows. The alias's statement limit is meant for
    // postings and would cut a large table's; its connect and lock limits hold.
    params.limits.statementSeconds = 0;
    auto db = std::make_unique<Database>(nextConnectionName());
    db->configure(params);
    if (!db->connect()) {
        if (sqlite)
            throw EngineError(namingFile(params.databaseName, db->lastError()));
        // A server that wants a login the credential store does not give
        // gets it from the user, once; an embedded database has none.
        if (!login)
            throw EngineError(db->lastError());
        const std::optional<DatabaseLogin> typed = login(alias.name, params.userName);
        if (!typed)
            throw EngineError(QStringLiteral("Cannot connect to database '%1'").arg(alias.name));
        params.userName = typed->userName;
        params.password = typed->password;
        // The connection was configured before the login was typed, so the completed parameters
        // are handed over again. A second failure is final.
        db->configure(params);
        if (!db->connect())
            throw EngineError(db->lastError());
    }
    if (sqlite) {
        // SQLite reads the file at the first statement: a file that is no
        // database, or one it cannot read, is refused now, by its name.
        try {
            sql::scalar(*db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const DbError &e) {
            // Turned into an EngineError because that is what the open methods catch; a DbError
            // would pass them by.
            throw EngineError(namingFile(params.databaseName, e.text()));
        }
    }
    return openSqlDatabase(std::move(db), driver, defaultDriver, alias.param(QStringLiteral("LANGDRIVER")));
}

const DriverDesc *EngineState::targetTableDriver() const
{
    // For a desktop target the driver names only the directory, and the table type says which
    // format is written. For a server the driver's own row decides.
    return TargetCategory == DriverCategory::Desktop ? drivers::find(TargetTableType) : TargetRow;
}

std::unique_ptr<TransferEngine> TransferEngine::openWorker() const
{
    auto worker = std::make_unique<TransferEngine>(m_config);
    EngineState &s = worker->m_state;
    const EngineState &from = m_state;
    // The state is copied field by field, so a new field that workers read has to be added here
    // too.
    s.SourceDriver = from.SourceDriver;
    s.TargetDriver = from.TargetDriver;
    s.TargetRow = from.TargetRow;
    s.TargetAlias = from.TargetAlias;
    s.TargetTableType = from.TargetTableType;
    s.DefaultDriver = from.DefaultDriver;
    s.SourceCategory = from.SourceCategory;
    s.TargetCategory = from.TargetCategory;
    s.TargetLangDriverName = from.TargetLangDriverName;
    s.TargetLangDriver = from.TargetLangDriver;
    s.QuoteNames = from.QuoteNames;
    try {
        if (from.SourceDatabase)
            s.SourceDatabase = from.SourceDatabase->reopen();
        if (from.TargetDatabase)
            s.TargetDatabase = from.TargetDatabase->reopen();
    } catch (const DbError &e) {
        // The unfinished worker is destroyed on the way out, which closes a source it had already
        // reopened.
        throw EngineError(e.text());
    }
    worker->m_passwords = m_passwords;
    return worker;
}

void TransferEngine::ReadDefaultDriver()
{
    const QString value = m_config.value(cfgpath::systemInit, QStringLiteral("DEFAULT DRIVER")).trimmed();
    // A missing or blank entry falls back to the first desktop format in the driver table.
    m_state.DefaultDriver = value.isEmpty() ? drivers::desktopFormats().first()->name : value;
}

void TransferEngine::openSource(const QString &name, bool isDirectory)
{
    std::unique_ptr<EngineDatabase> db;
    QString driver;
    if (isDirectory) {
        db = openDesktopDirectory(name);
        driver = drivers::standard();
    } else {
        const AliasDef alias = m_config.alias(name);
        if (alias.driver.isEmpty())
            throw EngineError(QStringLiteral("Unknown database alias: %1").arg(name));
        db = m_opener(alias, OpenFor::Reading);
        driver = db->databaseType();
    }
    // Has to come before the category is worked out, which for a desktop source depends on the
    // default driver. The value stays after the source is closed, and openTarget uses it as its
    // fallback.
    if (!db->defaultDriverProperty().isEmpty())
        m_state.DefaultDriver = db->defaultDriverProperty();
    m_state.SourceDriver = driver;
    m_state.SourceCategory = drivers::categoryOf(drivers::isStandard(driver) ? m_state.DefaultDriver : driver);
    m_state.SourceDatabase = std::move(db);
}

EngineOutcome TransferEngine::OpenSourceDatabase(const QString &name, bool isDirectory)
{
    // An open source is kept whatever name is asked for; to change to another one, call
    // CloseSourceDatabase first.
    if (m_state.SourceDatabase)
        return EngineOutcome::success();
    try {
        openSource(name, isDirectory);
        return EngineOutcome::success();
    } catch (const EngineError &e) {
        m_state.SourceDatabase.reset();
        return EngineOutcome::warning(e.text());
    }
}

void TransferEngine::CloseSourceDatabase()
{
    m_state.SourceDatabase.reset();
}

void TransferEngine::openTarget(const QString &aliasName)
{
    // Unlike the source, an open target is replaced. It is closed before anything can fail, so a
    // refused new target leaves none open.
    CloseTargetDatabase();
    const AliasDef alias = m_config.alias(aliasName);
    if (alias.driver.isEmpty())
        throw EngineError(QStringLiteral("Unknown database alias: %1").arg(aliasName));
    const QString driver = drivers::forAlias(alias.driver, alias.param(QStringLiteral("DIALECT")));
    m_state.PassThruChanged = false;
    QString passThru = m_config.value(cfgpath::databaseOpen(aliasName), passThruRecord);
    bool changed = false;
    QString saved;
    // The pass-through mode changes on this connection only; the
    // configuration file stays as it is.
    const DriverDesc *row = drivers::find(driver);
    // With a configured mode of "SHARED NOAUTOCOMMIT", that text is saved, the connection gets
    // "SHARED AUTOCOMMIT" and the change is noted for closing. An empty mode, or the wanted one in
    // any letter case, is passed on as it is.
    if (row && row->sql.passThruShared && !passThru.isEmpty()
        && passThru.compare(sharedAutocommit, Qt::CaseInsensitive) != 0) {
        saved = passThru;
        passThru = sharedAutocommit;
        changed = true;
    }
    // Writing into the database being read would empty it before it is
    // read. A file or directory tells before it is opened for writing (a
    // SQLite file would change its journal); the servers say who they are,
    // whatever the aliases spell.
    const auto sameStore = [] { return EngineError(text(5300), EngineError::SameStore); };
    if (m_state.SourceDatabase && StoreIdentity::ofOpen(*m_state.SourceDatabase).sameAs(StoreIdentity::ofAlias(alias)))
        throw sameStore();
    std::unique_ptr<EngineDatabase> db = m_opener(alias, OpenFor::Writing);
    // Without an open source there is nothing to compare and the target is accepted, so the check
    // protects the source only when that was opened first.
    switch (m_state.SourceDatabase ? StoreIdentity::match(*m_state.SourceDatabase, *db) : StoreIdentity::Match::Other) {
    case StoreIdentity::Match::Other:
        break;
    case StoreIdentity::Match::Same:
        throw sameStore();
    case StoreIdentity::Match::Untold:
        // Rather refused than the source emptied.
        throw EngineError(QStringLiteral("The target server does not say which database it is, and it may run on the "
                                         "source's machine: it may be the source itself, so it is not used as the target"),
                          EngineError::SameStore);
    }
    db->setPassThruMode(passThru);
    m_state.TargetDriver = driver;
    m_state.TargetRow = row;
    m_state.TargetAlias = aliasName;
    m_state.PassThruChanged = changed;
    m_state.SavedPassThruMode = saved;
    m_state.TargetTableType = db->defaultDriverProperty().isEmpty() ? m_state.DefaultDriver : db->defaultDriverProperty();
    m_state.TargetLangDriverName.clear();
    if (!drivers::isStandard(driver)) {
        m_state.TargetCategory = drivers::categoryOf(driver);
        m_state.TargetLangDriverName = db->langDriverName();
    } else {
        // For a directory the table type gives the category, and the language driver configured
        // for that format goes before the directory's own.
        m_state.TargetCategory = drivers::categoryOf(m_state.TargetTableType);
        m_state.TargetLangDriverName = ReadDriverLangDriver(m_state.TargetTableType);
        if (m_state.TargetLangDriverName.isEmpty())
            m_state.TargetLangDriverName = db->langDriverName();
    }
    if (!m_state.TargetLangDriverName.isEmpty()) {
        m_state.TargetLangDriver = LanguageDriver::load(m_state.TargetLangDriverName);
        // An unknown name is refused instead of replaced by the default, since target names are
        // encoded with this driver.
        if (!m_state.TargetLangDriver)
            throw EngineError(QStringLiteral("Unknown language driver: %1").arg(m_state.TargetLangDriverName));
    } else {
        m_state.TargetLangDriver = LanguageDriver::defaultDriver();
        m_state.TargetLangDriverName = m_state.TargetLangDriver->symbolicName();
    }
    m_state.QuoteNames = ReadQuoteFlag(driver);
    m_state.TargetUnicode = db->storesAnyCharacter();
    // Stored last: if a step above throws, the state holds no target, and CloseTargetDatabase has
    // nothing to restore.
    m_state.TargetDatabase = std::move(db);
}

EngineOutcome TransferEngine::OpenTargetDatabase(const QString &alias)
{
    try {
        openTarget(alias);
        return EngineOutcome::success();
    } catch (const EngineError &e) {
        // Fields such as TargetDriver and TargetAlias may already describe the refused target, so
        // whether a target is open is told by TargetDatabase alone.
        m_state.TargetDatabase.reset();
        m_state.TargetLangDriver.reset();
        m_state.PassThruChanged = false;
        m_state.SavedPassThruMode.clear();
        return e.code() == EngineError::SameStore ? EngineOutcome::plain(e.text()) : EngineOutcome::warning(e.text());
    }
}

void TransferEngine::CloseTargetDatabase()
{
    if (!m_state.TargetDatabase)
        return;
    if (m_state.PassThruChanged) {
        // Cleared before the call, so that a second close does not try to restore the mode again
        // should the call throw.
        m_state.PassThruChanged = false;
        m_state.TargetDatabase->setPassThruMode(m_state.SavedPassThruMode);
    }
    m_state.TargetDatabase.reset();
    m_state.TargetLangDriver.reset();
}

QString TransferEngine::ReadDriverLangDriver(const QString &driver) const
{
    return m_config.value(cfgpath::driverInit(driver), QStringLiteral("LANGDRIVER"));
}

bool TransferEngine::ReadQuoteFlag(const QString &driver) const
{
    const DriverDesc *row = drivers::find(driver);
    if (!row || !row->sql.quoteFlagInDriverFlags)
        return true;
    const QString flags = m_config.value(cfgpath::driverInit(row->name), QStringLiteral("DRIVER FLAGS")).trimmed();
    bool ok = false;
    const int value = flags.toInt(&ok, 10);
    // Names are quoted unless the lowest bit is set: "1" and "3" turn quoting off, while "2", an
    // empty entry or text that is no decimal number leaves it on.
    return !(ok && (value & 1));
}

QByteArray AnsiToNativeName(const std::optional<LanguageDriver> &langDriver, const QString &name)
{
    const LanguageDriver driver = langDriver.value_or(LanguageDriver::defaultDriver());
    const auto bytes = driver.encode(name);
    // A name with a character the set lacks stops with an error. Without a language driver the
    // default one encodes it.
    if (!bytes)
        throw EngineError(QStringLiteral("The name %1 cannot be written in the character set %2").arg(name, driver.symbolicName()));
    return *bytes;
}

QString NativeToAnsiName(const std::optional<LanguageDriver> &langDriver, const QByteArray &name)
{
    const LanguageDriver driver = langDriver.value_or(LanguageDriver::defaultDriver());
    const auto text = driver.decode(name);
    // The message leaves the name out, as its bytes could not be turned into text.
    if (!text)
        throw EngineError(QStringLiteral("A name is not valid in the character set %1").arg(driver.symbolicName()));
    return *text;
}

} // namespace vess
