#pragma once

#include "back_office_request.h"

#include <QDateTime>
#include <QString>

// The authorised NFC-e XML (nfeProc) of a sale's product lines, in the
// homologation environment, as the local back office issues it.
class NfceDocument
{
public:
    struct Issue
    {
        int number = 0;
        int series = 1;
        QDateTime emission;
        QString accessKey;
        QString xml;
    };

    static Issue issue(const BackOfficeJson &company, const BackOfficeJson &sale, int number);
    // The 44-digit access key with its mod-11 check digit.
    static QString accessKey(const QString &ufCode, const QDate &date, const QString &cnpj, int series,
                             int number, const QString &randomCode);
};
