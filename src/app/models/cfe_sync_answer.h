#pragma once

#include <QString>

#include "platform/json.h"

// The server's answer to the synchronisation of a CF-e issued on the device.
struct CfeSyncAnswer
{
    QString result; // "result"; "success" when the server took the CF-e

    bool succeeded() const { return result == QLatin1String("success"); }

    static CfeSyncAnswer fromJson(const Json &map);

    bool operator==(const CfeSyncAnswer &) const = default;
};
