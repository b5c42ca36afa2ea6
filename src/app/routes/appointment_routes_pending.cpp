/*
 * Each appointment route builder returns a new section placeholder with a fixed title, whatever
 * arguments it is given.
 */
#include "app/routes/app_routes.h"

#include "app/views/section_placeholder.h"

// Stand-ins until the appointment dialogs are built.
namespace Routes {

QWidget *appointmentNew(QDateTime, std::optional<AppoitmentModel>)
{
    return new SectionPlaceholder(QStringLiteral("Agendamento"));
}

// The id is not read, so every call yields the same section.
QWidget *appointmentDetails(qint64)
{
    return new SectionPlaceholder(QStringLiteral("Agendamento"));
}

QWidget *historyModal(QList<AppoitmentModel>)
{
    return new SectionPlaceholder(QStringLiteral("Histórico"));
}

} // namespace Routes
