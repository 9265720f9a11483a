#pragma once

#include "UserAccounts.h"

#include <QSet>
#include <QWidget>

class Database;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The administrator's window for the users and their rights. Modeless and
// always on top.
class Tcontroluser : public QWidget
{
    Q_OBJECT
public:
    explicit Tcontroluser(QWidget *parent = nullptr); // on dm->Database1
    explicit Tcontroluser(Database &db, QWidget *parent = nullptr);
    ~Tcontroluser() override;

    enum class Mode { Idle, Adding, Editing };
    Mode mode() const { return m_mode; }

    // The grid row clicked last; empty 编号 when none.
    const UserRow &rememberedRow() const { return m_remembered; }

    void DBGridEh1CellClick(int row);
    void bsSkinButton3Click(); // 添加新用户
    void bsSkinButton4Click(); // 修改用户信息
    void bsSkinButton5Click(); // 删除用户信息
    void bsSkinButton6Click(); // 退出
    void bsSkinButton7Click(); // 保存
    void bsSkinButton8Click(); // 取消
    void bsSkinButton1Click(); // 全选
    void bsSkinButton2Click(); // 反选
    void bsSkinComboBox1Change();

    // The preset letter of the checked radio, empty when none is checked.
    QString checkedPreset() const;
    QSet<QString> tickedCodes() const;

private:
    void FormCreate();
    void presetClicked(QRadioButton *radio);
    void checkPreset(const QString &letter);
    void uncheckPresets();
    void setRadiosEnabled(bool on);
    void setTicks(const QSet<QString> &codes);
    void leaveMode();
    void saveEdit(const QString &name, const QString &kind, const QString &password, const QString &rights);
    void saveAdd(const QString &name, const QString &kind, const QString &password, const QString &rights);
    // Reads the users again; the remembered row follows its 编号 or is
    // forgotten when the user is gone.
    void reloadUsers();

    Database &m_db;
    Mode m_mode = Mode::Idle;
    UserRow m_remembered;
    QList<UserRow> m_rows;

    QTableWidget *DBGridEh1;
    QGroupBox *GroupBoxNew;
    QLineEdit *bsSkinEdit1; // 员工编号
    QLineEdit *bsSkinEdit2; // 员工姓名
    QComboBox *bsSkinComboBox1;
    QLineEdit *bsSkinEdit3; // 员工密码
    QPushButton *bsSkinButton7;
    QPushButton *bsSkinButton8;
    QList<QRadioButton *> m_radios; // in the order of their letters below
    QStringList m_radioLetters;
    QButtonGroup *m_radioGroup;
    QListWidget *CheckListBox1;
    QPushButton *bsSkinButton1;
    QPushButton *bsSkinButton2;
    QPushButton *bsSkinButton3;
    QPushButton *bsSkinButton4;
    QPushButton *bsSkinButton5;
    QPushButton *bsSkinButton6;
};

extern Tcontroluser *controluser;
