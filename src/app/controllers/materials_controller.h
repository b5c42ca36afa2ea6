#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

#include "app/controllers/controller.h"
#include "app/models/mymaterial.h"

// The unit's materials (supplies): the list, and the registration of a new
// one with its starting and minimum quantities.
class MaterialsController : public Controller
{
    Q_OBJECT
public:
    static std::shared_ptr<MaterialsController> create();

    // Registers the material; raises the request's error. The screen that
    // asked opens the outcome.
    QCoro::Task<> submit(QString name, qint64 available, qint64 minimum);
    // The materials; raises the request's error.
    QCoro::Task<QList<Mymaterial>> materials();

protected:
    using Controller::Controller;
};
