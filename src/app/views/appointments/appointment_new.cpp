/*
 * Builds the form that creates or edits an appointment. The constructor seeds customer, day, time
 * and duration from the given start and the optional appointment, lays out captioned rows, and
 * starts two fetches that fill the professional and service combos. The date, time and duration
 * widgets write back into m_selectedDate, m_selectedTime and m_selectedDuration through callbacks,
 * each followed by refreshEndTime. submit validates both combos, then saveThen runs create or
 * updateAppointment with a start and end on the UTC−3 wall clock, and calls saved or failed after
 * it.
 */
#include "app/views/appointments/appointment_new.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controllers/appointment_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/views/appointments/appointment_clock.h"
#include "app/views/appointments/filter_duration.h"
#include "app/views/appointments/filter_time.h"
#include "app/widgets/accessible_combo_box.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/day_field.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/icons.h"
#include "app/widgets/success_card.h"
#include "platform/whole_number_text.h"

namespace {

// The data of the two placeholder items, which are the first item in each combo.
const QString kNone = QStringLiteral("none");

// The item whose value is value, else the first ("none").
void selectValue(QComboBox *combo, const QString &value)
{
    const int index = combo->findData(value);
    // findData gives -1 for a value no item holds, such as a professional no longer offered, and
    // index 0 then selects the placeholder.
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

// The id of the chosen item; none while the list has not arrived (the combo
// then shows its placeholder and has no current item) or "none" is chosen.
std::optional<qint64> chosenId(const QComboBox *combo)
{
    return WholeNumberText::read(combo->currentData().toString());
}

} // namespace

AppointmentNew::AppointmentNew(QDateTime date, std::optional<AppoitmentModel> appointment, QWidget *parent)
    : ModalDialog(QStringLiteral("appointmentNew"),
                  appointment ? QStringLiteral("Editar Agendamento") : QStringLiteral("Novo Agendamento"), parent)
    , m_appointment(std::move(appointment))
    , m_controller(bindController<AppointmentController>(this))
    , m_selectedDate(date.date())
    , m_selectedTime(QTime(date.time().hour(), date.time().minute()))
{
    setPreferredSize(QSize(900, -1));
    if (m_appointment) {
        // Editing: the customer carries over as it is. The duration carries over only when both
        // times read and the end is after the start; otherwise m_selectedDuration keeps its
        // default.
        m_customerId = m_appointment->customerId;
        m_customerName = m_appointment->customerName.value_or(QString());
        const auto started = AppointmentClock::instant(m_appointment->startedAt);
        const auto ended = AppointmentClock::instant(m_appointment->endedAt);
        if (started && ended && *started < *ended)
            m_selectedDuration = int(started->secsTo(*ended) / 60);
    }

    // The number is the space in pixels between each caption and its control.
    addRow(QStringLiteral("Cliente:"), 55, buildCustomerRow());
    m_professional = addChoice(QStringLiteral("Profissional:"), 16, QStringLiteral("appointmentProfessional"),
                               QStringLiteral("Profissional"), &m_professionalError);
    // The placeholder comes first, and the fetched items are appended after it.
    m_professional->addItem(QStringLiteral("Selecionar o profissional"), kNone);
    m_service = addChoice(QStringLiteral("Serviço:"), 55, QStringLiteral("appointmentService"),
                          QStringLiteral("Serviço"), &m_serviceError);
    m_service->addItem(QStringLiteral("Selecionar o Serviço"), kNone);
    addRow(QStringLiteral("Data / Hora"), 35, buildDateRow());
    addRow(QStringLiteral("Duração"), 60, buildDurationRow());
    body()->addSpacing(16);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("appointmentNote"));
    m_note->setAccessibleName(QStringLiteral("Observações"));
    m_note->setPlaceholderText(QStringLiteral("Observações"));
    m_note->setTabChangesFocus(true);
    AppStyle::setOutlinedTextEdit(m_note);
    if (m_appointment)
        m_note->setPlainText(m_appointment->note.value_or(QString()));
    addRow(QStringLiteral("Observações:"), 55, m_note);

    auto *cancel = addButton(QStringLiteral("appointmentCancelButton"), QStringLiteral("CANCELAR"), AppTheme::disabled());
    auto *send = addButton(QStringLiteral("appointmentSubmitButton"),
                           m_appointment ? QStringLiteral("EDITAR") : QStringLiteral("CRIAR"), AppTheme::primary());
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(send, &QPushButton::clicked, this, &AppointmentNew::submit);
    setDefaultButton(send);
    // Fills the end field once, from the seeded values, before any callback has run.
    refreshEndTime();
    fetchLists();
}

AppointmentNew::~AppointmentNew() = default;

QTime AppointmentNew::calculateEndTime(QTime time, int minutes)
{
    // Seconds are dropped before the minutes are added, and QTime wraps past midnight: 23:30 plus
    // 60 minutes gives 00:30.
    return QTime(time.hour(), time.minute()).addSecs(minutes * 60);
}

QDateTime AppointmentNew::start() const
{
    // The chosen day and time read as UTC−3 wall-clock time, whatever the machine's own zone.
    return AppointmentClock::wallTime(m_selectedDate, m_selectedTime);
}

