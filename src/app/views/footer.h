#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// The bottom bar of the home shell: operator, unit, connectivity, version
// and a clock, all refreshed once a second.
class CustomFooter : public QFrame
{
    Q_OBJECT
public:
    explicit CustomFooter(QWidget *parent = nullptr);

    bool isConnectedToWifi() const { return m_isConnectedToWifi; }
    QString formattedDate() const { return m_formattedDate; }

    // The unit's name for a company id: the first stored company with that id.
    static QString unitName();

private:
    void refresh();
    static QString now();

    QTimer *m_timer = nullptr;
    QString m_formattedDate;
    bool m_isConnectedToWifi = true;
    QLabel *m_operator = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_connectivityIcon = nullptr;
    QLabel *m_connectivity = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_clock = nullptr;
};
