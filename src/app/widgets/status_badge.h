#pragma once

#include <QLabel>

#include <optional>

// The coloured mark of a sale's state: white text on a small rounded box,
// green for a completed sale, red for a cancelled one.
class StatusBadge : public QLabel
{
    Q_OBJECT
public:
    StatusBadge(const QString &text, const QColor &background, QWidget *parent = nullptr);

    QColor background() const { return m_background; }

    // The badge of a sale's status: doneText on green for "DONE" or "ISSUED",
    // "CANCELADA" on red for "CANCELED"; null for any other status.
    static StatusBadge *forSale(const std::optional<QString> &status, const QString &doneText,
                                QWidget *parent = nullptr);

private:
    QColor m_background;
};
