#pragma once

#include "app/widgets/modal_dialog.h"

class Navigator;
class QLabel;
class QPushButton;

// A result message: a centred title, the text and one button that closes it
// (Return presses it). A tap outside it closes it as well.
class ResultDialog : public ModalDialog
{
    Q_OBJECT
public:
    ResultDialog(const QString &title, const QString &text, const QString &buttonText, QWidget *parent = nullptr);

    QString text() const;
    QPushButton *button() const { return m_button; }

    // Shows a result dialog over the current routes; null without a main window.
    static ResultDialog *open(Navigator *navigator, const QString &title, const QString &text,
                              const QString &buttonText);

protected:
    ResultDialog(const QString &objectName, const QString &title, const QString &text, const QString &buttonText,
                 QWidget *parent);

private:
    QLabel *m_text = nullptr;
    QPushButton *m_button = nullptr;
};
