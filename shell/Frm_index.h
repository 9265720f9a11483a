#pragma once

#include "EntryOpener.h"

#include <QDialog>

// The history-query launcher: one button per history window, each testing
// its own rights code.
class Tindex : public QDialog
{
    Q_OBJECT
public:
    explicit Tindex(QWidget *parent = nullptr);

private:
    EntryOpener m_opener;
};
