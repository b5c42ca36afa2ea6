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
