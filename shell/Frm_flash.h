#pragma once

#include <QWidget>

// The splash window shown while the data module connects.
class TFormFlash : public QWidget
{
    Q_OBJECT
public:
    explicit TFormFlash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
