#pragma once

#include <QTime>

#include <functional>

#include "app/widgets/modal_dialog.h"

class QTimeEdit;

// Asks for a time of day in 24-hour form. "OK" hands it to the callback and
// closes; "Cancelar", a tap outside or Escape close it and change nothing.
class TimePickerDialog : public ModalDialog
{
    Q_OBJECT
public:
    using OnPicked = std::function<void(QTime time)>;

    TimePickerDialog(QTime initial, OnPicked onPicked, QWidget *parent = nullptr);

    // Sets time and confirms it, as "OK" does.
    void pick(QTime time);

private:
    void confirm();

    QTimeEdit *m_edit = nullptr;
    OnPicked m_onPicked;
};
