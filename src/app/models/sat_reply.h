#pragma once

#include <QString>

#include "platform/json.h"

// The SAT device's reply to a sale, by the fields that decide what follows.
// A field that is absent or not text reads as empty.
struct SatReply
{
    QString code;            // "EEEEE"
    QString status;          // "CCCC"
    QString message;         // "mensagem"
    QString cfeBase64;       // "arquivoCFeBase64"
    QString consultationKey; // "chaveConsulta": "CFe" and the 44 digits of the access key

    bool isDisconnected() const { return status == QLatin1String("SAT Desconectado"); }
    // The device issued a CF-e: anything shorter is no document.
    bool hasCfe() const { return cfeBase64.size() > 100; }
    // The consultation key without its first three characters.
    QString accessKey() const { return consultationKey.mid(3); }

    static SatReply fromJson(const Json &map);

    bool operator==(const SatReply &) const = default;
};
