#pragma once

#include <QObject>

#include <memory>

// Base of the business controllers: views connect updated() to a refresh.
// Controllers are always held by std::shared_ptr (each has a create() and no
// public constructor), so that an action keeps its controller alive to its
// end whatever happens to the screen that started it.
class Controller : public QObject, public std::enable_shared_from_this<Controller>
{
    Q_OBJECT
public:
    ~Controller() override;

    void update();

    // The loading flag: set while an action started with runAction runs.
    bool isLoading() const { return m_loading; }
    // Sets the flag and notifies the views; only the action helper calls it.
    void setLoading(bool loading);

signals:
    void updated();

protected:
    explicit Controller(QObject *parent = nullptr);

private:
    bool m_loading = false;
};
