#pragma once

#include "Tdm.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class TFormFlash;
class Tlogin;
class Tmain;

// The start of Pelodrin, in its order: title, splash, data module, login
// window, splash gone, main window and sales history hidden, login shown. A failing connection
// is shown in the error box and the start goes on.
class ProgramStart
{
public:
    static const QString applicationTitle; // "Zelmora轴承管理软件"

    explicit ProgramStart(const StartupPaths &paths);
    ~ProgramStart();

    void run();

    bool splashAlive() const { return !m_splash.isNull(); }
    Tdm *dataModule() const { return m_dm.get(); }
    Tlogin *loginWindow() const { return m_login.get(); }
    Tmain *mainWindow() const { return m_main.get(); }

private:
    StartupPaths m_paths;
    std::unique_ptr<Tdm> m_dm;
    std::unique_ptr<Tmain> m_main;
    std::unique_ptr<Tlogin> m_login;
    std::unique_ptr<QWidget> m_sellHistory; // the sales history of the local stock window, hidden
    QPointer<TFormFlash> m_splash;
};
