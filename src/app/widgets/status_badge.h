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

    struct Look {
        QString text;
        QColor background;
    };

    QColor background() const { return m_background; }

    // The look of a sale's status: doneText on green for "DONE" or "ISSUED",
    // "CANCELADA" on red for "CANCELED"; none for any other status.
    static std::optional<Look> lookForSale(const std::optional<QString> &status, const QString &doneText);

    // The badge of lookForSale; null for a status without one.
    static StatusBadge *forSale(const std::optional<QString> &status, const QString &doneText,
                                QWidget *parent = nullptr);

private:
    QColor m_background;
};
