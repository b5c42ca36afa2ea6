#include "app/routes/dialog_overlay.h"

#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/widgets/accessible_dialog.h"

DialogOverlay::DialogOverlay(QWidget *content, bool dismissOnTapOutside, QWidget *host)
    : QWidget(host)
    , m_content(content)
    , m_dismissible(dismissOnTapOutside)
{
    setObjectName(QStringLiteral("dialogBarrier"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(host->rect());
    host->installEventFilter(this);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setProperty("role", "card");
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 90));
    m_card->setGraphicsEffect(shadow);

    if (auto *dialog = qobject_cast<QDialog *>(content)) {
        dialog->setWindowFlags(Qt::Widget);
        // A QDialog rejects itself on Escape before the key reaches the
        // barrier; a dialog that must stay open has to be shielded from it.
        dialog->installEventFilter(this);
    }
    AccessibleDialog::mark(content);
    // Content deleted by anyone: the barrier must not stay up over nothing.
    connect(content, &QObject::destroyed, this, &QWidget::hide);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    content->setParent(m_card);
    cardLayout->addWidget(content);
    content->show();

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_card, 0, 0, Qt::AlignCenter);
}

DialogOverlay::~DialogOverlay()
{
    // The content goes down with the card; this barrier is no longer there to hide.
    if (m_content)
        m_content->disconnect(this);
}

void DialogOverlay::focusContent()
{
    if (!m_content)
        return;
    if (m_content->focusWidget() && m_content->isAncestorOf(m_content->focusWidget()))
        return;
    // The first widget of the card that takes Tab focus, else the card itself.
    QWidget *w = m_card->nextInFocusChain();
    while (w && w != m_card) {
        if (m_card->isAncestorOf(w) && w->isVisibleTo(m_card) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
    setFocus(Qt::PopupFocusReason);
}

void DialogOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void DialogOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_dismissible && m_content && !m_card->geometry().contains(event->position().toPoint()))
        emit dismissRequested();
}

void DialogOverlay::keyPressEvent(QKeyEvent *event)
{
    if (isCancelKey(event)) {
        if (m_dismissible && m_content)
            emit dismissRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DialogOverlay::focusNextPrevChild(bool next)
{
    QWidget *current = focusWidget();
    QWidget *w = current ? current : m_card;
    for (int guard = 0; guard < 1000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == current)
            break;
        if (m_card->isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool DialogOverlay::isCancelKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel);
}

bool DialogOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && !m_dismissible && event->type() == QEvent::KeyPress
        && isCancelKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
