#pragma once

#include <functional>

#include "app/widgets/modal_dialog.h"

class QLabel;

// The success card: a green check and a short text. A tap outside does not
// close it; it closes itself after a delay.
class SuccessCard : public ModalDialog
{
    Q_OBJECT
public:
    explicit SuccessCard(const QString &text, QWidget *parent = nullptr);

    QString text() const;

    // Shows the card over the current routes and, closeAfterMs later, closes
    // this card's own route (whatever is on top by then). Returns null
    // without a main window.
    static SuccessCard *open(const QString &text, int closeAfterMs = 2000);
    // As above, then runs then (even when the card was already gone) as long
    // as both context and the main window live.
    static SuccessCard *open(const QString &text, int closeAfterMs, const QObject *context,
                             std::function<void()> then);

private:
    QLabel *m_text = nullptr;
};
