#pragma once

#include "app/widgets/modal_dialog.h"

// A short warning: a red close icon, a bold text and "OK", which closes it.
class AlertDialog : public ModalDialog
{
    Q_OBJECT
public:
    AlertDialog(const QString &objectName, const QString &text, QWidget *parent = nullptr);

    QString text() const;
    QPushButton *okButton() const { return m_ok; }

    // Shows the alert over the current routes; null without a main window.
    static AlertDialog *openAlert(const QString &objectName, const QString &text);

private:
    QLabel *m_text = nullptr;
    QPushButton *m_ok = nullptr;
};
