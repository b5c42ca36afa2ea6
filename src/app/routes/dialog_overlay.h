#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QFrame;
class QKeyEvent;

// A dialog route drawn inside the main window: a dimmed barrier over the
// whole window with the dialog's content centred on a white card. Clicks on
// the barrier and Escape ask for the route to close when the dialog allows
// it (a QDialog that does not allow it ignores Escape too); Tab cycles within
// the card. The barrier hides itself when its content is deleted.
//
// The barrier is opaque: it paints a dimmed snapshot of the window beneath
// it (the pages and any dialog under this one), so nothing under it repaints
// while the dialog does. The snapshot is taken again at the next paint after
// it was shown or resized, after the navigator's routes change, and when a
// widget beneath says, through beneathChanged(), that what it shows changed.
// The first snapshot after the barrier appears is copied from the window's
// last frame in its raster backing store when that still holds what lies
// beneath; otherwise the widgets beneath are rendered again.
class DialogOverlay : public QWidget
{
    Q_OBJECT
public:
    DialogOverlay(QWidget *content, bool dismissOnTapOutside, QWidget *host);
    ~DialogOverlay() override;

    QWidget *content() const { return m_content; }
    bool dismissOnTapOutside() const { return m_dismissible; }
    void focusContent();

    // Widgets that change what a person sees while a dialog may be over them
    // (a clock, a connectivity mark, a scanned code) call this after the
    // change: every barrier over changed takes its snapshot again.
    static void beneathChanged(QWidget *changed);
    // The snapshot is taken again at the next paint.
    void refreshBackdrop();

signals:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isCancelKey(const QKeyEvent *event);
    bool isDismissibleNow() const;
    QPixmap cardShadow() const;
    bool isOver(const QWidget *widget) const;
    void takeSnapshot();
    bool copyLastFrame(QPainter &painter) const;
    bool coveredFromAbove() const;

    QPixmap m_backdrop; // the window beneath, dimmed
    bool m_backdropStale = true;
    // Nothing beneath has changed, nor has this barrier painted itself, since
    // the window's last frame: that frame shows what lies beneath.
    bool m_lastFrameBeneath = true;

    QPointer<QWidget> m_content;
    QFrame *m_card = nullptr;
    bool m_dismissible;
};
