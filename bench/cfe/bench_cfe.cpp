// Time to write the CF-e sale data of a 500-line sale from a product list
// already fetched (no network), as a ratio to a reference measured in the same
// run: a direct writer of the same characters into one std::string, with none
// of the document's checks. The two are timed in turn, run by run, and each
// figure is the median of its runs. Usage: bench_cfe [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "services/nfc_service.h"

namespace {

// Only &, < and > are replaced, so "Produto de teste & cia 1" is written as "Produto de teste
// &amp; cia 1", and every other character, quotes included, is copied as it is.
void appendEscaped(std::string &out, const std::string &text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
}

// Writes the element as a single string, so leaf(out, "uCom", "UN") appends "<uCom>UN</uCom>".
void leaf(std::string &out, const char *name, const std::string &text)
{
    out += '<';
    out += name;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += name;
    out += '>';
}

// A line keeps only its name, because every other value of a line is the same fixed text for all
// 500 lines.
struct ReferenceLine
{
    std::string name;
};

// The document of the sale below, written straight from its known values.
std::string referenceDocument(const std::vector<ReferenceLine> &lines)
{
    std::string out;
    // This is room for 480 characters per line plus 800 for the rest, which is 240,800 for 500
    // lines. A longer document only makes the string grow again while it is being timed.
    out.reserve(lines.size() * 480 + 800);
    out += "<CFe><infCFe versaoDadosEnt=\"0.07\"><ide>";
    leaf(out, "CNPJ", "16716114000172");
    leaf(out, "signAC", "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");
    leaf(out, "numeroCaixa", "001");
    out += "</ide><emit>";
    leaf(out, "CNPJ", "14200166000166");
    leaf(out, "IE", "111111111111");
    leaf(out, "cRegTribISSQN", "1");
    leaf(out, "indRatISSQN", "N");
    out += "</emit><dest><CPF></CPF></dest>";
    // Lines are numbered from 1, and the same number serves as nItem and cProd, matching the
    // product ids 1 to 500 that main gives.
    int number = 0;
    for (const ReferenceLine &line : lines) {
        ++number;
        out += "<det nItem=\"";
        out += std::to_string(number);
        out += "\"><prod>";
        leaf(out, "cProd", std::to_string(number));
        leaf(out, "xProd", line.name);
        leaf(out, "NCM", "33051000");
        leaf(out, "CFOP", "5102");
        leaf(out, "uCom", "UN");
        // These fixed values are the ones main gives every sale line, written in the document's
        // forms: the quantity "1.250" becomes "1.2500".
        leaf(out, "qCom", "1.2500");
        leaf(out, "vUnCom", "12.35");
        leaf(out, "indRegra", "A");
        leaf(out, "vDesc", "0.10");
        leaf(out, "vOutro", "0.00");
        out += "</prod><imposto>";
        leaf(out, "vItem12741", "0.00");
        out += "<ICMS><ICMSSN102>";
        leaf(out, "Orig", "0");
        leaf(out, "CSOSN", "102");
        out += "</ICMSSN102></ICMS><PIS><PISNT>";
        leaf(out, "CST", "07");
        out += "</PISNT></PIS><COFINS><COFINSNT>";
        leaf(out, "CST", "07");
        out += "</COFINSNT></COFINS></imposto></det>";
    }
    out += "<total>";
    leaf(out, "vCFeLei12741", "0.00");
    out += "</total><pgto><MP>";
    leaf(out, "cMP", "01");
    // This is the sale total that main sets, and the one payment covers all of it.
    leaf(out, "vMP", "7670.00");
    out += "</MP></pgto></infCFe></CFe>";
    return out;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For 201 runs the index is 100, the middle value. For an even count it is the upper of the
    // two middle values.
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A missing argument gives 201 runs. A zero, negative or unreadable argument gives 1 run.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 201;
    Json products = Json::array();
    Json lines = Json::array();
    std::vector<ReferenceLine> referenceLines;
    // Each name holds an "&", so both writers must escape it on every line.
    for (int i = 1; i <= 500; ++i) {
        const std::string name = "Produto de teste & cia " + std::to_string(i);
        products.push_back({{"id", i}, {"origin_id", 0}, {"ncm_id", "33051000"}, {"cfop", "5102"}, {"unit_id", "UN"},
                            {"csosn_id", "102"}, {"pis_id", "07"}, {"cofins_id", "07"}});
        lines.push_back({{"item_id", i}, {"item_type", "Product"}, {"item_name", name}, {"qty", "1.250"},
                         {"price", "12.35"}, {"discount", "0.10"}, {"subtotal", "15.34"}});
        referenceLines.push_back({name});
    }
    // The product list is decoded once, before timing, so only the writing is measured.
    const QList<Product> productList = productsFromJsonArray(products);
    // 500 x (1.250 x 12.35 = 15.44 - 0.10)
    const Sale sale = Sale::fromJson({{"id", 1}, {"cashier", {{"id", 1}}}, {"total", "7670.00"}, {"sale_items", lines},
                                      {"sale_payments", Json::array({{{"amount", "7670.00"}, {"payment_method_sefaz_id", "1"}}})}});
    const Company company;

    std::vector<double> writerMs, referenceMs;
    QString document;
    std::string reference;
    for (int run = 0; run < runs; ++run) {
        // Each run writes from a fresh copy of the sale, so nothing the writer does to its
        // argument reaches the next run.
        Sale copy = sale;
        QElapsedTimer timer;
        timer.start();
        // The writer and the reference are timed back to back in the same run, so both see the
        // same state of the machine.
        document = NfcService::buildSaleXml(copy, productList, company);
        writerMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        reference = referenceDocument(referenceLines);
        referenceMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Only the last document of each writer is compared. A difference makes the exit code 1, but
    // the figures are still printed.
    const bool same = document == QString::fromStdString(reference);
    const double writer = median(writerMs);
    const double direct = median(referenceMs);
    std::printf("CF-e sale data, 500 lines (%lld characters), %d runs: median %.3f ms; direct writer %.3f ms "
                "(%s characters); ratio %.2fx\n",
                static_cast<long long>(document.size()), runs, writer, direct, same ? "the same" : "OTHER", writer / direct);
    return same ? 0 : 1;
}