QDateTime AppointmentNew::end() const
{
    // Adds the duration to the full date-time, so unlike the end field the end moves to the next
    // day: 23:30 plus 60 minutes ends at 00:30 the day after.
    return start().addSecs(qint64(m_selectedDuration) * 60);
}

void AppointmentNew::addRow(const QString &label, int gap, QWidget *control, QLabel *error)
{
    body()->addSpacing(16);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *caption = new QLabel(label, this);
    AppStyle::setText(caption, 18, AppStyle::Weight::Bold);
    caption->setBuddy(control);
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addSpacing(gap);
    // With an error label, the control and the label stack in a column that takes the row's
    // stretch.
    if (error) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(control);
        column->addWidget(error);
        row->addLayout(column, 1);
    } else {
        row->addWidget(control, 1);
    }
    body()->addLayout(row);
}

QComboBox *AppointmentNew::addChoice(const QString &label, int gap, const QString &name, const QString &hint,
                                     QLabel **error)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setPlaceholderText(hint);
    AccessibleComboBox::name(combo, hint);
    *error = new QLabel(this);
    (*error)->setObjectName(name + QStringLiteral("Error"));
    AppStyle::setRole(*error, QStringLiteral("errorText"));
    (*error)->hide();
    addRow(label, gap, combo, *error);
    return combo;
}

QWidget *AppointmentNew::buildCustomerRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_customer = new QLineEdit(m_customerName, row);
    m_customer->setObjectName(QStringLiteral("appointmentCustomer"));
    m_customer->setAccessibleName(QStringLiteral("Cliente"));
    // Read-only: the customer changes only through the search button, via chooseCustomer.
    m_customer->setEnabled(false);
    auto *search = new QToolButton(row);
    search->setObjectName(QStringLiteral("appointmentCustomerSearch"));
    search->setAccessibleName(QStringLiteral("Buscar cliente"));
    search->setIcon(Icons::icon(Icons::Glyph::Search, AppTheme::primary(), 24));
    search->setCursor(Qt::PointingHandCursor);
    connect(search, &QToolButton::clicked, this, &AppointmentNew::chooseCustomer);
    layout->addWidget(m_customer, 1);
    layout->addWidget(search);
    return row;
}

QWidget *AppointmentNew::buildDateRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_date = new DayField::FilterDate(DayField::Look::appointmentForm(), QStringLiteral("Data de Agendamento"),
                                      QDateTime(m_selectedDate, QTime()),
                                      [this](QDateTime day) {
                                          m_selectedDate = day.date();
                                          refreshEndTime();
                                      },
                                      row);
    m_time = new FilterTime(QStringLiteral("Horário de Agendamento"), m_selectedTime,
                            [this](QTime time) {
                                m_selectedTime = time;
                                refreshEndTime();
                            },
                            row);
    layout->addWidget(m_date);
    layout->addSpacing(20);
    layout->addWidget(m_time);
    layout->addStretch(1);
    return row;
}

QWidget *AppointmentNew::buildDurationRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_duration = new FilterDuration(QStringLiteral("Duração do Agendamento"), m_selectedDuration,
                                    [this](int minutes) {
                                        m_selectedDuration = minutes;
                                        refreshEndTime();
                                    },
                                    row);
    auto *endColumn = new QVBoxLayout;
    endColumn->setSpacing(2);
    auto *endCaption = new QLabel(QStringLiteral("Horário de Encerramento"), row);
    AppStyle::setRole(endCaption, QStringLiteral("hint"));
    endCaption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_endTime = new QLineEdit(row);
    m_endTime->setObjectName(QStringLiteral("appointmentEndTime"));
    m_endTime->setAccessibleName(QStringLiteral("Horário de Encerramento"));
    m_endTime->setFixedWidth(200);
    // The end is only ever set by refreshEndTime; the operator cannot type it.
    m_endTime->setEnabled(false);
    m_endTime->addAction(Icons::icon(Icons::Glyph::Schedule, AppTheme::primary(), 18), QLineEdit::LeadingPosition)
        ->setObjectName(QStringLiteral("appointmentEndTimeIcon"));
    // The field draws the icon as a button of its own: named, never focused.
    for (QToolButton *icon : m_endTime->findChildren<QToolButton *>()) {
        icon->setObjectName(QStringLiteral("appointmentEndTimeIconButton"));
        icon->setAccessibleName(QStringLiteral("Relógio"));
        icon->setFocusPolicy(Qt::NoFocus);
    }
    endCaption->setBuddy(m_endTime);
    endColumn->addWidget(endCaption);
    endColumn->addWidget(m_endTime);
    layout->addWidget(m_duration);
    layout->addSpacing(20);
    layout->addLayout(endColumn);
    layout->addStretch(1);
    return row;
}

void AppointmentNew::refreshEndTime()
{
    // Shows only the end's HH:mm, taken from the chosen time and duration; the day is not shown.
    m_endTime->setText(calculateEndTime(m_selectedTime, m_selectedDuration).toString(QStringLiteral("HH:mm")));
}

