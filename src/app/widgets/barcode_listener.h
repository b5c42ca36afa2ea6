#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Hears the key releases of a window, whatever has the focus, and turns keys
// that follow one another within the buffer time and end with Enter into one
// code, as a barcode scanner typing like a keyboard does. Keys typed into a
// password field, and keys while `accepting` says no, are not gathered.
class BarcodeListener : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;

    // window: the top-level widget whose keys are heard (its children's too).
    explicit BarcodeListener(QWidget *window, int bufferMs = 200, QObject *parent = nullptr);
    ~BarcodeListener() override;

    // A monotonic clock in milliseconds; tests inject their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Asked at each key; false drops the key and what was gathered.
    void setAccepting(std::function<bool()> accepting) { m_accepting = std::move(accepting); }

    QString gathered() const { return m_buffer; }
    // Whether a key arriving now comes within the buffer time of the last
    // key released in the window: a scanner's key, not the operator's.
    bool followsPreviousKey() const;

signals:
    // The gathered characters when Enter is released; never empty.
    void scanned(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(QObject *watched) const;
    void handleRelease(QObject *watched, int key, const QString &text);

    QPointer<QWidget> m_window;
    int m_bufferMs;
    Clock m_clock;
    std::function<bool()> m_accepting;
    QString m_buffer;
    qint64 m_lastKeyAt = -1;
    qint64 m_lastReleaseAt = -1;
};
