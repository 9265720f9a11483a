#pragma once

#include <QMainWindow>

class QLabel;
class QTimer;

// The main window shown after the login.
class Tmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tmain(QWidget *parent = nullptr);

    // Panel 1 of the status bar: the logged-in user.
    void setUserPanelText(const QString &text);
    QString userPanelText() const;
    QString clockText() const;

private:
    void Timer1Timer();

    QLabel *m_productPanel;
    QLabel *m_userPanel;
    QLabel *m_clockPanel;
    QTimer *Timer1;
};

// The program's one main window (the original's global is named "main").
extern Tmain *mainForm;
