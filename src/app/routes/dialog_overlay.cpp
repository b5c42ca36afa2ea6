#include "app/routes/dialog_overlay.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWindow>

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

// The card shadows drawn so far, by card size: the same dialog opens again at
// the same size. Let go of with the application, as the spare backdrop.
QHash<quint64, QPixmap> &overlayShadows()
{
    static QHash<quint64, QPixmap> shadows;
    static const bool released = [] {
        qAddPostRoutine([] { shadows.clear(); });
        return true;
    }();
    Q_UNUSED(released);
    return shadows;
}
constexpr qsizetype kKeptShadows = 16;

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
    // Whatever beneath is waiting to be painted is painted now, before this
    // barrier hides it, so that the window's next frame shows it as it is.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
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
    m_lastFrameBeneath = false;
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
    QPainter painter(&m_backdrop);
    if (!copyLastFrame(painter)) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), palette().color(QPalette::Window));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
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
    }
    painter.fillRect(QRect(QPoint(), size()), kDim);
    m_backdropStale = false;
}

// Copies what the window's last frame shows where this barrier lies, when the
// window is drawn into an image (the raster backends) that still holds it.
bool DialogOverlay::copyLastFrame(QPainter &painter) const
{
    if (!m_lastFrameBeneath)
        return false;
    QWidget *top = window();
    QBackingStore *store = top->backingStore();
    const QWindow *shown = top->windowHandle();
    if (!store || !shown || !shown->isExposed() || coveredFromAbove())
        return false;
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage &frame = *static_cast<const QImage *>(device);
    const qreal ratio = devicePixelRatioF();
    // An image with an alpha channel is cleared before each paint.
    if (frame.hasAlphaChannel() || frame.size() != top->size() * ratio || !qFuzzyCompare(frame.devicePixelRatio(), ratio))
        return false;
    const QRect source(mapTo(top, QPoint()) * ratio, size() * ratio);
    if (!frame.rect().contains(source))
        return false;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(QPointF(), QSizeF(size())), frame, QRectF(source));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

// Whether a widget stacked above this barrier, in its host or higher up in
// the window, covers part of it: the last frame shows that widget there.
bool DialogOverlay::coveredFromAbove() const
{
    const QWidget *top = window();
    const QRect mine(mapTo(top, QPoint()), size());
    const QWidget *branch = this;
    while (branch != top) {
        const QWidget *parent = branch->parentWidget();
        const QObjectList &stack = parent->children();
        for (qsizetype i = stack.indexOf(branch) + 1; i < stack.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(stack.at(i));
            if (above && !above->isWindow() && above->isVisible()
                && QRect(above->mapTo(top, QPoint()), above->size()).intersects(mine))
                return true;
        }
        branch = parent;
    }
    return false;
}

void DialogOverlay::showEvent(QShowEvent *event)
{
    // Shown for the first time, the window's frame still holds what it covers.
    m_backdropStale = true;
    update();
    QWidget::showEvent(event);
}

void DialogOverlay::hideEvent(QHideEvent *event)
{
    // What is shown beneath while it is hidden is not what it will lie over.
    m_lastFrameBeneath = false;
    QWidget::hideEvent(event);
}

void DialogOverlay::resizeEvent(QResizeEvent *event)
{
    // The size it is shown at first is no change; a window resized is drawn anew.
    if (event->oldSize().isValid())
        refreshBackdrop();
    else {
        m_backdropStale = true;
        update();
    }
    QWidget::resizeEvent(event);
}

void DialogOverlay::paintEvent(QPaintEvent *event)
{
    if (m_backdropStale || m_backdrop.size() != size() * devicePixelRatioF())
        takeSnapshot();
    // From here on the window's frame holds this barrier, not what it covers.
    m_lastFrameBeneath = false;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(QPoint(), m_backdrop);
    if (m_card->isVisible())
        painter.drawPixmap(m_card->pos() + QPoint(-kShadowSpread, kShadowDrop - kShadowSpread), cardShadow());
}

QPixmap DialogOverlay::cardShadow() const
{
    const QSize size = m_card->size() + QSize(2 * kShadowSpread, 2 * kShadowSpread);
    const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
    QHash<quint64, QPixmap> &shadows = overlayShadows();
    if (const auto kept = shadows.constFind(key); kept != shadows.constEnd())
        return *kept;
    QPixmap shadow(size);
    shadow.fill(Qt::transparent);
    QPainter painter(&shadow);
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
    painter.end();
    if (shadows.size() >= kKeptShadows)
        shadows.clear();
    shadows.insert(key, shadow);
    return shadow;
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
