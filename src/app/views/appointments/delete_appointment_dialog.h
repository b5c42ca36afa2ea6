#pragma once

#include <memory>

#include "app/models/appointments.h"
#include "app/widgets/modal_dialog.h"

class AppointmentController;

// "Deseja excluir o agendamento?": "OK" cancels the appointment on the server
// and closes everything back to the home shell at once; the outcome follows
// when the server answers. "CANCELAR" closes this question only.
class DeleteAppointmentDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit DeleteAppointmentDialog(AppoitmentModel appointment, QWidget *parent = nullptr);
    ~DeleteAppointmentDialog() override;

protected:
    void fittedToWindow(const QSize &window) override;

private:
    void confirm();

    AppoitmentModel m_appointment;
    std::shared_ptr<AppointmentController> m_controller;
    bool m_sent = false;
};
