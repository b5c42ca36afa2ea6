#pragma once

#include "platform/fiscal_document.h"

#include <QString>

#include <vector>

// The texts of an authorised fiscal XML that its receipt needs, as one pass
// over the XML finds them (FiscalXmlScanner). An absent element, an empty one
// and one of blanks only read as an empty text. The groups a receipt cannot do
// without say whether they were there, so that the reader can refuse the
// document once the whole XML is known to be well formed.
//
// A repeated element (det, MP, detPag) is a list of its members; one that is
// there once and empty (no child elements, attributes or text) is no member.
struct FiscalXmlFields
{
    struct Item
    {
        FiscalDocument::Item item;
        bool hasProd = false;
        QString cfeValue;      // prod vItem
        bool empty = false;
    };

    struct Payment
    {
        FiscalDocument::Payment payment;
        bool empty = false;
    };

    template<typename Member>
    static bool isNoList(const std::vector<Member> &members)
    {
        return members.size() == 1 && members.front().empty;
    }

    struct PaymentGroup        // NF-e pag
    {
        bool hasDetails = false;  // detPag
        bool hasCode = false;     // tPag directly in the group
        std::vector<Payment> details;
        FiscalDocument::Payment direct;
        QString change;           // vTroco
    };

    QString rootName;
    bool hasNfe = false;       // NFe of an nfeProc
    bool hasInfo = false;      // infCFe / infNFe with content or attributes
    QString infoId;            // its Id

    QString model, cfeNumber, nfeNumber, cashier, series, satSerial, environment;
    QString cfeDate, cfeTime, nfeEmission, qrSignature;

    FiscalDocument::Issuer issuer;
    FiscalDocument::Recipient recipient;
    std::vector<Item> items;

    QString products, discount, surcharge, nfePaid, nfeTaxes;  // ICMSTot
    bool hasSubtotalAdjust = false;                            // DescAcrEntr
    QString subtotalDiscount, cfePaid, cfeTaxes;

    bool hasPgto = false;      // CF-e
    std::vector<Payment> cfePayments;
    QString cfeChange;
    bool hasPag = false;       // NF-e
    std::vector<PaymentGroup> paymentGroups;

    QString additionalInfo;
    QString qrCode, consultationUrl;
    FiscalDocument::Protocol protocol;
};
