#pragma once

#include <QDialog>

#include <optional>

class QPlainTextEdit;

// The remark dialogs of the documents and the customer dialog: a box "备注"
// with a prompt and the text. 确定 hands the text back to the window that
// opened it; 取消 hands nothing, so the remark stays as it was.
class RemarkDialog : public QDialog
{
    Q_OBJECT
public:
    struct Texts {
        QString objectName;
        QString caption;
        QString prompt;
        QString memoName = QStringLiteral("bsSkinMemo1");
        bool enterPressesFocusedButton = true; // 确定 and 取消 take Enter when focused
    };

    RemarkDialog(const Texts &texts, const QString &remark, QWidget *parent);

    QString remark() const;

    void bsSkinButton1Click(); // 确定
    void bsSkinButton2Click(); // 取消

protected:
    // Shows the dialog modally: the text on 确定, nothing on 取消.
    std::optional<QString> run();

private:
    QPlainTextEdit *m_memo;
};
