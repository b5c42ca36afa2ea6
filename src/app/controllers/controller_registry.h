#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <typeindex>
#include <vector>

#include "app/controllers/controller.h"

// Finds a controller by its type. Each controller is put together with the
// view that made it and leaves the registry when that view is destroyed,
// which happens when the view's route is removed.
class ControllerRegistry : public QObject
{
    Q_OBJECT
public:
    explicit ControllerRegistry(QObject *parent = nullptr);
    ~ControllerRegistry() override;

    template<typename T>
    std::shared_ptr<T> put(std::shared_ptr<T> controller, QObject *owner)
    {
        static_assert(std::is_base_of_v<Controller, T>);
        add(std::type_index(typeid(T)), controller, owner);
        return controller;
    }

    // The controller of type T put last whose owner still lives, or null.
    template<typename T>
    std::shared_ptr<T> find() const
    {
        return std::static_pointer_cast<T>(lookup(std::type_index(typeid(T))));
    }

    int count() const;

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<Controller> controller;
        QPointer<QObject> owner;
    };

    void add(std::type_index type, std::shared_ptr<Controller> controller, QObject *owner);
    std::shared_ptr<Controller> lookup(std::type_index type) const;
    void removeOwnedBy(QObject *owner);

    std::vector<Entry> m_entries;
};
