#pragma once

#include <QColor>
#include <QList>

#include <functional>

#include "app/widgets/modal_dialog.h"

class Navigator;
class QLabel;

// The success card: a green check and a short text. A tap outside does not
// close it; it closes itself after a delay.
class SuccessCard : public ModalDialog
{
    Q_OBJECT
public:
    // A button of a card that waits for the operator: an outlined button
    // whose press runs `run` with the card. Return presses none of them.
    struct Action {
        QString text;
        QString objectName;
        QColor textColor;
        std::function<void(SuccessCard *card)> run;
    };

    explicit SuccessCard(const QString &text, QWidget *parent = nullptr);

    QString text() const;
    // Room under what the card shows so far.
    void addSpace(int height);
    // A centred row, 470 wide, of 140 × 38 buttons 16 apart.
    void addActions(const QList<Action> &actions);

    // Shows the card over navigator's routes and, closeAfterMs later, closes
    // this card's own route (whatever is on top by then). Returns null
    // without a navigator.
    static SuccessCard *open(Navigator *navigator, const QString &text, int closeAfterMs = 2000);
    // As above, then runs then (even when the card was already gone) as long
    // as both context and the navigator live.
    static SuccessCard *open(Navigator *navigator, const QString &text, int closeAfterMs, const QObject *context,
                             std::function<void()> then);
    // A card that waits for one of its actions (a space of 15 above them)
    // instead of closing itself. Returns null without a navigator.
    static SuccessCard *open(Navigator *navigator, const QString &text, const QList<Action> &actions);

private:
    QLabel *m_text = nullptr;
};
