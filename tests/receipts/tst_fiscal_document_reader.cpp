/*
 * Checks that FiscalDocumentReader::read turns CF-e SAT, NFC-e and NF-e XML into a FiscalDocument
 * with the expected fields, totals and QR code content. It also checks that input which is not an
 * authorised fiscal document throws a FiscalDocumentError whose message names the problem. Most
 * cases start from the fixtures cfe_sale.xml and nfce_proc.xml and alter them through
 * receiptFixture's edit list, which is given as pairs of text to find and its replacement, so each
 * case isolates one rule. Further cases pin that amounts read the same under a comma-decimal C
 * locale, that a CF-e time inside a daylight-saving gap resolves as the test's time zone does, and
 * that malformed XML throws.
 */
#include "platform/fiscal_document_error.h"
#include "platform/fiscal_document_format.h"
#include "platform/fiscal_document_reader.h"
#include "receipt_fixtures.h"
#include "support/test_registry.h"

#include <QtTest>

#include <clocale>
#include <stdexcept>
#include <string>

using Doc = FiscalDocument;

class TestFiscalDocumentReader : public QObject
{
    Q_OBJECT

private slots:
    void readsCfe()
    {
        // The CF-e fixture fills every group, so the checks below pin where each XML field lands;
        // amounts and quantities are kept as their source text, not as numbers.
        const Doc doc = FiscalDocumentReader::read(receiptFixture("cfe_sale.xml"));
        QCOMPARE(doc.kind, Doc::Kind::CfeSat);
        QVERIFY(doc.isCfe());
        QCOMPARE(doc.model, "59");
        QCOMPARE(doc.number, "000123");
        QCOMPARE(doc.series, "001");
        QCOMPARE(doc.satSerial, "900004019");
        QCOMPARE(doc.emittedAt, QDateTime(QDate(2026, 12, 14), QTime(15, 30, 45)));
        QCOMPARE(doc.accessKey, cfeKey);

        // displayName() gives the trade name when there is one, which differs from the legal name
        // in issuer.name; the "trade name absent" variant checks the fallback to the legal name.
        QCOMPARE(doc.issuer.displayName(), "Beleza Pura");
        QCOMPARE(doc.issuer.name, QString::fromUtf8("Salão Beleza Pura Ltda"));
        QCOMPARE(doc.issuer.cnpj, "11222333000181");
        QCOMPARE(doc.issuer.address.street, QString::fromUtf8("Rua das Acácias"));
        QCOMPARE(doc.issuer.address.number, "120");
        QCOMPARE(doc.issuer.address.city, QString::fromUtf8("São Paulo"));
        QCOMPARE(doc.recipient.cpf, "12345678909");
        QCOMPARE(doc.recipient.name, QString::fromUtf8("MARIA JOSÉ"));

        QCOMPARE(doc.items.size(), 2);
        QCOMPARE(doc.items[0].number, "1");
        QCOMPARE(doc.items[0].name, "Shampoo Hidratante Profissional 500ml");
        QCOMPARE(doc.items[0].quantity, "2.0000");
        QCOMPARE(doc.items[0].unitPrice, "35.90");
        QCOMPARE(doc.items[0].discount, "1.80");
        // The item value is net of its discount: 2 × 35.90 = 71.80, less 1.80, gives 70.00.
        QCOMPARE(doc.items[0].value, "70.00");
        // Fields stay text as read, so the second item, which has no discount, compares to an
        // empty string rather than to a zero amount.
        QCOMPARE(doc.items[1].discount, "");
        QCOMPARE(doc.items[1].value, "18.00");

        // Products add the gross item values, 71.80 + 18.00 = 89.80, and paid is that total less
        // the 1.80 discount, 88.00.
        QCOMPARE(doc.totals.products, "89.80");
        QCOMPARE(doc.totals.discount, "1.80");
        QCOMPARE(doc.totals.surcharge, "0.00");
        QCOMPARE(doc.totals.paid, "88.00");
        // hasPayments is kept apart from the payments list, so a missing payment group ("none")
        // can be told from a group with no usable payment ("empty").
        QVERIFY(doc.hasPayments);
        QCOMPARE(doc.payments.size(), 2);
        QCOMPARE(doc.payments[1].code, "17");
        QCOMPARE(doc.payments[1].amount, "40.00");
        // The two payments, 50.00 and 40.00, exceed the 88.00 paid by the 2.00 change.
        QCOMPARE(doc.change, "2.00");
        QCOMPARE(doc.additionalInfo, QString::fromUtf8("Obrigado pela preferência"));
    }

