#pragma once

#include <memory>

#include "app/widgets/modal_dialog.h"

class ChangePasswordController;
class Navigator;
class QLineEdit;
class QPushButton;

// The change-password dialog: current, new and confirmed password.
// "Confirmar" sends only when the new password and its confirmation match,
// and closes the dialog either way.
class ChangePasswordModal : public ModalDialog
{
    Q_OBJECT
public:
    explicit ChangePasswordModal(QWidget *parent = nullptr);
    ~ChangePasswordModal() override;

    std::shared_ptr<ChangePasswordController> controller() const { return m_controller; }

private:
    QLineEdit *passwordField(const QString &name, const QString &label);
    void confirm();
    static void showOutcome(Navigator *navigator, bool changed);

    std::shared_ptr<ChangePasswordController> m_controller;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirmation = nullptr;
};
