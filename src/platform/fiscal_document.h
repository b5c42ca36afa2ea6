#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// An authorised fiscal document (CF-e SAT, NFC-e or NF-e) as the receipt prints it.
// Decimal values stay the document's own texts (a point as decimal separator);
// an absent element reads as an empty text.
class FiscalDocument
{
public:
    enum class Kind { CfeSat, Nfce, Nfe };

    struct Address
    {
        QString street;      // xLgr
        QString number;      // nro
        QString complement;  // xCpl
        QString district;    // xBairro
        QString city;        // xMun
        QString state;       // UF
        QString postalCode;  // CEP
        QString phone;       // fone
    };

    struct Issuer
    {
        QString name;        // xNome
        QString tradeName;   // xFant
        QString cnpj;
        QString stateRegistration;        // IE
        QString municipalRegistration;    // IM
        Address address;

        // The trade name, else the legal name.
        QString displayName() const { return tradeName.isEmpty() ? name : tradeName; }
    };

    struct Recipient
    {
        QString cpf;
        QString cnpj;
        QString name;
    };

    struct Item
    {
        QString number;      // nItem
        QString code;        // cProd
        QString name;        // xProd
        QString unit;        // uCom
        QString quantity;    // qCom
        QString unitPrice;   // vUnCom
        QString grossValue;  // vProd
        QString discount;    // vDesc
        QString surcharge;   // vOutro
        QString value;       // what the item costs: vItem of a CF-e, vProd - vDesc + vOutro of an NF-e
    };

    struct Totals
    {
        QString products;    // ICMSTot vProd
        QString discount;    // discount on the sale, "0.00" when none
        QString surcharge;   // ICMSTot vOutro
        QString paid;        // vCFe / vNF, "0.00" when absent
        QString taxes;       // approximate taxes: vCFeLei12741 / vTotTrib
    };

    struct Payment
    {
        QString code;        // cMP / tPag
        QString amount;      // vMP / vPag
    };

    struct Protocol
    {
        QString number;      // nProt
        QString receivedAt;  // dhRecbto
        QString status;      // cStat
        QString reason;      // xMotivo
    };

    Kind kind = Kind::Nfce;
    QString model;           // mod: 59, 65, 55
    QString number;          // nCFe / nNF
    QString series;          // numeroCaixa / serie
    QString satSerial;       // nserieSAT (CF-e only)
    QString environment;     // tpAmb
    QDateTime emittedAt;     // local time of emission
    QString accessKey;       // 44 digits

    Issuer issuer;
    Recipient recipient;
    QList<Item> items;
    Totals totals;

    bool hasPayments = false;
    QList<Payment> payments;
    QString change;          // vTroco

    QString additionalInfo;  // infAdic infCpl

    Protocol protocol;       // NF-e / NFC-e authorisation
    QString qrCode;          // the QR code's content
    QString consultationUrl; // urlChave (NFC-e)

    bool isCfe() const { return kind == Kind::CfeSat; }
};
