// Time to write the CF-e sale data of a 500-line sale from a product list
// already fetched (no network). Prints the best and the mean of 50 runs.
#include <QCoreApplication>
#include <nlohmann/json.hpp>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

#include "services/nfc_service.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Json products = Json::array();
    Json lines = Json::array();
    for (int i = 1; i <= 500; ++i) {
        products.push_back({{"id", i}, {"origin_id", 0}, {"ncm_id", "33051000"}, {"cfop", "5102"}, {"unit_id", "UN"},
                            {"csosn_id", "102"}, {"pis_id", "07"}, {"cofins_id", "07"}});
        lines.push_back({{"item_id", i}, {"item_type", "Product"}, {"item_name", "Produto de teste & cia " + std::to_string(i)},
                         {"qty", "1.250"}, {"price", "12.35"}, {"discount", "0.10"}});
    }
    const QList<Product> productList = productsFromJsonArray(products);
    // 500 x (1.250 x 12.35 = 15.44 - 0.10)
    const Sale sale = Sale::fromJson({{"id", 1}, {"cashier", {{"id", 1}}}, {"total", "7670.00"}, {"sale_items", lines},
                                      {"sale_payments", Json::array({{{"amount", "7670.00"}, {"payment_method_sefaz_id", "1"}}})}});
    const Company company;
    double best = 1e9;
    double total = 0;
    qsizetype size = 0;
    const int runs = 50;
    for (int run = 0; run < runs; ++run) {
        Sale copy = sale;
        QElapsedTimer timer;
        timer.start();
        size = NfcService::buildSaleXml(copy, productList, company).size();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("CF-e sale data, 500 lines (%lld characters): best %.3f ms, mean %.3f ms\n", static_cast<long long>(size), best,
                total / runs);
    return 0;
}
