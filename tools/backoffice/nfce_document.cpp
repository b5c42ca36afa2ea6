/*
 * Builds the XML of an authorised NFC-e for a sale, in the nfeProc, NFe and protNFe layout,
 * together with its number, emission time and 44-digit access key. issue derives the key from the
 * company's state, CNPJ, the current date and a random eight-digit code. It then writes the
 * identification, issuer, optional recipient, the product lines, the totals and the payments.
 * Amounts are handled as integer cents through LineCents. Payment amounts and change come from
 * PaymentCover::allocate over the sale's payments, so the listed payments match the document's own
 * total. The protocol block is always an authorisation, status 100, in environment 2.
 */
#include "nfce_document.h"

#include "back_office_format.h"

#include "platform/line_cents.h"
#include "platform/payment_cover.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <vector>

namespace {

using F = BackOfficeFormat;

// Strips every non-digit, so a CNPJ written as "12.345.678/0001-90" yields its 14 digits.
QString digits(const QString &text)
{
    QString out = text;
    out.remove(QRegularExpression(QStringLiteral("\\D")));
    return out;
}

// Only the listed state abbreviations are mapped. Any other state, or an empty one, gets the same
// code as MG.
QString ufCode(const QString &uf)
{
    static const QHash<QString, QString> codes = {
        {"SP", "35"}, {"MG", "31"}, {"RJ", "33"}, {"PR", "41"}, {"RS", "43"}, {"SC", "42"}, {"BA", "29"}};
    return codes.value(uf, QStringLiteral("31"));
}

QString money(std::int64_t cents)
{
    return QString::fromStdString(LineCents::text(cents, 2));
}

// A value that LineCents cannot convert counts as zero cents.
std::int64_t cents(double value)
{
    return LineCents::cents(value).value_or(0);
}

void element(QXmlStreamWriter &w, const QString &name, const QString &text)
{
    w.writeTextElement(name, text);
}

} // namespace

QString NfceDocument::accessKey(const QString &uf, const QDate &date, const QString &cnpj, int series, int number,
                                const QString &randomCode)
{
    // The parts are uf (2 digits), yyMM (4), the CNPJ left-padded with zeros to 14 and cut to its
    // last 14 digits, "65" (2), series (3), number (9), "1" (1) and the random code. An
    // eight-digit code gives a 43-digit body, and the check digit makes 44.
    const QString body = uf + date.toString(QStringLiteral("yyMM")) + cnpj.rightJustified(14, u'0').right(14)
        + QStringLiteral("65") + QString::number(series).rightJustified(3, u'0')
        + QString::number(number).rightJustified(9, u'0') + QStringLiteral("1") + randomCode;
    int sum = 0;
    int weight = 2;
    // Weights run 2, 3, …, 9 from the rightmost digit and then start again at 2. For the body
    // "123" the sum is 3×2 + 2×3 + 1×4 = 16.
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        sum += body.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    // 16 % 11 = 5, so the check digit is 11 − 5 = 6. Remainders 0 and 1 give 0.
    const int check = rest < 2 ? 0 : 11 - rest;
    return body + QString::number(check);
}

