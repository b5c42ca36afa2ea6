#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// The bottom bar of the home shell: operator, unit, connectivity, version
// and a clock, refreshed once a second. The operator and the unit are read
// from the session when the footer is built and whenever the session changes.
class CustomFooter : public QFrame
{
    Q_OBJECT
public:
    explicit CustomFooter(QWidget *parent = nullptr);

    bool isConnectedToWifi() const { return m_isConnectedToWifi; }
    QString formattedDate() const { return m_formattedDate; }

private:
    void readSession();
    void refresh();
    static QString now();

    QTimer *m_timer = nullptr;
    QString m_formattedDate;
    bool m_isConnectedToWifi = true;
    QString m_operatorName;
    QString m_unitName;
    QLabel *m_operator = nullptr;
    QLabel *m_unit = nullptr;
    QLabel *m_connectivityIcon = nullptr;
    QLabel *m_connectivity = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_clock = nullptr;
};
