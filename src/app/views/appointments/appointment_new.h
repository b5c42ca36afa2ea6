#pragma once

#include <QDateTime>
#include <QList>
#include <QTime>

#include <memory>
#include <optional>

#include "app/models/appointments.h"
#include "app/models/professional.h"
#include "app/models/services.h"
#include "app/widgets/modal_dialog.h"

class AppointmentController;
class FilterDuration;
class FilterTime;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
namespace DayField {
class FilterDate;
}

// "Novo Agendamento" at a date and time, or "Editar Agendamento" of an
// appointment: customer, professional, service, day, start, duration and a
// note. The times are the wall clock the operator picks; the end is the start
// plus the duration, on the next day past midnight. "CRIAR" / "EDITAR" sends
// once and leaves the form inert until the server answers: on success every
// dialog closes back to the home shell, on failure the error dialog opens
// over the still-filled form.
class AppointmentNew : public ModalDialog
{
    Q_OBJECT
public:
    AppointmentNew(QDateTime date, std::optional<AppoitmentModel> appointment, QWidget *parent = nullptr);
    ~AppointmentNew() override;

    // The time of day duration minutes after time, wrapping past midnight.
    static QTime calculateEndTime(QTime time, int minutes);

    // What a submit would send now.
    QDateTime start() const;
    QDateTime end() const;

private:
    QWidget *buildCustomerRow();
    QWidget *buildDateRow();
    QWidget *buildDurationRow();
    QComboBox *addChoice(const QString &label, int gap, const QString &name, const QString &hint, QLabel **error);
    void addRow(const QString &label, int gap, QWidget *control, QLabel *error = nullptr);
    void fetchLists();
    void fillProfessionals(const QList<Professional> &users);
    void fillServices(const QList<Service> &services);
    void chooseCustomer();
    void handleSelectedCustomer(std::optional<qint64> customerId, const QString &customerName);
    void refreshEndTime();
    bool validate();
    void submit();
    void saved();
    void failed();

    std::optional<AppoitmentModel> m_appointment;
    std::shared_ptr<AppointmentController> m_controller;
    QDate m_selectedDate;
    QTime m_selectedTime;
    int m_selectedDuration = 30;
    std::optional<qint64> m_customerId;
    QString m_customerName;

    QLineEdit *m_customer = nullptr;
    QComboBox *m_professional = nullptr;
    QComboBox *m_service = nullptr;
    QLabel *m_professionalError = nullptr;
    QLabel *m_serviceError = nullptr;
    DayField::FilterDate *m_date = nullptr;
    FilterTime *m_time = nullptr;
    FilterDuration *m_duration = nullptr;
    QLineEdit *m_endTime = nullptr;
    QPlainTextEdit *m_note = nullptr;
};
