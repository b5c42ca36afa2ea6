#pragma once

#include <functional>

#include "app/widgets/modal_dialog.h"

class QLabel;
class QPlainTextEdit;

// Asks for the reason of a sale's cancellation. "CONFIRMAR" (or Enter in the
// field) with a reason hands it to onConfirm; the caller closes what it
// needs. "CANCELAR" only closes this dialog.
class CancelSaleDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit CancelSaleDialog(std::function<void(QString)> onConfirm, QWidget *parent = nullptr);

    QPlainTextEdit *reasonField() const { return m_field; }
    QString reason() const { return m_reason; }
    QString errorText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();

    std::function<void(QString)> m_onConfirm;
    QString m_reason;
    QPlainTextEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
};
