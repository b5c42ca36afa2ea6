/*
 * Shows one appointment in a modal dialog. The constructor puts up a spinner, and load fetches all
 * appointments and then the users. After that, either showDetails fills captioned lines and
 * status-dependent action buttons, or showFetchError puts up an error and a close button. Each
 * fetch runs as a coroutine that reaches the dialog only through a QPointer and returns early once
 * the dialog is gone. The service name arrives through a second fetch after the lines exist. The
 * action buttons hand off to openOver, the navigator or AppointmentStatusChange.
 */
#include "app/views/appointments/appointment_details.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/controllers/appointment_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/appointments/appointment_clock.h"
#include "app/views/appointments/appointment_status_change.h"
#include "app/widgets/accessible_label.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/circular_progress_indicator.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/status_badge.h"

namespace {

// Shown by refuse when a status change or an edit cannot be sent.
const QString kSaveFailed = QStringLiteral("Não foi possível realizar o cadastro!");

QString orDash(const std::optional<QString> &text)
{
    // An absent text and an empty text both show as "-".
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

} // namespace

AppointmentDetails::AppointmentDetails(qint64 id, QWidget *parent)
    : ModalDialog(QStringLiteral("appointmentDetails"), QStringLiteral("Detalhes do Compromisso"), parent)
    , m_id(id)
    , m_controller(bindController<AppointmentController>(this))
{
    setPreferredSize(QSize(640, -1));
    m_loading = new CircularProgressIndicator(AppTheme::primary(), 36, this);
    m_loading->setObjectName(QStringLiteral("appointmentDetailsLoading"));
    m_loading->setAccessibleName(QStringLiteral("Carregando"));
    body()->addWidget(m_loading, 0, Qt::AlignCenter);
    // Started after the spinner is in the body, so the spinner shows until the coroutine calls
    // showDetails or showFetchError.
    load();
}

AppointmentDetails::~AppointmentDetails() = default;

AppointmentDetails::Badge AppointmentDetails::badgeFor(const AppoitmentModel &appointment, const QDateTime &now)
{
    const QString status = appointment.status.value_or(QString());
    // CONFIRMED wins whatever the time. Every other status, or an unreadable start, falls through
    // to the checks below.
    if (status == u"CONFIRMED")
        return {QStringLiteral("CONFIRMADO"), AppStyle::statusGreen()};
    const std::optional<QDateTime> start = AppointmentClock::instant(appointment.startedAt);
    // Only a SCHEDULED appointment whose start is already past turns late. With a start at 10:00
    // UTC and now at 10:01 UTC, it shows ATRASADO; any other case shows AGENDADO.
    if (status == u"SCHEDULED" && start && *start < now)
        return {QStringLiteral("ATRASADO"), AppStyle::statusRed()};
    return {QStringLiteral("AGENDADO"), AppStyle::statusBlue()};
}

QString AppointmentDetails::scheduleText(const AppoitmentModel &appointment)
{
    const std::optional<QDateTime> start = AppointmentClock::instant(appointment.startedAt);
    const std::optional<QDateTime> end = AppointmentClock::instant(appointment.endedAt);
    // Both ends must read, else the whole line is a single dash.
    if (!start || !end)
        return QStringLiteral("-");
    // Both ends are moved to the UTC−3 wall clock, and the end shows its time only. A start at
    // 13:00 UTC and an end at 14:30 UTC give "... 10:00 - 11:30".
    return AppointmentClock::shifted(*start).toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" - ")
        + AppointmentClock::shifted(*end).toString(QStringLiteral("HH:mm"));
}

