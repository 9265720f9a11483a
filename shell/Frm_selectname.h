#pragma once

#include <QDialog>

#include <optional>

class QTableWidget;

// "请双击选中记录": the staff picker. A double-click on the grid takes the
// current row's name and closes; any other close picks nothing.
class Tselectname : public QDialog
{
    Q_OBJECT
public:
    explicit Tselectname(QWidget *parent = nullptr);

    // Shows a new picker modally over `parent` and returns its pick; nothing
    // when it was closed without one, so the caller's field stays as it was.
    static std::optional<QString> pick(QWidget *parent);

    std::optional<QString> pickedName() const { return m_picked; }
    // The name this picker returned; empty when it returned none.
    QString GetPickedStaffName() const { return m_picked.value_or(QString()); }

    void FormCreate();
    void DBGridEh1DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *DBGridEh1;
    std::optional<QString> m_picked;
};