    void cfeQrCodeHasTheStandardContent()
    {
        const QString xml = receiptFixture("cfe_sale.xml");
        // The signature is cut straight out of the fixture text, so the expected QR content need
        // not repeat it; the "QR signature too short" case shows that a 49-character one is
        // rejected.
        const QString signature = xml.section("<assinaturaQRCODE>", 1).section("</assinaturaQRCODE>", 0, 0);
        QCOMPARE(signature.size(), 344);
        const Doc doc = FiscalDocumentReader::read(xml);
        // CF-e QR content joins the access key, the emission date and time as yyyyMMddhhmmss, the
        // paid total and the recipient's document with '|', and ends with the signature.
        QCOMPARE(doc.qrCode, cfeKey + "|20261214153045|88.00|12345678909|" + signature);

        // A company recipient puts its CNPJ in the slot a person's CPF would take.
        const Doc company = FiscalDocumentReader::read(receiptFixture(
            "cfe_sale.xml", {"<CPF>12345678909</CPF>", "<CNPJ>44555666000122</CNPJ>"}));
        QCOMPARE(company.qrCode, cfeKey + "|20261214153045|88.00|44555666000122|" + signature);

        // With an empty dest group the document slot stays empty, so two separators meet.
        const Doc anonymous = FiscalDocumentReader::read(
            receiptFixture("cfe_sale.xml", {"<dest><CPF>12345678909</CPF><xNome>MARIA JOSÉ</xNome></dest>", "<dest/>"}));
        QCOMPARE(anonymous.recipient.cpf, "");
        QCOMPARE(anonymous.qrCode, cfeKey + "|20261214153045|88.00||" + signature);
    }