void AppointmentDetails::load()
{
    // The lambda captures only the id by value; it reaches the dialog solely through the QPointer
    // it is handed, which is null once the dialog is destroyed.
    startWithoutWaiting(
        m_controller, this, QStringLiteral("Appointment details"),
        [id = m_id](std::shared_ptr<AppointmentController> controller,
                    QPointer<AppointmentDetails> dialog) -> QCoro::Task<> {
            QList<AppoitmentModel> appointments;
            try {
                // A failed fetch is logged and leaves the list empty, so it ends in the not-found
                // branch below and shows the same error.
                appointments = co_await controller->appointments();
            } catch (...) {
                ControllerAction::logFailure(QStringLiteral("Appointment details"), std::current_exception());
            }
            // The dialog may have closed during the await; nothing may be touched then.
            if (!dialog)
                co_return;
            const auto found = std::find_if(appointments.cbegin(), appointments.cend(),
                                            [id](const AppoitmentModel &a) { return a.id == id; });
            // An id missing from the list shows the same error as a failed fetch.
            if (found == appointments.cend()) {
                dialog->showFetchError();
                co_return;
            }
            const AppoitmentModel appointment = *found;
            QList<Professional> users;
            try {
                users = co_await controller->professionals();
            } catch (...) {
                ControllerAction::logFailure(QStringLiteral("Appointment details"), std::current_exception());
                // Checked again, since the dialog can close while the professionals are being
                // fetched.
                if (dialog)
                    dialog->showFetchError();
                co_return;
            }
            if (!dialog)
                co_return;
            // Put ahead of the fetched users, so in professionalName a match on this entry wins
            // over any later one.
            Professional anyone;
            anyone.name = QStringLiteral("Indiferente");
            // Stored before showDetails runs, because its lines for professional and creator look
            // names up in this list.
            dialog->m_professionals = QList<Professional>{anyone} + users;
            dialog->showDetails(appointment);
        });
}

