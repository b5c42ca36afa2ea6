#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A result message: a centred title, the text and one button that closes it.
// A tap outside it closes it as well.
class ResultDialog : public QWidget
{
    Q_OBJECT
public:
    ResultDialog(const QString &title, const QString &text, const QString &buttonText, QWidget *parent = nullptr);

    QString title() const;
    QString text() const;
    QPushButton *button() const { return m_button; }

    // Shows a result dialog over the current routes; null without a main window.
    static ResultDialog *open(const QString &title, const QString &text, const QString &buttonText);
    // The error dialog: "Erro", the text and "Fechar".
    static ResultDialog *showError(const QString &text);

private:
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_button = nullptr;
};
