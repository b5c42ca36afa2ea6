#pragma once

#include <QObject>

#include <memory>
#include <type_traits>

#include "app/controllers/controller.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"

// Makes the controller of a screen: created shared, put in the navigator's
// registry with the screen as owner (it leaves with the screen's route), and
// its updated() connected to the screen's refresh when one is given.
template<typename C, typename Screen>
std::shared_ptr<C> bindController(Screen *screen, void (Screen::*refresh)() = nullptr)
{
    static_assert(std::is_base_of_v<Controller, C>);
    std::shared_ptr<C> controller = C::create();
    Navigator *navigator = navigatorOf(screen);
    // A screen still being built is in no window yet.
    if (!navigator)
        navigator = Navigator::instance();
    if (navigator)
        navigator->controllers().put(controller, screen);
    if (refresh)
        QObject::connect(controller.get(), &Controller::updated, screen, refresh);
    return controller;
}
