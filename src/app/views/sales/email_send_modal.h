#pragma once

#include <QList>

#include <memory>

#include "app/widgets/modal_dialog.h"

class SalesController;

// Asks for an e-mail address and has the server send the NF-e of one sale
// to it. The sending reports by itself after the dialog has closed.
class EmailSendModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit EmailSendModal(qint64 saleId, QWidget *parent = nullptr);
    ~EmailSendModal() override;

    QLineEdit *emailField() const { return m_field; }
    QString email() const { return m_email; }
    const QList<QPushButton *> &completionButtons() const { return m_completions; }

private:
    void updateEmail(const QString &completion);
    void confirm();

    qint64 m_saleId;
    QString m_email;
    std::shared_ptr<SalesController> m_controller;
    QLineEdit *m_field = nullptr;
    QList<QPushButton *> m_completions;
};
