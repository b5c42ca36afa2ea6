/*
 * Time dialog where OK and pick both end in confirm, which closes the dialog and then hands the
 * chosen time to the callback. Cancelar only closes.
 */
#include "app/views/appointments/time_picker_dialog.h"

#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/widgets/app_theme.h"

TimePickerDialog::TimePickerDialog(QTime initial, OnPicked onPicked, QWidget *parent)
    : ModalDialog(QStringLiteral("timePickerDialog"), QStringLiteral("Horário"), parent)
    , m_onPicked(std::move(onPicked))
{
    m_edit = new QTimeEdit(initial, this);
    m_edit->setObjectName(QStringLiteral("timePickerEdit"));
    m_edit->setAccessibleName(QStringLiteral("Horário"));
    m_edit->setDisplayFormat(QStringLiteral("HH:mm"));
    body()->addWidget(m_edit);
    auto *cancel = addButton(QStringLiteral("timePickerCancelButton"), QStringLiteral("Cancelar"), AppTheme::disabled());
    auto *ok = addButton(QStringLiteral("timePickerOkButton"), QStringLiteral("OK"), AppTheme::primary());
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(ok, &QPushButton::clicked, this, &TimePickerDialog::confirm);
    setDefaultButton(ok);
    // Focus given to the dialog goes to the time editor.
    setFocusProxy(m_edit);
}

void TimePickerDialog::pick(QTime time)
{
    m_edit->setTime(time);
    confirm();
}

void TimePickerDialog::confirm()
{
    // The callback and the time are copied before closeDialog, so nothing after it reads the
    // dialog's members.
    const OnPicked onPicked = m_onPicked;
    const QTime time = m_edit->time();
    closeDialog();
    // Seconds and milliseconds are dropped: 14:30:45 is handed on as 14:30.
    if (onPicked)
        onPicked(QTime(time.hour(), time.minute()));
}
