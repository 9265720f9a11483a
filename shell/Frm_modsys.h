#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QRadioButton;

// "运输方式": the carrier picker. A click on a carrier takes it and closes;
// the close box picks nothing.
class Tmodsys : public QDialog
{
    Q_OBJECT
public:
    // The carriers, top to bottom.
    static QStringList carriers();

    explicit Tmodsys(QWidget *parent = nullptr);

    // Shows a new picker modally over `parent` and returns its pick; nothing
    // when it was closed without one, so the caller's field stays as it was.
    static std::optional<QString> pick(QWidget *parent);

    std::optional<QString> pickedCarrier() const { return m_picked; }
    // The carrier this picker returned; empty when it returned none.
    QString PickedTransport() const { return m_picked.value_or(QString()); }

    void RadioButtonClick(QRadioButton *button);

private:
    std::optional<QString> m_picked;
};
