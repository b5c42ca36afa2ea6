#pragma once

#include <QList>
#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;

// Short messages at the bottom of the main window, one at a time: a message
// asked for while another is shown waits for its turn. A message with no
// duration stays until the operator closes it with its "Fechar" button, or
// until it is withdrawn by its key; it never holds back a timed message,
// which takes the bar at once and gives it back when its time is up.
class SnackBarHost : public QWidget
{
    Q_OBJECT
public:
    explicit SnackBarHost(QWidget *host);

    // durationMs 0 (or less): the message stays until it is closed. A
    // message that stays may carry a key for withdraw().
    void enqueue(const QString &text, int durationMs, const QString &key = QString());
    // Closes the message on screen; the next one, if any, follows.
    void dismiss();
    // Closes every message that stays and carries key, on screen or waiting.
    void withdraw(const QString &key);

    // The message on screen, empty when none.
    QString currentText() const;
    // The messages waiting for the bar, a lasting one set aside by a timed
    // one included.
    int pendingCount() const;

signals:
    // A message comes on screen; a lasting one that comes back after timed
    // ones took its place is not shown anew.
    void shown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message {
        QString text;
        int durationMs = 0;
        QString key;
        bool wasShown = false;
    };
    enum class Showing { Nothing, Timed, Lasting };

    void showNext();
    void place();

    QQueue<Message> m_timed;
    // The first one is on screen whenever no timed message is.
    QList<Message> m_lasting;
    QLabel *m_label = nullptr;
    QToolButton *m_closeButton = nullptr;
    QTimer *m_timer = nullptr;
    Showing m_showing = Showing::Nothing;
};
