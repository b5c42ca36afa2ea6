#pragma once

#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

// Short messages at the bottom of the main window, one at a time: a message
// asked for while another is shown waits for its turn. A message with no
// duration stays until the operator closes it with its "Fechar" button.
class SnackBarHost : public QWidget
{
    Q_OBJECT
public:
    explicit SnackBarHost(QWidget *host);

    // durationMs 0 (or less): the message stays until it is closed.
    void enqueue(const QString &text, int durationMs);
    // Closes the message on screen; the next one, if any, follows.
    void dismiss();

    // The message on screen, empty when none.
    QString currentText() const;
    int pendingCount() const { return int(m_queue.size()); }

signals:
    void shown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message {
        QString text;
        int durationMs;
    };

    void showNext();
    void place();

    QQueue<Message> m_queue;
    QLabel *m_label = nullptr;
    QToolButton *m_closeButton = nullptr;
    QTimer *m_timer = nullptr;
    bool m_showing = false;
};
