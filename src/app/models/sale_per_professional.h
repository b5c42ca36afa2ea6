#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "app/models/report_payment.h"
#include "platform/json.h"

#include <nlohmann/json.hpp> // a member keeps a JSON value

// One professional's row of the sales-per-professional report.
struct SalePerProfessional
{
    std::optional<QString> professionalName;
    std::optional<qint64> salesCount;
    std::optional<double> servicesTotal;
    std::optional<double> productsTotal;
    std::optional<double> productsServicesTotal;
    QList<ReportPayment> payments; // amounts per payment method, paired with the methods by position

    static SalePerProfessional fromJson(const Json &map);

    bool operator==(const SalePerProfessional &) const = default;
};

QList<SalePerProfessional> salesProfissionalFromJsonArray(const Json &list);
