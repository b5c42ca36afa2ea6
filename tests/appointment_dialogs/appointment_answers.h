/*
 * Scripts the fake back office with canned JSON answers for the users, services and appointments
 * endpoints that the appointment dialogs request when they load.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "support/fake_back_office.h"

// The back office the appointment dialogs talk to: two users (one performs
// services), one service, and the appointments given.
inline void scriptAppointmentBackOffice(FakeBackOffice &server, const Json &appointments = Json::array(),
                                        int servicesStatus = 200)
{
    // Ana (id 7) is the only PROFESSIONAL, matching the professional_id the appointments carry;
    // Bia (id 8) is an ADMIN.
    server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/users/list"), 200,
                  {{"content",
                    Json::array({{{"id", 7}, {"name", "Ana"}, {"profile", "PROFESSIONAL"}},
                                 {{"id", 8}, {"name", "Bia"}, {"profile", "ADMIN"}}})}});
    // Any status other than 200 swaps the service list for an error body carrying markup, so tests
    // can drive the failing-list path.
    if (servicesStatus == 200)
        server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/services/list"), 200,
                      {{"content", Json::array({{{"id", 3}, {"name", "Corte"}, {"amount", "50.00"}}})}});
    else
        server.onJson(QStringLiteral("GET"), QStringLiteral("/private/v1/services/list"), servicesStatus,
                      {{"messages", "Internal Error <b>stack</b>"}});
    // The given array is wrapped under "appointments" and is empty by default.
    server.onJson(QStringLiteral("GET"), QStringLiteral("/appointments"), 200, {{"appointments", appointments}});
}
