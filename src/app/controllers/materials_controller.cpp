/*
 * Passes material registration and the materials read straight to ApiService; any error reaches
 * the caller.
 */
#include "app/controllers/materials_controller.h"

#include "services/api_service.h"

std::shared_ptr<MaterialsController> MaterialsController::create()
{
    return std::shared_ptr<MaterialsController>(new MaterialsController);
}

QCoro::Task<> MaterialsController::submit(QString name, qint64 available, qint64 minimum)
{
    co_await ApiService::postMaterials(std::move(name), available, minimum);
}

QCoro::Task<QList<Mymaterial>> MaterialsController::materials()
{
    co_return co_await ApiService::getMymaterials();
}
