#pragma once

#include <QString>

// Written only by the login window; empty until the first login.
extern QString CurrentUserName; // 姓名 of the user
extern QString CurrentUserNo;   // 编号, key of the password change
extern QString CurrentRights;   // the rights string
extern QString LoginTime;       // firsttime of the Tips row, key of the log-out stamp