void AppointmentNew::fetchLists()
{
    // The two fetches run on their own, so either combo may fill first. If a fetch throws, its
    // fill call is skipped, and that combo keeps only its placeholder.
    startWithoutWaiting(m_controller, this, QStringLiteral("Appointment form professionals"),
                        [](std::shared_ptr<AppointmentController> controller,
                           QPointer<AppointmentNew> form) -> QCoro::Task<> {
                            const QList<Professional> users = co_await controller->professionals();
                            if (form)
                                form->fillProfessionals(users);
                        });
    startWithoutWaiting(m_controller, this, QStringLiteral("Appointment form services"),
                        [](std::shared_ptr<AppointmentController> controller,
                           QPointer<AppointmentNew> form) -> QCoro::Task<> {
                            const QList<Service> services = co_await controller->services();
                            if (form)
                                form->fillServices(services);
                        });
}

void AppointmentNew::fillProfessionals(const QList<Professional> &users)
{
    for (const Professional &user : users) {
        // Only users with profile PROFESSIONAL and an id are offered. The id goes in as text,
        // which chosenId reads back.
        if (user.profile == QStringLiteral("PROFESSIONAL") && user.id)
            m_professional->addItem(user.name.value_or(QString()), QString::number(*user.id));
    }
    // Editing preselects the stored professional, or the placeholder when that id is not offered;
    // a new form starts on the placeholder.
    if (m_appointment && m_appointment->professionalId)
        selectValue(m_professional, QString::number(*m_appointment->professionalId));
    else
        m_professional->setCurrentIndex(0);
}

void AppointmentNew::fillServices(const QList<Service> &services)
{
    for (const Service &service : services) {
        // Services without an id are skipped, since their id could not be read back on submit.
        if (service.id)
            m_service->addItem(service.name.value_or(QString()), QString::number(*service.id));
    }
    if (m_appointment && m_appointment->serviceId)
        selectValue(m_service, QString::number(*m_appointment->serviceId));
    else
        m_service->setCurrentIndex(0);
}

void AppointmentNew::chooseCustomer()
{
    // The picker calls back with the chosen id and name, which replace the customer shown.
    // openOver deletes the picker if this form is no longer the top route.
    openOver(this, Routes::customerPicker(this, [this](std::optional<qint64> id, QString name) {
        handleSelectedCustomer(id, name);
    }));
}

void AppointmentNew::handleSelectedCustomer(std::optional<qint64> customerId, const QString &customerName)
{
    // The id may be empty, and submit sends whatever is held here.
    m_customerId = customerId;
    m_customerName = customerName;
    m_customer->setText(customerName);
}

bool AppointmentNew::validate()
{
    // Both errors are set at once, so every missing choice is flagged together and each satisfied
    // one is hidden again.
    const bool hasProfessional = chosenId(m_professional).has_value();
    const bool hasService = chosenId(m_service).has_value();
    m_professionalError->setText(hasProfessional ? QString() : QStringLiteral("Por favor, selecione um profissional."));
    m_professionalError->setVisible(!hasProfessional);
    m_serviceError->setText(hasService ? QString() : QStringLiteral("Por favor, selecione um serviço."));
    m_serviceError->setVisible(!hasService);
    return hasProfessional && hasService;
}

void AppointmentNew::submit()
{
    // A save in progress blocks another submit, and failed clears the flag with setSaving(false).
    if (isSaving() || !validate())
        return;
    const std::optional<qint64> professionalId = chosenId(m_professional);
    const std::optional<qint64> serviceId = chosenId(m_service);
    const QString note = m_note->toPlainText();
    // The update takes the id as text. An edited appointment without an id gets none, and the save
    // below then yields false.
    const std::optional<QString> appointmentId =
        m_appointment && m_appointment->id ? std::optional<QString>(QString::number(*m_appointment->id)) : std::nullopt;
    const bool editing = m_appointment.has_value();
    saveThen(
        this, m_controller, QStringLiteral("Appointment form"),
        [=, customerId = m_customerId, start = start(), end = end()](
            std::shared_ptr<AppointmentController> controller) -> QCoro::Task<bool> {
            if (!editing)
                co_return co_await controller->create(professionalId, note, customerId, serviceId, start, end);
            if (appointmentId)
                co_return co_await controller->updateAppointment(*appointmentId, professionalId, note, customerId,
                                                                 QStringLiteral("SCHEDULED"), serviceId, start, end);
            co_return false;
        },
        &AppointmentNew::saved, &AppointmentNew::failed);
}

void AppointmentNew::saved()
{
    Navigator *navigator = navigatorOf(this);
    if (!navigator)
        return;
    // Pops down to the first route, then shows the success card for 2000 ms; without a navigator,
    // nothing happens.
    navigator->popUntilFirst();
    SuccessCard::open(navigator, QStringLiteral("Agendamento concluído com sucesso!"), 2000);
}

void AppointmentNew::failed()
{
    setSaving(false);
    // The error opens only while this form is the top route; otherwise only the saving state is
    // reset.
    if (isOnScreen(this))
        ErrorDialog::open(navigatorOf(this), QStringLiteral("Não foi possível realizar o cadastro!"));
}
