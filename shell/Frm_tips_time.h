#pragma once

#include <QList>
#include <QVariantMap>
#include <QWidget>

class Database;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

// The login log window: the logins of one day, optionally of one user, with
// their print. Opens modeless; slides in at the bottom right of the screen.
class Ttips_time : public QWidget
{
    Q_OBJECT
public:
    explicit Ttips_time(QWidget *parent = nullptr); // on dm->Database1
    Ttips_time(Database &db, QWidget *parent = nullptr);
    ~Ttips_time() override;

    void bsSkinButton2Click(); // 查询
    void bsSkinButton1Click(); // 打印报表
    void bsSkinButton3Click(); // 退出日志文件

    // What 打印报表 prints: all rows until the first query, then its result.
    const QList<QVariantMap> &currentRows() const { return m_rows; }
    // The own company's name for the print head; empty without a company row.
    QString companyName() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void slideIn();
    void showRows();

    Database &m_db;
    QList<QVariantMap> m_rows;
    bool m_slid = false;

    QComboBox *bsSkinComboBox1;
    QDateEdit *bsSkinDateEdit1;
    QTableWidget *DBGrid1;
    QPushButton *bsSkinButton1;
    QPushButton *bsSkinButton2;
    QPushButton *bsSkinButton3;
};

// The newest login log window.
extern Ttips_time *tips_time;
