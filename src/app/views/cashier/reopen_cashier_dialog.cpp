/*
 * Confirmation dialog that reopens the register. confirm sends the reopen call through the bound
 * CashierController. refresh, handed to the binding, disables "Confirmar" while the controller is
 * loading, and confirm also returns early then. On a true result, and only while the dialog is
 * still on screen, the navigator's whole stack is replaced by the home route.
 */
#include "app/views/cashier/reopen_cashier_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "app/controllers/cashier_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"

ReopenCashierDialog::ReopenCashierDialog(QWidget *parent)
    : ModalDialog(QStringLiteral("reopenCashierDialog"), QStringLiteral("REABRIR CAIXA"), parent)
    , m_controller(bindController<CashierController>(this, &ReopenCashierDialog::refresh))
{
    // The title is bold at 24 px and centred.
    AppStyle::setText(titleLabel(), 24, AppStyle::Weight::Bold);
    titleLabel()->setAlignment(Qt::AlignCenter);
    body()->setContentsMargins(10, 30, 10, 30);
    body()->addSpacing(20);
    QLabel *question = addLabel(QStringLiteral("reopenCashierDialogText"), QStringLiteral("Deseja realmente reabrir o caixa?"));
    AppStyle::setText(question, 19, AppStyle::Weight::Normal);
    question->setAlignment(Qt::AlignCenter);
    body()->addSpacing(20);

    m_cancel = addButton(QStringLiteral("reopenCashierDialogCancelButton"), QStringLiteral("CANCELAR"), AppTheme::disabled());
    m_confirm = addButton(QStringLiteral("reopenCashierDialogConfirmButton"), QStringLiteral("Confirmar"), AppTheme::primary());
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(m_confirm, &QPushButton::clicked, this, &ReopenCashierDialog::confirm);
    setDefaultButton(m_confirm);
}

ReopenCashierDialog::~ReopenCashierDialog() = default;

void ReopenCashierDialog::fittedToWindow(const QSize &window)
{
    // For example, a window 1200 wide asks for 360 across; the height is given as -1.
    setPreferredSize(QSize(int(window.width() * 0.3), -1));
}

void ReopenCashierDialog::confirm()
{
    // A second click while the request is running is ignored.
    if (m_controller->isLoading())
        return;
    runAction(m_controller, this, QStringLiteral("Reopen register"),
              [](std::shared_ptr<CashierController> controller, QPointer<ReopenCashierDialog> dialog) -> QCoro::Task<> {
                  // The task gets the dialog as a QPointer because the answer can arrive after the
                  // dialog is gone.
                  const bool reopened = co_await controller->reopen();
                  // A false result or a dialog no longer on screen leaves everything as it is.
                  if (reopened && isOnScreen(dialog))
                      navigatorOf(dialog)->replaceAll(Routes::home(0));
              });
}

void ReopenCashierDialog::refresh()
{
    // Confirm is usable again once loading ends.
    m_confirm->setEnabled(!m_controller->isLoading());
}
