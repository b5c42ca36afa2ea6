/*
 * Builds the success dialog, a check icon above wrapped text, and shows it through a Navigator in
 * one of two ways. The first is a card that closes itself: a single-shot timer tied to the
 * navigator closes it and may then run a follow-up. The second is a card that waits, with a row of
 * action buttons added under a spacing. Both ways create the card without a parent and pass it to
 * showDialog.
 */
#include "app/widgets/success_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/routes/navigator.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/plain_text.h"

SuccessCard::SuccessCard(const QString &text, QWidget *parent)
    : ModalDialog(QStringLiteral("successCard"), QString(), parent)
{
    setWindowTitle(text);
    setAccessibleName(text);
    setMinimumWidth(280);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("successCardIcon"));
    icon->setAccessibleName(QStringLiteral("Sucesso"));
    icon->setPixmap(Icons::pixmap(Icons::Glyph::CheckCircle, AppTheme::success(), 64));
    icon->setFixedSize(64, 64);

    m_text = PlainText::label(text, this);
    m_text->setObjectName(QStringLiteral("successCardText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    AppStyle::setText(m_text, 20);

    // The outer layout is treated as a QVBoxLayout here and in addSpace and addActions, so
    // anything added later stacks under the body.
    layout()->setContentsMargins(32, 24, 32, 24);
    layout()->setSpacing(0);
    body()->addWidget(icon, 0, Qt::AlignHCenter);
    body()->addWidget(m_text);
}

QString SuccessCard::text() const
{
    return m_text->text();
}

void SuccessCard::addSpace(int height)
{
    // The space goes into the outer layout after the body, so it sits above any action row added
    // later; open adds 15 before its actions.
    static_cast<QVBoxLayout *>(layout())->addSpacing(height);
}

void SuccessCard::addActions(const QList<Action> &actions)
{
    // A card that waits for the operator is where a scanner's Enter for the
    // next customer lands: Return presses none of its buttons.
    setReturnPressesButtons(false);
    auto *row = new QWidget(this);
    row->setFixedWidth(470);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(16);
    buttons->addStretch();
    for (const Action &action : actions) {
        auto *button = new QPushButton(action.text, row);
        button->setObjectName(action.objectName);
        button->setAccessibleName(action.text.trimmed());
        // With auto-default also off, no button becomes the default button that Return could
        // press.
        button->setAutoDefault(false);
        AppStyle::setRole(button, QStringLiteral("outlined"));
        button->setFixedSize(140, 38);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, action.textColor);
        button->setPalette(palette);
        // run is copied into the lambda, so the button does not depend on the caller's list after
        // addActions returns; an empty function makes the press do nothing.
        connect(button, &QPushButton::clicked, this, [this, run = action.run] {
            if (run)
                run(this);
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    static_cast<QVBoxLayout *>(layout())->addWidget(row, 0, Qt::AlignHCenter);
}

SuccessCard *SuccessCard::open(Navigator *navigator, const QString &text, const QList<Action> &actions)
{
    if (!navigator)
        return nullptr;
    auto *card = new SuccessCard(text);
    card->addSpace(15);
    card->addActions(actions);
    navigator->showDialog(card, false);
    return card;
}

SuccessCard *SuccessCard::open(Navigator *navigator, const QString &text, int closeAfterMs)
{
    return open(navigator, text, closeAfterMs, nullptr, {});
}

SuccessCard *SuccessCard::open(Navigator *navigator, const QString &text, int closeAfterMs, const QObject *context,
                               std::function<void()> then)
{
    if (!navigator)
        return nullptr;
    auto *card = new SuccessCard(text);
    navigator->showDialog(card, false);
    // guard becomes null if the card is destroyed before the timer fires, so a card that is
    // already gone is not closed a second time.
    const QPointer<SuccessCard> guard(card);
    const QPointer<const QObject> follower(context);
    const bool follows = context && then;
    // The timer's context is the navigator, so the lambda never runs once the navigator is
    // destroyed; follows is fixed at open time, so without a context or without then the lambda
    // only closes the card.
    QTimer::singleShot(closeAfterMs, navigator, [navigator, guard, follower, follows, then = std::move(then)] {
        if (guard)
            navigator->close(guard);
        if (follows && follower)
            then();
    });
    return card;
}
