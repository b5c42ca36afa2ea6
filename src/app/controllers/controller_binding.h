#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>

#include "app/controllers/controller.h"
#include "app/routes/navigator.h"

class QWidget;

namespace ControllerBinding {

// Runs bind with the screen's navigator now if the screen is in a main
// window, else the first time it is shown in one.
void whenInWindow(QWidget *screen, std::function<void(Navigator &)> bind);

} // namespace ControllerBinding

// Makes the controller of a screen: created shared, put in the navigator's
// registry with the screen as owner (it leaves with the screen's route) once
// the screen is in a window, and its updated() connected to the screen's
// refresh when one is given.
template<typename C, typename Screen>
std::shared_ptr<C> bindController(Screen *screen, void (Screen::*refresh)() = nullptr)
{
    static_assert(std::is_base_of_v<Controller, C>);
    std::shared_ptr<C> controller = C::create();
    ControllerBinding::whenInWindow(screen, [weak = std::weak_ptr<C>(controller), screen](Navigator &navigator) {
        if (std::shared_ptr<C> bound = weak.lock())
            navigator.controllers().put(std::move(bound), screen);
    });
    if (refresh)
        QObject::connect(controller.get(), &Controller::updated, screen, refresh);
    return controller;
}
