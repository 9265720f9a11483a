#include "ProgramStart.h"

#include "Frm_flash.h"
#include "Frm_login.h"
#include "Frm_main.h"
#include "MessageService.h"
#include "PelodrinSchema.h"
#include "PelodrinWindows.h"
#include "ReadOnlyDatabase.h"
#include "Sql.h"
#include "WindowRegistry.h"

#include <QApplication>

#include <optional>

const QString ProgramStart::applicationTitle = QStringLiteral("Zelmora轴承管理软件");

ProgramStart::ProgramStart(const StartupPaths &paths)
    : m_paths(paths)
{
}

ProgramStart::~ProgramStart()
{
    login = nullptr;
    mainForm = nullptr;
    m_sellHistory.reset();
    m_login.reset();
    m_main.reset();
    dm = nullptr;
    m_dm.reset();
}

void ProgramStart::run()
{
    msgbox::setApplicationTitle(applicationTitle);

    auto *splash = new TFormFlash;
    m_splash = splash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    m_dm = std::make_unique<Tdm>(m_paths, pelodrinSchema());
    dm = m_dm.get();
    bool startFailed = false;
    try {
        m_dm->DataModuleCreate();
        if (isReadOnlyDatabase(m_dm->Database1))
            msgbox::info(nullptr, applicationTitle, readOnlyDatabaseText(), msgbox::Icon::Warning);
    } catch (const DbError &e) {
        msgbox::error(nullptr, e);
        startFailed = true;
    }
    // One failed connect is one wait: the windows made below read nothing
    // more from a server that did not answer.
    std::optional<ReconnectHold> noSecondWait;
    if (startFailed)
        noSecondWait.emplace(m_dm->Database1);
    // The main window exists before the login so the login can write its
    // status bar; it stays hidden until a login succeeds.
    registerPelodrinWindows();
    m_main = std::make_unique<Tmain>();
    mainForm = m_main.get();
    QObject::connect(m_main.get(), &Tmain::programEndRequested, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    m_login = std::make_unique<Tlogin>(m_dm->Database1, m_main.get());
    login = m_login.get();
    if (startFailed)
        m_login->setStartFailureShown();
    QObject::connect(m_login.get(), &Tlogin::programEndRequested, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    delete splash;
    m_sellHistory.reset(windows::createWindow(QStringLiteral("Tlocalsellhistory"), nullptr));
    m_login->show();
}
