#pragma once

#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;

// Short messages at the bottom of the main window, one at a time: a message
// asked for while another is shown waits for its turn.
class SnackBarHost : public QWidget
{
    Q_OBJECT
public:
    explicit SnackBarHost(QWidget *host);

    void enqueue(const QString &text, int durationMs);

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
    QTimer *m_timer = nullptr;
};
