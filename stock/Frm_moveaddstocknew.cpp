#include "Frm_moveaddstocknew.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

Tmoveaddstocknew::Tmoveaddstocknew(LineTarget &target, Database &db, QWidget *parent)
    : Taddstocknew(target, db, parent)
{
    setObjectName(QStringLiteral("moveaddstocknew"));
    setWindowTitle(QStringLiteral("新增调入库"));
    if (auto *group = findChild<QGroupBox *>())
        group->setTitle(QStringLiteral("新增调入库"));
    const QList<std::pair<int, QString>> captions{{3, QStringLiteral("调货数量：")},
                                                  {4, QStringLiteral("调货价格：")},
                                                  {6, QStringLiteral("调货金额 ：")},
                                                  {11, QStringLiteral("入库人： ")}};
    for (const auto &[number, caption] : captions) {
        QLineEdit *edit = field(number);
        for (QLabel *label : findChildren<QLabel *>())
            if (label->buddy() == edit)
                label->setText(caption);
        edit->setAccessibleName(caption.trimmed());
    }
}
