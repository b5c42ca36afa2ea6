#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// The business unit whose fiscal identity the application uses.
struct Company
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> envId;             // 1 is production, anything else the test environment
    std::optional<QString> satSignAc;
    std::optional<QString> federalTaxId;
    std::optional<QString> stateTaxId;
    std::optional<QString> printerModel;
    std::optional<QString> state;            // UF
    std::optional<qint64> cscId;
    std::optional<QString> cscToken;
    std::optional<bool> nfeActivated;
    std::optional<bool> autoIssue;
    std::optional<QString> satActivationCode;
    // Read through satModel(), primaryColor() and logoUrl().
    std::optional<QString> satModelValue;
    std::optional<QString> primaryColorValue; // #rrggbb
    std::optional<QString> logoUrlValue;

    std::optional<QString> satModel() const { return satModelValue; }
    std::optional<QString> primaryColor() const { return primaryColorValue; }
    std::optional<QString> logoUrl() const { return logoUrlValue; }

    static Company fromJson(const Json &map);
    Json toJson() const;

    bool operator==(const Company &) const = default;
};

QList<Company> companiesFromJsonArray(const Json &list);
