/*
 * Holds the loading flag and sends updated() whenever the views should refresh.
 */
#include "app/controllers/controller.h"

Controller::Controller(QObject *parent)
    : QObject(parent)
{
}

Controller::~Controller() = default;

void Controller::update()
{
    emit updated();
}

void Controller::setLoading(bool loading)
{
    m_loading = loading;
    // Each change of the flag notifies the views.
    update();
}
