#pragma once

#include "EntryOpener.h"

#include <QHash>
#include <QMainWindow>

class Database;
class QDateTime;
class QLabel;
class QStackedLayout;
class QTimer;
class TGroupBar;

// The main window shown after the login: the menus, the navigator, the
// dashboard panel, the button row and the status bar. Closing it ends the
// program.
class Tmain : public QMainWindow
{
    Q_OBJECT
public:
    // Works on the data module's Database1.
    explicit Tmain(QWidget *parent = nullptr);
    explicit Tmain(Database &db, QWidget *parent = nullptr);

    // Panel 1 of the status bar: the logged-in user.
    void setUserPanelText(const QString &text);
    QString userPanelText() const;
    QString clockText() const;

    // The first show after a login: the own-company check, then the
    // navigator groups by the user's rights.
    void FormShow();
    // The exit question; on Yes stamps the log-out and ends the program.
    bool FormCloseQuery();
    // The navigator's exit: no question, no stamp.
    void quickExit();

    // The frame shown on the centre panel (Tkimage1..Tkimage8).
    QString visibleFrame() const;
    QWidget *frame(const QString &name) const { return m_frames.value(name); }
    TGroupBar *groupBar() const { return RzGroupBar1; }

    static QString clockText(const QDateTime &now);

Q_SIGNALS:
    // The program should end now; the start connects it to the event loop.
    void programEndRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Tmain(Database *db, QWidget *parent);
    void FormCreate();
    QWidget *buildBanner();
    QWidget *buildButtonRow();
    void buildMenus();
    void buildNavigator();
    void buildStatusBar();
    void showFrame(const QString &name);
    void checkCompanyRecord();
    void applyGroupRights();
    void TipsExit();
    void endProgram();
    void Timer1Timer();

    Database *m_db;
    EntryOpener m_opener;
    bool m_ending = false;

    TGroupBar *RzGroupBar1 = nullptr;
    QWidget *Panel1 = nullptr;
    QStackedLayout *m_frameStack = nullptr;
    QHash<QString, QWidget *> m_frames;
    QLabel *m_productPanel = nullptr;
    QLabel *m_userPanel = nullptr;
    QLabel *m_clockPanel = nullptr;
    QTimer *Timer1 = nullptr;
};

// The program's one main window (its global is named "main").
extern Tmain *mainForm;
