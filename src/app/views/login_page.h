#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "app/models/company.h"

class FandricoSubmitButton;
class FandricoTextFormField;
class LoginController;
class QPushButton;

// The sign-in screen: logo, "Usuário", "Senha", "Entrar" and the link to the
// forgotten-password screen. Enter in "Senha" signs in.
class LoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);
    ~LoginPage() override;

    std::shared_ptr<LoginController> controller() const { return m_controller; }

private:
    void refresh();
    void submit();
    // What follows a sign-in: the company dialog, the home shell, or the
    // dialog of a refused sign-in.
    void openNext(const std::optional<QList<Company>> &companies);
    // The forgotten-password screen in place of this one.
    void openForgetPassword();

    std::shared_ptr<LoginController> m_controller;
    FandricoTextFormField *m_user = nullptr;
    FandricoTextFormField *m_password = nullptr;
    FandricoSubmitButton *m_submit = nullptr;
    QPushButton *m_forgot = nullptr;
};
