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
class DialogOverlay : public QWidget
{
    Q_OBJECT
public:
    DialogOverlay(QWidget *content, bool dismissOnTapOutside, QWidget *host);
    ~DialogOverlay() override;

    QWidget *content() const { return m_content; }
    bool dismissOnTapOutside() const { return m_dismissible; }
    void focusContent();

signals:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool isCancelKey(const QKeyEvent *event);
    bool isDismissibleNow() const;
    const QPixmap &cardShadow();

    QPixmap m_shadow; // drawn once for the card's size

    QPointer<QWidget> m_content;
    QFrame *m_card = nullptr;
    bool m_dismissible;
};
