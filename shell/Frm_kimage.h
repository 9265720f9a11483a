#pragma once

#include "DashboardFrame.h"

// The seven dashboard frames, one per navigator group; their buttons come
// from the shell's entry table.

// Sales flow, seven buttons.
class Tkimage1 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage1(QWidget *parent = nullptr);
};

// Purchasing flow, six buttons.
class Tkimage2 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage2(QWidget *parent = nullptr);
};

// Settings: ten labels, nine with an action.
class Tkimage3 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage3(QWidget *parent = nullptr);
};

// The home picture, shown while no group (or 客户管理, 系统退出) is open.
class Tkimage4 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage4(QWidget *parent = nullptr);
};

// The rankings, 29 buttons.
class Tkimage5 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage5(QWidget *parent = nullptr);
};

// Maintenance, four buttons.
class Tkimage6 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage6(QWidget *parent = nullptr);
};

// Finance, six buttons.
class Tkimage8 : public TDashboardFrame
{
    Q_OBJECT
public:
    explicit Tkimage8(QWidget *parent = nullptr);
};