void AppointmentDetails::showFetchError()
{
    // The spinner goes away and the title turns to "Erro". The body gets the message, and a close
    // button becomes the default.
    m_loading->hide();
    titleLabel()->setText(QStringLiteral("Erro"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    addLabel(QStringLiteral("appointmentDetailsError"), QStringLiteral("Ocorreu um erro ao buscar os appointments."));
    auto *close = addButton(QStringLiteral("appointmentDetailsCloseButton"), QStringLiteral("Fechar"),
                            AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);
}

void AppointmentDetails::addLine(const QString &label, const QString &name, QWidget *value, Qt::Alignment alignment)
{
    // Once the body holds more than one item, 10 pixels separate this line from the one above. A
    // body holding only the spinner gets no spacing before its first caption.
    if (body()->count() > 1)
        body()->addSpacing(10);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(name + QStringLiteral("Label"));
    AppStyle::setText(caption, 16, AppStyle::Weight::Bold);
    body()->addWidget(caption);
    // The value gets the line's name as its object name, and its caption gets the same name plus
    // "Label".
    value->setObjectName(name);
    value->setAccessibleName(label);
    body()->addWidget(value, 0, alignment);
}

QLabel *AppointmentDetails::addTextLine(const QString &label, const QString &name, const QString &value)
{
    auto *text = PlainText::label(value, this);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The full width of the column, so that the text wraps to its whole height.
    addLine(label, name, text);
    AccessibleLabel::nameAfterCaption(text, label);
    return text;
}

QString AppointmentDetails::professionalName(const std::optional<qint64> &id) const
{
    for (const Professional &professional : m_professionals) {
        // Ids compare as optionals, and the first equal entry supplies the name; a matching entry
        // with no name gives an empty text. Without a match, the line shows "N/A".
        if (professional.id == id)
            return professional.name.value_or(QString());
    }
    return QStringLiteral("N/A");
}

void AppointmentDetails::showDetails(const AppoitmentModel &appointment)
{
    // Kept for the actions. openHistory, changeStatus, edit and askDelete do nothing while it is
    // unset.
    m_appointment = appointment;
    m_loading->hide();
    addTextLine(QStringLiteral("Cliente"), QStringLiteral("appointmentDetailsCustomer"), orDash(appointment.customerName));
    addTextLine(QStringLiteral("Telefone"), QStringLiteral("appointmentDetailsPhone"), orDash(appointment.customerPhone));
    addTextLine(QStringLiteral("E-mail"), QStringLiteral("appointmentDetailsEmail"), orDash(appointment.customerEmail));
    // Judged once against the current UTC time, so the badge stays as it is for as long as the
    // dialog is open.
    const Badge badge = badgeFor(appointment, QDateTime::currentDateTimeUtc());
    auto *status = new StatusBadge(badge.text, badge.colour, this);
    addLine(QStringLiteral("Status"), QStringLiteral("appointmentDetailsStatus"), status, Qt::AlignLeft);
    status->setAccessibleDescription(badge.text);
    addTextLine(QStringLiteral("Profissional"), QStringLiteral("appointmentDetailsProfessional"),
                professionalName(appointment.professionalId));
    // Kept so that loadServiceName can replace the placeholder. Without a service id the line
    // stays "N/A", and no fetch starts.
    m_service = addTextLine(QStringLiteral("Serviço"), QStringLiteral("appointmentDetailsService"),
                            appointment.serviceId ? QStringLiteral("Carregando...") : QStringLiteral("N/A"));
    addTextLine(QStringLiteral("Horario Agendado"), QStringLiteral("appointmentDetailsSchedule"),
                scheduleText(appointment));
    addTextLine(QStringLiteral("Observações"), QStringLiteral("appointmentDetailsNote"), orDash(appointment.note));
    addTextLine(QStringLiteral("Criado por"), QStringLiteral("appointmentDetailsCreatedBy"),
                professionalName(appointment.createdById));
    addTextLine(QStringLiteral("Criado em"), QStringLiteral("appointmentDetailsCreatedAt"),
                appointment.createdAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // The action buttons come after every line, then the service fetch starts last.
    addActions(appointment);
    if (appointment.serviceId)
        loadServiceName(*appointment.serviceId);
}

void AppointmentDetails::loadServiceName(qint64 serviceId)
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Appointment service"),
                        [serviceId](std::shared_ptr<AppointmentController> controller,
                                    QPointer<AppointmentDetails> dialog) -> QCoro::Task<> {
                            // Stays this error when the list arrives but holds no service with
                            // this id.
                            QString text = QStringLiteral("Error: Serviço não encontrado.");
                            try {
                                const QList<Service> services = co_await controller->services();
                                for (const Service &service : services) {
                                    if (service.id == serviceId) {
                                        text = service.name.value_or(QString());
                                        break;
                                    }
                                }
                            } catch (...) {
                                ControllerAction::logFailure(QStringLiteral("Appointment service"),
                                                             std::current_exception());
                                // A failed fetch is logged and shown in the service line itself,
                                // not as a dialog.
                                text = QStringLiteral("Error: Não foi possível buscar os serviços.");
                            }
                            // The label is written only while the dialog still exists.
                            if (dialog)
                                dialog->m_service->setText(text);
                        });
}

QPushButton *AppointmentDetails::addAction(const QString &name, const QString &text, int glyph, const QColor &colour)
{
    // Created with white, then restyled as filled in the given colour, with the glyph icon drawn
    // in that colour at 20 pixels.
    auto *button = addButton(name, text, Qt::white);
    AppStyle::setFilledButton(button, Qt::white, colour);
    button->setIcon(Icons::icon(Icons::Glyph(glyph), colour, 20));
    return button;
}

void AppointmentDetails::addActions(const AppoitmentModel &appointment)
{
    const QColor primary = AppTheme::primary();
    auto *history = addAction(QStringLiteral("appointmentDetailsHistoryButton"), QStringLiteral("HISTÓRICO"),
                              int(Icons::Glyph::History), primary);
    connect(history, &QPushButton::clicked, this, &AppointmentDetails::openHistory);
    // A confirmed appointment offers a new sale and a reopening to SCHEDULED. Any other status
    // gets edit, confirm and delete instead, and both sets start with history.
    if (appointment.status == QStringLiteral("CONFIRMED")) {
        auto *sale = addAction(QStringLiteral("appointmentDetailsNewSaleButton"), QStringLiteral("CRIAR NOVA VENDA"),
                               int(Icons::Glyph::Add), primary);
        auto *reopen = addAction(QStringLiteral("appointmentDetailsReopenButton"), QStringLiteral("REABRIR"),
                                 int(Icons::Glyph::Undo), primary);
        connect(sale, &QPushButton::clicked, this, &AppointmentDetails::openNewSale);
        connect(reopen, &QPushButton::clicked, this, [this] { changeStatus(QStringLiteral("SCHEDULED")); });
        return;
    }
    auto *editButton = addAction(QStringLiteral("appointmentDetailsEditButton"), QStringLiteral("EDITAR"),
                                 int(Icons::Glyph::Edit), primary);
    auto *confirm = addAction(QStringLiteral("appointmentDetailsConfirmButton"), QStringLiteral("CONFIRMAR"),
                              int(Icons::Glyph::CheckCircle), AppStyle::statusGreen());
    auto *remove = addAction(QStringLiteral("appointmentDetailsDeleteButton"), QStringLiteral("EXCLUIR"),
                             int(Icons::Glyph::Close), AppStyle::statusRed());
    connect(editButton, &QPushButton::clicked, this, &AppointmentDetails::edit);
    connect(confirm, &QPushButton::clicked, this, [this] { changeStatus(QStringLiteral("CONFIRMED")); });
    connect(remove, &QPushButton::clicked, this, &AppointmentDetails::askDelete);
}

void AppointmentDetails::openHistory()
{
    // The flag keeps repeated clicks from starting a second fetch while one is pending. An
    // appointment with no id has no history to ask for.
    if (m_historyLoading || !m_appointment || !m_appointment->id)
        return;
    m_historyLoading = true;
    startWithoutWaiting(m_controller, this, QStringLiteral("Appointment history"),
                        [id = *m_appointment->id](std::shared_ptr<AppointmentController> controller,
                                                  QPointer<AppointmentDetails> dialog) -> QCoro::Task<> {
                            std::optional<QList<AppoitmentModel>> history;
                            try {
                                history = co_await controller->history(id);
                            } catch (...) {
                                ControllerAction::logFailure(QStringLiteral("Appointment history"),
                                                             std::current_exception());
                            }
                            if (!dialog)
                                co_return;
                            // Cleared whatever the outcome, so after a failure another click
                            // fetches again.
                            dialog->m_historyLoading = false;
                            // A failed fetch leaves history empty, and nothing opens. Otherwise
                            // openOver shows the history over this dialog, or deletes it if this
                            // dialog is no longer the top route.
                            if (history)
                                openOver(dialog, Routes::historyModal(*history));
                        });
}

void AppointmentDetails::openNewSale()
{
    // Outside a main window there is no navigator, and the click does nothing.
    if (Navigator *navigator = navigatorOf(this))
        navigator->push(Routes::home(0));
}

void AppointmentDetails::refuse()
{
    ErrorDialog::open(navigatorOf(this), kSaveFailed);
}

void AppointmentDetails::changeStatus(const QString &status)
{
    Navigator *navigator = navigatorOf(this);
    if (!m_appointment || !navigator)
        return;
    // When send refuses, the dialog stays open under the error; it closes only after the change
    // was handed off.
    if (!AppointmentStatusChange::send(m_controller, navigator, *m_appointment, status)) {
        refuse();
        return;
    }
    closeDialog();
}

void AppointmentDetails::edit()
{
    if (!m_appointment)
        return;
    const std::optional<QDateTime> start = AppointmentClock::instant(m_appointment->startedAt);
    // Editing needs what a status change needs, plus a start that reads. The form then gets that
    // start on the UTC−3 wall clock.
    if (!AppointmentStatusChange::canSend(*m_appointment) || !start) {
        refuse();
        return;
    }
    // The form opens over this dialog with the appointment, so it starts as an edit.
    openOver(this, Routes::appointmentNew(AppointmentClock::shifted(*start), *m_appointment));
}

void AppointmentDetails::askDelete()
{
    // The delete confirmation opens over this dialog only once an appointment has loaded.
    if (m_appointment)
        openOver(this, Routes::deleteAppointmentDialog(*m_appointment));
}
