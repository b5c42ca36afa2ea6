/*
 * Asks whether to delete an appointment. Confirming sends it through AppointmentStatusChange with
 * the status CANCELED rather than removing it, then unwinds the navigator to its first screen
 * without waiting for the reply. The dialog keeps the appointment and its own controller binding,
 * and m_sent stops a second send.
 */
#include "app/views/appointments/delete_appointment_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/controllers/appointment_controller.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/appointments/appointment_status_change.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/icons.h"

DeleteAppointmentDialog::DeleteAppointmentDialog(AppoitmentModel appointment, QWidget *parent)
    : ModalDialog(QStringLiteral("deleteAppointmentDialog"), QString(), parent)
    , m_appointment(std::move(appointment))
    , m_controller(bindController<AppointmentController>(this))
{
    setAccessibleName(QStringLiteral("Deseja excluir o agendamento?"));
    body()->setContentsMargins(10, 30, 10, 30);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("deleteAppointmentDialogIcon"));
    icon->setAccessibleName(QStringLiteral("Pergunta"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::Help, AppStyle::statusBlue(), 100));
    icon->setFixedSize(100, 100);
    body()->addWidget(icon, 0, Qt::AlignHCenter);
    body()->addSpacing(20);
    QLabel *question =
        addLabel(QStringLiteral("deleteAppointmentDialogText"), QStringLiteral("Deseja excluir o agendamento?"));
    AppStyle::setText(question, 24, AppStyle::Weight::Bold);
    question->setAlignment(Qt::AlignCenter);
    body()->addSpacing(20);

    auto *ok = addButton(QStringLiteral("deleteAppointmentDialogOkButton"), QStringLiteral("OK"), AppTheme::primary());
    auto *cancel = addButton(QStringLiteral("deleteAppointmentDialogCancelButton"), QStringLiteral("CANCELAR"),
                             AppTheme::disabled());
    connect(ok, &QPushButton::clicked, this, &DeleteAppointmentDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(ok);
}

DeleteAppointmentDialog::~DeleteAppointmentDialog() = default;

void DeleteAppointmentDialog::fittedToWindow(const QSize &window)
{
    // Width is 30% of the window, truncated: a 1366-pixel window gives 409. The height is passed
    // as -1.
    setPreferredSize(QSize(int(window.width() * 0.3), -1));
}

void DeleteAppointmentDialog::confirm()
{
    // A repeated press after a successful send returns here, so this dialog cancels the
    // appointment at most once.
    if (m_sent)
        return;
    Navigator *navigator = navigatorOf(this);
    // Without a navigator nothing is sent and m_sent stays false, so a later press can try again.
    if (!navigator)
        return;
    m_sent = AppointmentStatusChange::send(m_controller, navigator, m_appointment, QStringLiteral("CANCELED"));
    // When the appointment has no id or its times cannot be read, nothing is sent and the error
    // dialog opens over the navigator instead. m_sent stays false.
    if (m_sent)
        navigator->popUntilFirst();
    else
        ErrorDialog::open(navigator, QStringLiteral("Não foi possível realizar o cadastro!"));
}
