/*
 * Defines the login data that other code shares as globals.
 */
#include "LoginGlobals.h"

QString CurrentUserName;
QString CurrentUserNo;
QString CurrentRights;
QString LoginTime;
