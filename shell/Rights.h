#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The rights codes with the labels of the users window's checklist, in
// checklist order. Codes and labels are stored data: keep the pairing.
struct RightCode {
    QString code;
    QString label;
};

namespace rights {

const QList<RightCode> &checklist();
QStringList allCodes();

// Preset letters that open a rights string.
inline const QString presetSalesman = QStringLiteral("B");
inline const QString presetBuyer = QStringLiteral("C");
inline const QString presetAdvanced = QStringLiteral("A");
inline const QString presetCustom = QStringLiteral("Z");

// The refusal box shown when a test fails.
void showRefusal(QWidget *parent);
inline const QString refusalText = QStringLiteral("对不起你没有权限打开，要正常使用请与管理员联系! ");
inline const QString refusalTitle = QStringLiteral("系统信息");

// True when the code occurs in the rights string as a substring: a one-letter
// code is thereby granted by any code of that letter.
bool grants(const QString &rightsString, const QString &code);
} // namespace rights

// True when the code occurs in the current user's rights string.
bool HasRight(const QString &code);
