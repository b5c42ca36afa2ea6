#include "app/routes/dialog_overlay.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

#include "app/widgets/accessible_dialog.h"
#include "app/widgets/app_style.h"

namespace {

// The card's shadow: soft edges this wide, dropped this far down. It is
// painted by the barrier, not by a graphics effect on the card, so that a
// key typed in a field repaints the field and not a blur of the whole card.
constexpr int kShadowSpread = 12;
constexpr int kShadowDrop = 6;
constexpr int kShadowAlpha = 90;
constexpr qreal kCardRadius = 6;
constexpr QColor kDim(0, 0, 0, 138);

// Every barrier alive, for beneathChanged().
QList<DialogOverlay *> &liveOverlays()
{
    static QList<DialogOverlay *> overlays;
    return overlays;
}

// The backdrop of the last barrier closed: a window-sized pixmap costs more to
// allocate than to paint, and the next dialog usually opens over the same
// window. Let go of with the application, before the pixmaps' system goes.
QPixmap &spareBackdrop()
{
    static QPixmap spare;
    static const bool released = [] {
        qAddPostRoutine([] { spare = QPixmap(); });
        return true;
    }();
    Q_UNUSED(released);
    return spare;
}

} // namespace

DialogOverlay::DialogOverlay(QWidget *content, bool dismissOnTapOutside, QWidget *host)
    : QWidget(host)
    , m_content(content)
    , m_dismissible(dismissOnTapOutside)
{
    setObjectName(QStringLiteral("dialogBarrier"));
    // Every pixel is painted from the snapshot: what lies beneath is never
    // painted for this barrier's sake.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Focus rests here after a tap beside the dialog: it is read as the dialog.
    setAccessibleName(content->accessibleName().isEmpty() ? content->windowTitle() : content->accessibleName());
    setGeometry(host->rect());
    host->installEventFilter(this);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    AppStyle::setRole(m_card, "card");
    m_card->installEventFilter(this); // its shadow follows it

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
    liveOverlays().append(this);
}

DialogOverlay::~DialogOverlay()
{
    liveOverlays().removeOne(this);
    if (!m_backdrop.isNull())
        spareBackdrop() = std::move(m_backdrop);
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

void DialogOverlay::beneathChanged(QWidget *changed)
{
    if (!changed)
        return;
    for (DialogOverlay *overlay : std::as_const(liveOverlays())) {
        if (overlay->isOver(changed))
            overlay->refreshBackdrop();
    }
}

void DialogOverlay::refreshBackdrop()
{
    m_backdropStale = true;
    update();
}

// Whether widget is part of the window beneath this barrier: inside its host,
// in a branch stacked under this barrier.
bool DialogOverlay::isOver(const QWidget *widget) const
{
    const QWidget *host = parentWidget();
    if (!isVisible() || !host)
        return false;
    const QWidget *branch = widget;
    while (branch && branch->parentWidget() != host)
        branch = branch->parentWidget();
    if (!branch || branch == this)
        return false;
    const QObjectList &stack = host->children(); // bottom to top
    return stack.indexOf(branch) < stack.indexOf(this);
}

// The host's own background, then every widget stacked under this barrier
// (the pages, and the barriers of the dialogs below), then the dim.
void DialogOverlay::takeSnapshot()
{
    QWidget *host = parentWidget();
    const qreal ratio = devicePixelRatioF();
    // A window-sized pixmap is costly to allocate: one serves until the size changes.
    if (m_backdrop.size() != size() * ratio) {
        QPixmap &spare = spareBackdrop();
        if (spare.size() == size() * ratio)
            m_backdrop = std::exchange(spare, QPixmap());
        else
            m_backdrop = QPixmap(size() * ratio);
        m_backdrop.setDevicePixelRatio(ratio);
    }
    m_backdrop.fill(palette().color(QPalette::Window));
    QPainter painter(&m_backdrop);
    painter.translate(-pos());
    host->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject *child : host->children()) {
        if (child == this)
            break;
        auto *below = qobject_cast<QWidget *>(child);
        if (below && !below->isWindow() && below->isVisible())
            below->render(&painter, below->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.resetTransform();
    painter.fillRect(QRect(QPoint(), size()), kDim);
    m_backdropStale = false;
}

void DialogOverlay::showEvent(QShowEvent *event)
{
    refreshBackdrop();
    QWidget::showEvent(event);
}

void DialogOverlay::resizeEvent(QResizeEvent *event)
{
    refreshBackdrop();
    QWidget::resizeEvent(event);
}

void DialogOverlay::paintEvent(QPaintEvent *event)
{
    if (m_backdropStale || m_backdrop.size() != size() * devicePixelRatioF())
        takeSnapshot();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(QPoint(), m_backdrop);
    if (m_card->isVisible())
        painter.drawPixmap(m_card->pos() + QPoint(-kShadowSpread, kShadowDrop - kShadowSpread), cardShadow());
}

const QPixmap &DialogOverlay::cardShadow()
{
    const QSize size = m_card->size() + QSize(2 * kShadowSpread, 2 * kShadowSpread);
    if (m_shadow.size() == size)
        return m_shadow;
    m_shadow = QPixmap(size);
    m_shadow.fill(Qt::transparent);
    QPainter painter(&m_shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Rings from the outside in, each a little darker: a falloff close
    // enough to a blur at a fraction of its cost.
    const QRectF card(kShadowSpread, kShadowSpread, m_card->width(), m_card->height());
    for (int ring = kShadowSpread; ring >= 0; --ring) {
        const qreal share = 1.0 - qreal(ring) / (kShadowSpread + 1);
        painter.setBrush(QColor(0, 0, 0, int(2 * kShadowAlpha * share * share / kShadowSpread)));
        painter.drawRoundedRect(card.adjusted(-ring, -ring, ring, ring), kCardRadius + ring, kCardRadius + ring);
    }
    return m_shadow;
}

void DialogOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (isDismissibleNow() && !m_card->geometry().contains(event->position().toPoint()))
        emit dismissRequested();
}

void DialogOverlay::keyPressEvent(QKeyEvent *event)
{
    if (isCancelKey(event)) {
        if (isDismissibleNow())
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

// A disabled dialog is busy (a save waiting for its answer): nothing closes it.
bool DialogOverlay::isDismissibleNow() const
{
    return m_dismissible && m_content && m_content->isEnabled();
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
    if (watched == m_card && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
