#pragma once

#include "app/widgets/modal_dialog.h"

class Navigator;

// A short warning: an optional centred title, a red close icon, a bold text
// and "OK", which closes it (Return presses it).
class AlertDialog : public ModalDialog
{
    Q_OBJECT
public:
    // Without a title, the text names the dialog.
    AlertDialog(const QString &objectName, const QString &text, const QString &title = {}, QWidget *parent = nullptr);

    QString text() const;
    QPushButton *okButton() const { return m_ok; }

    // Shows the alert over the current routes; null without a main window.
    static AlertDialog *open(Navigator *navigator, const QString &objectName, const QString &text);

private:
    QLabel *m_text = nullptr;
    QPushButton *m_ok = nullptr;
};
