#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "app/models/appointments.h"
#include "app/models/professional.h"
#include "app/widgets/modal_dialog.h"

class AppointmentController;
class QLabel;

// "Detalhes do Compromisso": one appointment, fetched afresh by its id when
// the dialog opens, with the actions its status allows. When the appointment
// or the users cannot be had, the dialog says so under "Erro" instead.
class AppointmentDetails : public ModalDialog
{
    Q_OBJECT
public:
    struct Badge {
        QString text;
        QColor colour;
    };

    explicit AppointmentDetails(qint64 id, QWidget *parent = nullptr);
    ~AppointmentDetails() override;

    // The status badge of an appointment at the moment now.
    static Badge badgeFor(const AppoitmentModel &appointment, const QDateTime &now);
    // "dd/MM/yyyy HH:mm - HH:mm" on the unit's wall clock; "-" when a time
    // cannot be read.
    static QString scheduleText(const AppoitmentModel &appointment);

    std::optional<AppoitmentModel> appointment() const { return m_appointment; }

private:
    void load();
    void showFetchError();
    void showDetails(const AppoitmentModel &appointment);
    void addLine(const QString &label, const QString &name, QWidget *value, Qt::Alignment alignment = {});
    QLabel *addTextLine(const QString &label, const QString &name, const QString &value);
    void addActions(const AppoitmentModel &appointment);
    QPushButton *addAction(const QString &name, const QString &text, int glyph, const QColor &colour);
    void loadServiceName(qint64 serviceId);
    QString professionalName(const std::optional<qint64> &id) const;

    void openHistory();
    void openNewSale();
    void changeStatus(const QString &status);
    void edit();
    void askDelete();
    void refuse();

    qint64 m_id;
    std::shared_ptr<AppointmentController> m_controller;
    std::optional<AppoitmentModel> m_appointment;
    QList<Professional> m_professionals;
    QWidget *m_loading = nullptr;
    QLabel *m_service = nullptr;
    bool m_historyLoading = false;
};