    void readsNfce()
    {
        const Doc doc = FiscalDocumentReader::read(receiptFixture("nfce_proc.xml"));
        QCOMPARE(doc.kind, Doc::Kind::Nfce);
        QCOMPARE(doc.number, "4521");
        QCOMPARE(doc.series, "1");
        // The NFC-e emission time is expected as a UTC QDateTime, whereas the CF-e one above is
        // compared as a plain local time.
        QCOMPARE(doc.emittedAt, QDateTime(QDate(2026, 12, 14), QTime(18, 30, 45), Qt::UTC));
        QCOMPARE(doc.accessKey, nfceKey);
        // This issuer has no trade name, so the display name is the legal name.
        QCOMPARE(doc.issuer.displayName(), QString::fromUtf8("Estética Bem Estar Ltda"));
        QCOMPARE(doc.issuer.address.state, "MG");
        // With no dest group, both recipient documents read as empty strings.
        QCOMPARE(doc.recipient.cpf, "");
        QCOMPARE(doc.recipient.cnpj, "");

        QCOMPARE(doc.items.size(), 2);
        QCOMPARE(doc.items[0].name, QString::fromUtf8("Óleo de Argan"));
        // unitPrice keeps all ten decimals of the source text.
        QCOMPARE(doc.items[0].unitPrice, "10.0000000000");
        // What the item costs: 30.00 - 2.50 + 1.00, not its unit price.
        QCOMPARE(doc.items[0].value, "28.50");
        QCOMPARE(doc.items[1].quantity, "0.3500");
        QCOMPARE(doc.items[1].value, "14.00");

        // 44.00 of products, less 2.50 of discount, plus 1.00 of surcharge, gives the 42.50 paid.
        QCOMPARE(doc.totals.products, "44.00");
        QCOMPARE(doc.totals.discount, "2.50");
        QCOMPARE(doc.totals.surcharge, "1.00");
        QCOMPARE(doc.totals.paid, "42.50");
        QCOMPARE(doc.totals.taxes, "5.12");
        QCOMPARE(doc.payments.size(), 2);
        // Payment codes are text, so the leading zero of "03" is kept.
        QCOMPARE(doc.payments[0].code, "03");
        QCOMPARE(doc.payments[1].code, "20");
        // The payments of 30.00 and 17.50 make 47.50, which is 5.00 over the 42.50 paid.
        QCOMPARE(doc.change, "5.00");
        QCOMPARE(doc.additionalInfo, "Volte sempre");

        // Unlike the CF-e content, the NFC-e QR content is a consultation URL whose parameter
        // starts with the access key.
        QCOMPARE(doc.qrCode, "https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?p=" + nfceKey
                                 + "|2|2|1|3F2A9C");
        QCOMPARE(doc.consultationUrl, "https://portalsped.fazenda.mg.gov.br/portalnfce");
        // The protocol fields come from the nfeProc wrapper; the "NFe root" variant shows that
        // they are empty without it.
        QCOMPARE(doc.protocol.number, "131260000123456");
        QCOMPARE(doc.protocol.status, "100");
        QCOMPARE(doc.protocol.reason, "Autorizado o uso da NF-e");
        QCOMPARE(doc.protocol.receivedAt, "2026-12-14T15:30:47-03:00");
    }

