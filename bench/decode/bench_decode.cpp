// Decoding speed and memory of large server answers: 10,000 sales, 5,000 catalogue items
// and one object of 100,000 keys.
// Builds the answer texts, parses them and decodes them into records, printing the time of
// each step and the peak resident memory.

#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/models/itens.h"
#include "app/models/sale.h"
#include "platform/json_parse.h"

namespace {

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double cpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs one step and prints its wall-clock and CPU time and the peak memory after it.
template <typename Step>
auto timed(const char *name, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuMilliseconds();
    auto result = step();
    const double cpu = cpuMilliseconds() - cpuStart;
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("%-28s %9.2f ms  cpu %9.2f ms   peak %7.1f MB\n", name, elapsed.count(), cpu,
                peakKilobytes() / 1024.0);
    return result;
}

std::string money(int cents)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
    return text;
}

std::string salesAnswer(int count)
{
    std::string text = "[";
    text.reserve(std::size_t(count) * 1800);
    for (int i = 0; i < count; ++i) {
        const int id = 100000 + i;
        const std::string stamp = "2024-03-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1)
                                  + "T1" + std::to_string(i % 10) + ":07:09.123Z";
        if (i)
            text += ',';
        text += R"({"id":)" + std::to_string(id) + R"(,"created_by_id":7,"created_at":")" + stamp
                + R"(","emission_at":")" + stamp + R"(","status":"DONE","total":")" + money(9000 + i % 500)
                + R"(","subtotal":")" + money(10000 + i % 500) + R"(","discount":"10.00",)"
                + R"("customer":{"id":)" + std::to_string(i % 700)
                + R"(,"short_name":"Cliente )" + std::to_string(i % 700)
                + R"(","federal_tax_id":"123.456.789-09"},"cashier":{"id":)" + std::to_string(880 + i % 5)
                + R"(},"canceled_by":null,"salesman":{"id":7,"name":"Vendedor"},)"
                + R"("professional_name":"Ana","charged_name":"Caixa 1","access_key":"CFe3524031234567800019059000123456000001123456)"
                + std::to_string(i % 10) + R"(","authorization_xml":null,"sale_items":[)";
        for (int line = 0; line < 3; ++line) {
            if (line)
                text += ',';
            text += R"({"id":)" + std::to_string(id * 4 + line) + R"(,"qty":"1.000","item_type":")"
                    + (line == 2 ? "Service" : "Product") + R"(","item_name":"Item )" + std::to_string(line)
                    + R"(","item_id":)" + std::to_string(1000 + line) + R"(,"price":"33.33","subtotal":"33.33",)"
                    + R"("discount":"3.33","used_points":0,"discount_reason":null,"measurement_id":"UN","parent_id":null})";
        }
        text += R"(],"sale_payments":[{"id":)" + std::to_string(id * 2)
                + R"(,"parcels":1,"amount":"60.00","payment_method_id":4,"payment_method_name":"Crédito","nsu":"000123","payment_method_sefaz_id":"03"})";
        if (i % 2)
            text += R"(,{"id":)" + std::to_string(id * 2 + 1)
                    + R"(,"parcels":null,"amount":"30.00","payment_method_id":1,"payment_method_name":"Dinheiro","nsu":null,"payment_method_sefaz_id":"01"})";
        text += "]}";
    }
    text += ']';
    return text;
}

std::string itemsAnswer(int count)
{
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ',';
        const bool combo = i % 50 == 0;
        text += R"({"id":)" + std::to_string(2000 + i) + R"(,"available":")" + std::to_string(i % 90)
                + R"(.000","name":"Produto )" + std::to_string(i) + R"(","amount":")" + money(990 + i)
                + R"(","price":null,"origin_id":0,"photos":"https://cdn.example/p/)" + std::to_string(i)
                + R"(.jpg","ncm_id":"33051000","cfop":"5102","unit_id":"UN","csosn_id":"102","pis_id":"49",)"
                + R"("cofins_id":"49","capture_weight_on_scale":false,"type":")" + (combo ? "Combo" : "Product") + "\"";
        if (combo)
            text += R"(,"items":[{"id":1,"name":"A","qty":1},{"id":2,"name":"B","qty":2}])";
        text += '}';
    }
    text += ']';
    return text;
}

std::string manyKeysAnswer(int count)
{
    std::string text = R"({"content":{)";
    for (int i = 0; i < count; ++i) {
        if (i)
            text += ',';
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}}";
}

} // namespace

int main()
{
    std::printf("%-28s %12s %16s   %s\n", "step", "wall", "cpu", "memory");
    std::printf("%-28s %31s   peak %7.1f MB\n", "start", "", peakKilobytes() / 1024.0);

    const std::string salesText = timed("build 10000 sales text", [] { return salesAnswer(10000); });
    std::printf("  (answer text %.1f MB)\n", salesText.size() / (1024.0 * 1024.0));
    const Json salesJson = timed("parse sales (nlohmann)", [&] { return Json::parse(salesText); });
    timed("parse sales (answer reader)", [&] { return JsonParse::parse(salesText).size(); });
    const QList<Sale> sales = timed("decode salesFromJsonArray", [&] { return salesFromJsonArray(salesJson); });
    timed("decode sales, second run", [&] { return salesFromJsonArray(salesJson).size(); });

    const std::string itemsText = timed("build 5000 items text", [] { return itemsAnswer(5000); });
    const Json itemsJson = timed("parse items (nlohmann)", [&] { return Json::parse(itemsText); });
    const QList<Item> items = timed("decode itensFromJsonArray", [&] { return itensFromJsonArray(itemsJson); });

    const std::string keysText = manyKeysAnswer(100000);
    std::printf("  (100000-key answer %.1f MB)\n", keysText.size() / (1024.0 * 1024.0));
    const std::size_t keys = timed("parse 100000 keys (reader)", [&] { return JsonParse::parse(keysText)["content"].size(); });

    std::printf("decoded %lld sales, %lld items\n", static_cast<long long>(sales.size()),
                static_cast<long long>(items.size()));
    return sales.size() == 10000 && items.size() == 5000 && keys == 100000 ? 0 : 1;
}