NfceDocument::Issue NfceDocument::issue(const BackOfficeJson &company, const BackOfficeJson &sale, int number)
{
    Issue issue;
    issue.number = number;
    issue.emission = QDateTime::currentDateTime();
    const QString uf = F::string(company, "state");
    const QString cnpj = digits(F::string(company, "federal_tax_id"));
    // bounded excludes the upper bound, so the code always has eight digits.
    const QString code = QString::number(QRandomGenerator::global()->bounded(10000000, 99999999));
    issue.accessKey = accessKey(ufCode(uf), issue.emission.date(), cnpj, issue.series, number, code);
    // The same timestamp is both the emission time and the receipt time of the protocol.
    const QString emission = QString::fromStdString(F::dateTime(issue.emission));

    QXmlStreamWriter w(&issue.xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("nfeProc"));
    w.writeDefaultNamespace(QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));
    w.writeStartElement(QStringLiteral("NFe"));
    w.writeStartElement(QStringLiteral("infNFe"));
    w.writeAttribute(QStringLiteral("Id"), QStringLiteral("NFe") + issue.accessKey);
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));

    w.writeStartElement(QStringLiteral("ide"));
    element(w, "cUF", ufCode(uf));
    element(w, "cNF", code);
    element(w, "natOp", "VENDA");
    element(w, "mod", "65");
    element(w, "serie", QString::number(issue.series));
    element(w, "nNF", QString::number(number));
    element(w, "dhEmi", emission);
    element(w, "tpNF", "1");
    element(w, "idDest", "1");
    element(w, "tpImp", "4");
    element(w, "tpEmis", "1");
    // The check digit is the key's last character.
    element(w, "cDV", issue.accessKey.right(1));
    element(w, "tpAmb", "2");
    element(w, "finNFe", "1");
    element(w, "indFinal", "1");
    element(w, "indPres", "1");
    element(w, "procEmi", "0");
    element(w, "verProc", "1.0");
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("emit"));
    element(w, "CNPJ", cnpj);
    element(w, "xNome", F::string(company, "name"));
    element(w, "xFant", F::string(company, "name"));
    w.writeStartElement(QStringLiteral("enderEmit"));
    element(w, "xLgr", F::string(company, "address"));
    element(w, "nro", F::string(company, "address_number"));
    element(w, "xMun", F::string(company, "city"));
    element(w, "UF", uf);
    w.writeEndElement();
    element(w, "IE", F::string(company, "state_tax_id"));
    element(w, "CRT", "1");
    w.writeEndElement();

    const BackOfficeJson customer = sale.value("customer", BackOfficeJson());
    // A recipient block is written only when the sale has a customer object. A tax id of exactly
    // 14 digits is written as CNPJ and any other length as CPF, including an empty one.
    if (customer.is_object()) {
        const QString taxId = digits(F::string(customer, "federal_tax_id"));
        w.writeStartElement(QStringLiteral("dest"));
        element(w, taxId.size() == 14 ? "CNPJ" : "CPF", taxId);
        element(w, "xNome", F::string(customer, "short_name"));
        element(w, "indIEDest", "9");
        w.writeEndElement();
    }

    std::int64_t products = 0;
    std::int64_t discounts = 0;
    int line = 0;
    for (const BackOfficeJson &item : sale.value("sale_items", BackOfficeJson::array())) {
        // Service lines and lines of any other type are left out of the document and of its
        // totals.
        if (item.value("item_type", "") != "Product")
            continue;
        // Each line as the app and the SAT device compute it: integers on the decimal values.
        const std::int64_t thousandths =
            LineCents::thousandths(F::number(item.value("qty", BackOfficeJson())).value_or(0)).value_or(0);
        const std::int64_t price = cents(F::number(item.value("price", BackOfficeJson())).value_or(0));
        const std::int64_t discount = cents(F::number(item.value("discount", BackOfficeJson())).value_or(0));
        // The line value comes from integer thousandths of the quantity times integer cents of the
        // price, so a quantity of 1.000 at 12.34 gives 1234 cents. A product that fails counts as
        // zero.
        const std::int64_t value = LineCents::product(thousandths, price).value_or(0);
        products += value;
        discounts += discount;
        // Thousandths times ten are ten-thousandths, printed with four decimals.
        const QString quantity = QString::fromStdString(LineCents::text(thousandths * 10, 4));
        w.writeStartElement(QStringLiteral("det"));
        w.writeAttribute(QStringLiteral("nItem"), QString::number(++line));
        w.writeStartElement(QStringLiteral("prod"));
        element(w, "cProd", F::qtext(item.value("item_id", BackOfficeJson())));
        element(w, "cEAN", "SEM GTIN");
        element(w, "xProd", F::string(item, "item_name"));
        element(w, "NCM", F::string(item, "ncm"));
        element(w, "CFOP", F::string(item, "cfop"));
        element(w, "uCom", F::string(item, "measurement_id"));
        element(w, "qCom", quantity);
        element(w, "vUnCom", money(price));
        element(w, "vProd", money(value));
        element(w, "cEANTrib", "SEM GTIN");
        element(w, "uTrib", F::string(item, "measurement_id"));
        element(w, "qTrib", quantity);
        element(w, "vUnTrib", money(price));
        // A discount tag appears only on a line with a positive discount. Every line's discount
        // still adds to the total.
        if (discount > 0)
            element(w, "vDesc", money(discount));
        element(w, "indTot", "1");
        w.writeEndElement();
        w.writeEndElement();
    }
    // The amount due is the sum of the line values minus the line discounts. The sale's own total
    // is used only for the payment allocation.
    const std::int64_t due = products - discounts;

    w.writeStartElement(QStringLiteral("total"));
    w.writeStartElement(QStringLiteral("ICMSTot"));
    element(w, "vBC", money(0));
    element(w, "vICMS", money(0));
    element(w, "vProd", money(products));
    element(w, "vDesc", money(discounts));
    element(w, "vOutro", money(0));
    element(w, "vNF", money(due));
    w.writeEndElement();
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("transp"));
    element(w, "modFrete", "9");
    w.writeEndElement();

    // The same rule as the CF-e: the payments cover the document's own total
    // plus the sale's real cash change, which is the change listed.
    const BackOfficeJson payments = sale.value("sale_payments", BackOfficeJson::array());
    // The tenders follow the order of the sale's payments, so index i below also picks payments[i]
    // for its method code. Tenders whose sefaz id is "01" are marked, for the allocation's
    // handling of change.
    std::vector<PaymentCover::Tender> tenders;
    for (const BackOfficeJson &payment : payments) {
        tenders.push_back({cents(F::number(payment.value("amount", BackOfficeJson())).value_or(0)),
                           F::string(payment, "payment_method_sefaz_id") == u"01"});
    }
    const PaymentCover::Cover cover =
        PaymentCover::allocate(tenders, cents(F::number(sale.value("total", BackOfficeJson())).value_or(0)), due);
    w.writeStartElement(QStringLiteral("pag"));
    for (std::size_t i = 0; i < tenders.size(); ++i) {
        // Payments that the allocation leaves at zero or below are not listed.
        if (cover.listed[i] <= 0)
            continue;
        w.writeStartElement(QStringLiteral("detPag"));
        element(w, "tPag", F::string(payments[i], "payment_method_sefaz_id"));
        element(w, "vPag", money(cover.listed[i]));
        w.writeEndElement();
    }
    element(w, "vTroco", money(cover.change));
    w.writeEndElement();

    w.writeEndElement(); // infNFe
    w.writeStartElement(QStringLiteral("infNFeSupl"));
    element(w, "qrCode", QStringLiteral("https://nfce.example.com/qrcode?p=%1|2|2|1|DEMO").arg(issue.accessKey));
    element(w, "urlChave", "https://nfce.example.com/consulta");
    w.writeEndElement();
    w.writeEndElement(); // NFe

    w.writeStartElement(QStringLiteral("protNFe"));
    w.writeAttribute(QStringLiteral("versao"), QStringLiteral("4.00"));
    w.writeStartElement(QStringLiteral("infProt"));
    element(w, "tpAmb", "2");
    element(w, "chNFe", issue.accessKey);
    element(w, "dhRecbto", emission);
    // The protocol number is "1" followed by the note number zero-padded to 14 digits, so number
    // 42 gives a fifteen-character string ending in 42.
    element(w, "nProt", QStringLiteral("1%1").arg(number, 14, 10, QChar(u'0')));
    element(w, "cStat", "100");
    element(w, "xMotivo", "Autorizado o uso da NF-e");
    w.writeEndElement();
    w.writeEndElement();

    w.writeEndElement(); // nfeProc
    w.writeEndDocument();
    return issue;
}