    void variants_data()
    {
        // Each row names a fixture, its find/replace edit pairs, the summary that variants()
        // builds, and the text that summary must equal.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        // nfeOnly is the inside of the NFe element, starting after "<NFe " so that its attributes
        // are kept.
        const QString nfeOnly = receiptFixture("nfce_proc.xml").section("<NFe ", 1).section("</NFe>", 0, 0);
        // The edit swaps everything after the first line for the bare NFe element, which drops the
        // nfeProc wrapper and its protocol; that is why the expected text starts with an empty
        // protocol number.
        QTest::newRow("NFe root: read without protocol")
            << "nfce_proc.xml"
            << QStringList{receiptFixture("nfce_proc.xml").section("\n", 1), "<NFe " + nfeOnly + "</NFe>\n"}
            << "protocol+total" << "|42.50|28.50";
        // Only the model number changes, and model 55 must read as Kind::Nfe instead of Nfce.
        QTest::newRow("model 55 is an NF-e") << "nfce_proc.xml" << QStringList{"<mod>65</mod>", "<mod>55</mod>"}
                                             << "kind" << "nfe";
        // The second item's body is emptied first and the emptied element removed next, leaving a
        // single det, which must still come out as a list of one item.
        QTest::newRow("one det is a list of one")
            << "cfe_sale.xml"
            << QStringList{receiptFixture("cfe_sale.xml").section("<det nItem=\"2\">", 1).section("</det>", 0, 0),
                           "", "<det nItem=\"2\"></det>", ""}
            << "items" << "1";
        // Removing the second MP leaves one payment, whose code becomes the summary.
        QTest::newRow("one payment") << "cfe_sale.xml" << QStringList{"<MP><cMP>17</cMP><vMP>40.00</vMP></MP>", ""}
                                     << "payments" << "01";
        // The pag group's body is emptied and then the group removed, so hasPayments is false and
        // the summary is "none".
        QTest::newRow("no payment group") << "nfce_proc.xml"
                                          << QStringList{receiptFixture("nfce_proc.xml").section("<pag>", 1).section("</pag>", 0, 0), "", "<pag></pag>", ""}
                                          << "payments" << "none";
        // A subtotal discount in DescAcrEntr replaces the 1.80 of item discounts as the document's
        // discount.
        QTest::newRow("subtotal discount wins")
            << "cfe_sale.xml" << QStringList{"<vCFe>", "<DescAcrEntr><vDescSubtot>3.00</vDescSubtot></DescAcrEntr><vCFe>"}
            << "discount" << "3.00";
        // A DescAcrEntr group holding only a surcharge still sets the discount, to 0.00, instead
        // of leaving the item discount of 1.80.
        QTest::newRow("subtotal surcharge only: no discount")
            << "cfe_sale.xml" << QStringList{"<vCFe>", "<DescAcrEntr><vAcresSubtot>3.00</vAcresSubtot></DescAcrEntr><vCFe>"}
            << "discount" << "0.00";
        // Without vDesc in the CF-e total, the discount reads as 0.00.
        QTest::newRow("no CF-e discount") << "cfe_sale.xml" << QStringList{"<vDesc>1.80</vDesc><vPIS>", "<vPIS>"}
                                          << "discount" << "0.00";
        QTest::newRow("no vCFe") << "cfe_sale.xml" << QStringList{"<vCFe>88.00</vCFe>", ""} << "paid" << "0.00";
        QTest::newRow("no vNF") << "nfce_proc.xml" << QStringList{"<vNF>42.50</vNF>", ""} << "paid" << "0.00";
        QTest::newRow("no NFC-e discount") << "nfce_proc.xml" << QStringList{"<vDesc>2.50</vDesc><vII>", "<vII>"}
                                           << "discount" << "0.00";
        // A recipient with only a CNPJ gives an empty CPF, so the summary starts with the
        // separator.
        QTest::newRow("NFC-e recipient CNPJ")
            << "nfce_proc.xml" << QStringList{"</emit>", "</emit><dest><CNPJ>55666777000133</CNPJ><xNome>Cliente</xNome></dest>"}
            << "recipient" << "/55666777000133";
        // Without the item's vDesc and vOutro, its value is its vProd, 30.00.
        QTest::newRow("NFC-e item without discount or surcharge")
            << "nfce_proc.xml" << QStringList{"<vDesc>2.50</vDesc><vOutro>1.00</vOutro><indTot>", "<indTot>"}
            << "protocol+total" << "131260000123456|42.50|30.00";
        // Both MPs become one empty MP: the group exists, so hasPayments is true, yet no payment
        // is listed.
        QTest::newRow("a lone empty MP is no payment")
            << "cfe_sale.xml" << QStringList{"<MP><cMP>01</cMP><vMP>50.00</vMP></MP><MP><cMP>17</cMP><vMP>40.00</vMP></MP>", "<MP/>"}
            << "payments" << "empty";
        // An empty MP beside a real one is kept, which makes two payments.
        QTest::newRow("an empty MP among others is a payment")
            << "cfe_sale.xml" << QStringList{"<MP><cMP>17</cMP><vMP>40.00</vMP></MP>", "<MP/>"} << "payments" << "many";
        QTest::newRow("a lone empty detPag is no payment")
            << "nfce_proc.xml" << QStringList{"<detPag><tPag>20</tPag><vPag>17.50</vPag></detPag>", "",
                                              "<detPag><tPag>03</tPag><vPag>30.00</vPag></detPag>", "<detPag/>"}
            << "payments" << "empty";
        // Renaming the real det elements to x hides them, and one empty det before total then
        // yields no items and no error, unlike an empty det among real items, which the rejection
        // table expects to fail.
        QTest::newRow("a lone empty det is no item")
            << "cfe_sale.xml" << QStringList{"<det nItem=", "<x nItem=", "</det>", "</x>", "<total>", "<det/><total>"}
            << "items" << "0";
        QTest::newRow("trade name absent: legal name")
            << "cfe_sale.xml" << QStringList{"<xFant>Beleza Pura</xFant>", ""} << "issuer" << QString::fromUtf8("Salão Beleza Pura Ltda");
    }

