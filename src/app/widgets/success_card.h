#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// The success card: a green check and a short text. A tap outside does not
// close it; it closes itself after a delay.
class SuccessCard : public QWidget
{
    Q_OBJECT
public:
    explicit SuccessCard(const QString &text, QWidget *parent = nullptr);

    QString text() const;

    // Shows the card over the current routes and, closeAfterMs later, closes
    // this card's own route (whatever is on top by then) and runs then. then
    // runs even when the card was already gone, as long as the main window
    // lives. Returns null without a main window.
    static SuccessCard *open(const QString &text, int closeAfterMs = 2000, std::function<void()> then = {});

private:
    QLabel *m_text = nullptr;
};
