#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

#include "app/models/cep_address.h"

class QNetworkAccessManager;

// The postal-code lookup on the public service (its base address is the
// PDV_CEP_BASE_URL build setting). Requests carry none of the back-office
// headers.
class CepService
{
public:
    CepService() = delete;

    // Looks up a code of exactly 8 digits, written "#####-###" or as bare
    // digits; gives the address, or nothing when the service has no such code.
    // Raises ApiError: "CEP inválido" for any other text (nothing is sent),
    // "Erro ao buscar CEP" for a status other than 200, Shape for an answer
    // that is not a JSON object or is larger than 64 KB (it is not read
    // further), Transport when no answer came.
    static QCoro::Task<std::optional<CepAddress>> buscarCep(QString cep);

    // The path asked for a code, or empty when the code is not 8 digits.
    static QString pathFor(const QString &cep);

    // Reads the body of a 200 answer: the address, or nothing for the
    // service's "erro". Raises ApiError Shape for a body that is not a JSON
    // object or is larger than 64 KB.
    static std::optional<CepAddress> readAnswer(const QByteArray &body);

private:
    static QNetworkAccessManager *network();
};
