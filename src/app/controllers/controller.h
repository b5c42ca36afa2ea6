#pragma once

#include <QObject>

// Base of the business controllers: views connect updated() to a refresh.
class Controller : public QObject
{
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    void update();

signals:
    void updated();
};