    void variants()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, edits);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const Doc doc = FiscalDocumentReader::read(receiptFixture(fixture, edits));
        QString actual;
        // Any kind other than Nfe or Nfce is summarised as "cfe".
        if (field == "kind")
            actual = doc.kind == Doc::Kind::Nfe ? "nfe" : doc.kind == Doc::Kind::Nfce ? "nfce" : "cfe";
        else if (field == "items")
            actual = QString::number(doc.items.size());
        else if (field == "payments")
            actual = doc.hasPayments ? (doc.payments.isEmpty() ? "empty" : doc.payments.size() == 1 ? doc.payments[0].code : "many") : "none";
        else if (field == "discount")
            actual = doc.totals.discount;
        else if (field == "paid")
            actual = doc.totals.paid;
        else if (field == "recipient")
            actual = doc.recipient.cpf + "/" + doc.recipient.cnpj;
        else if (field == "protocol+total")
            actual = doc.protocol.number + "|" + doc.totals.paid + "|" + doc.items[0].value;
        else if (field == "issuer")
            actual = doc.issuer.displayName();
        QCOMPARE(actual, expected);
    }

    void rejectsWhatIsNotAFiscalDocument_data()
    {
        QTest::addColumn<QString>("xml");
        // message is a substring that error.what() must contain, not the whole text.
        QTest::addColumn<QString>("message");
        // A root other than CFe is refused even with an infCFe inside, and the message names the
        // root.
        QTest::newRow("receipt without fiscal value")
            << "<Cupom><infCFe versaoDadosEnt=\"0.07\"><emit><CNPJ>1</CNPJ></emit></infCFe></Cupom>"
            << "elemento raiz Cupom";
        QTest::newRow("cancellation") << "<CFeCanc><infCFe chCanc=\"CFe1\"/></CFeCanc>" << "elemento raiz CFeCanc";
        QTest::newRow("CFe without infCFe") << "<CFe><x>1</x></CFe>" << "sem o grupo infCFe";
        QTest::newRow("empty CFe") << "<CFe/>" << "sem o grupo infCFe";
        QTest::newRow("nfeProc without NFe") << "<nfeProc><protNFe/></nfeProc>" << "sem o grupo NFe";
        QTest::newRow("NFe without infNFe") << "<NFe><infNFeSupl/></NFe>" << "sem o grupo infNFe";
        // The 344-character signature is swapped for 49 characters.
        QTest::newRow("QR signature too short")
            << receiptFixture("cfe_sale.xml", {receiptFixture("cfe_sale.xml").section("<assinaturaQRCODE>", 1).section("</assinaturaQRCODE>", 0, 0), QString(49, 'A')})
            << "assinaturaQRCODE";
        // Renaming the tag leaves the document with no signature at all.
        QTest::newRow("no QR signature")
            << receiptFixture("cfe_sale.xml", {"<assinaturaQRCODE>", "<x>", "</assinaturaQRCODE>", "</x>"})
            << "assinaturaQRCODE";
        // A comma decimal fails, and the message quotes the offending text.
        QTest::newRow("item value not a number")
            << receiptFixture("nfce_proc.xml", {"<vProd>30.00</vProd>", "<vProd>30,00</vProd>"}) << "30,00";
        // An empty det before real items is an error, while a lone empty det reads as no items.
        QTest::newRow("an empty det among items")
            << receiptFixture("cfe_sale.xml", {"<det nItem=\"1\">", "<det/><det nItem=\"1\">"}) << "sem o grupo prod";
        QTest::newRow("item without vProd")
            << receiptFixture("nfce_proc.xml", {"<vProd>30.00</vProd>", ""}) << "sem vProd";
    }

    void rejectsWhatIsNotAFiscalDocument()
    {
        QFETCH(QString, xml);
        QFETCH(QString, message);
        // Reaching QFAIL means read returned. Only FiscalDocumentError is caught, so any other
        // exception fails the row as unhandled.
        try {
            FiscalDocumentReader::read(xml);
            QFAIL("read a document that is not one");
        } catch (const FiscalDocumentError &error) {
            // QVERIFY2 prints the actual message when it lacks the expected part.
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
    }

    // Amounts and quantities read the same on a machine whose C library locale is
    // Brazilian, where the decimal separator is a comma.
    void readsAmountsWhateverTheLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::newRow("C") << QByteArray("C");
        // The pt_BR.UTF-8 locale must be installed, or the QVERIFY on setlocale below fails.
        QTest::newRow("pt_BR") << QByteArray("pt_BR.UTF-8");
    }

    void readsAmountsWhateverTheLocale()
    {
        QFETCH(QByteArray, locale);
        // setlocale's returned string may be overwritten by the next call, so it is copied into a
        // std::string before the switch.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        QVERIFY(std::setlocale(LC_ALL, locale.constData()));
        // The edits give one item with quantity 1.5 and an item value of 19.99 − 0.49 + 0.25 =
        // 19.75.
        const Doc doc = FiscalDocumentReader::read(receiptFixture(
            "nfce_proc.xml", {"<qCom>3.0000</qCom>", "<qCom>1.5000</qCom>", "<vProd>30.00</vProd>", "<vProd>19.99</vProd>",
                              "<vDesc>2.50</vDesc><vOutro>1.00</vOutro><indTot>",
                              "<vDesc>0.49</vDesc><vOutro>0.25</vOutro><indTot>"}));
        // QList::value returns a default item when the list is empty, so an empty list fails a
        // comparison instead of reading out of range.
        const QString value = doc.items.value(0).value;
        const QString money = FiscalDocumentFormat::money(value);
        const QString quantity = FiscalDocumentFormat::quantity(doc.items.value(0).quantity);
        const QString paid = FiscalDocumentFormat::money(doc.totals.paid);
        // The locale is restored before any QCOMPARE, because a failing compare returns from the
        // function and would leave the changed locale for later tests.
        std::setlocale(LC_ALL, previous.c_str());
        QCOMPARE(value, "19.75");
        QCOMPARE(money, "R$ 19,75");
        QCOMPARE(quantity, "1.5");
        // The vNF of 42.50 is untouched by the edits, so paid still prints R$ 42,50 with a comma
        // whatever the C locale.
        QCOMPARE(paid, "R$ 42,50");
    }

    // São Paulo's clocks jumped from 00:00 to 01:00 on 4 November 2018.
    void cfeEmittedInDaylightSavingGap()
    {
        const Doc doc = FiscalDocumentReader::read(receiptFixture(
            "cfe_sale.xml", {"<dEmi>20261214</dEmi><hEmi>153045</hEmi>", "<dEmi>20181104</dEmi><hEmi>003000</hEmi>"}));
        // The expected reading depends on the process time zone taken from TZ, so any other zone
        // skips the test.
        const QString zone = qEnvironmentVariable("TZ");
        if (zone != QLatin1String("America/Sao_Paulo") && zone != QLatin1String("UTC"))
            QSKIP("runs under TZ=America/Sao_Paulo or TZ=UTC");
        // Under UTC, 00:30 exists and is kept; under the São Paulo zone, the expected reading of
        // that clock time is 01:00.
        const QTime expected = zone == QLatin1String("UTC") ? QTime(0, 30) : QTime(1, 0);
        QCOMPARE(doc.emittedAt, QDateTime(QDate(2018, 11, 4), expected, Qt::LocalTime));
    }

    void malformedXmlThrows()
    {
        // Both an unclosed element and text that is not XML must throw a std::runtime_error or a
        // type derived from it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FiscalDocumentReader::read("<CFe><infCFe>"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FiscalDocumentReader::read("not xml"));
    }
};

PDV_TEST_GUILESS_MAIN(TestFiscalDocumentReader)
#include "tst_fiscal_document_reader.moc"
