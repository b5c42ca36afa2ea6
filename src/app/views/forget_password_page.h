#pragma once

#include <QWidget>

#include <memory>

class FandricoSubmitButton;
class FandricoTextFormField;
class ForgetPasswordController;
class QToolButton;

// The forgotten-password screen: an e-mail field, "Enviar" and "Voltar".
class ForgetPasswordPage : public QWidget
{
    Q_OBJECT
public:
    explicit ForgetPasswordPage(QWidget *parent = nullptr);
    ~ForgetPasswordPage() override;

    std::shared_ptr<ForgetPasswordController> controller() const { return m_controller; }

private:
    void refresh();
    void submit();
    void showOutcome(bool sent);
    // A fresh sign-in screen in place of this one.
    void openLogin();

    std::shared_ptr<ForgetPasswordController> m_controller;
    FandricoTextFormField *m_email = nullptr;
    FandricoSubmitButton *m_send = nullptr;
    FandricoSubmitButton *m_back = nullptr;
    QToolButton *m_arrow = nullptr;
};
