// Decoding speed and memory of large server answers: 10,000 sales, 5,000 catalogue items
// and one object of 100,000 keys.
// Builds the answer texts, parses them and decodes them into records, printing the time of
// each step and the peak resident memory. The sales are decoded as the client decodes them
// (element by element, no whole tree) and, for comparison, through a whole tree; each is
// timed with the freeing of what it built, as the median of its runs, and set against
// Python's json.loads of the same text in the same run when python3 is there, and a
// plain simdjson On-Demand walk of it (every value visited, nothing kept).
// Usage: bench_decode [runs] [streamed]   ("streamed": the client's decoding alone, for a profiler)

#include <malloc.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>
// simdjson's library is built with its threads on, and its header must agree
// (the library is linked without its definitions, which would set the
// precompiled headers apart).
#ifndef SIMDJSON_THREADS_ENABLED
#define SIMDJSON_THREADS_ENABLED 1
#endif
#include <simdjson.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/models/itens.h"
#include "app/models/sale.h"
#include "platform/json_list_stream.h"
#include "platform/json_parse.h"
#include "platform/local_date_time.h"
#include "services/api_list_reading.h"

namespace {

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), 0 when not there.
long statusKilobytes(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Starts the peak resident size afresh at the present size (Linux), with the
// memory freed so far given back first.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// How far above the present resident size a step's peak goes.
template <typename Step>
double peakMegabytesAbove(Step step)
{
    resetPeak();
    const long before = statusKilobytes("VmRSS");
    step();
    return (statusKilobytes("VmHWM") - before) / 1024.0;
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

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run of a decoding: the time to records and the time to free them (and
// whatever else the decoding kept).
struct DecodeRun
{
    double decodeMs = 0;
    double freeMs = 0;
};

DecodeRun streamedRun(const std::string &text)
{
    const auto start = Clock::now();
    // In place, as a body read from the network is: the text has the reader's padding after it.
    auto decoded = std::make_optional(ApiListReading::decode<Sale>(text, text.capacity(), {}, Sale::fromJson));
    const double decodeMs = millisecondsSince(start);
    if (decoded->records.size() != 10000)
        std::printf("streamed decoding lost sales: %lld\n", static_cast<long long>(decoded->records.size()));
    const auto freeing = Clock::now();
    decoded.reset();
    return {decodeMs, millisecondsSince(freeing)};
}

// The same element-by-element decoding through nlohmann's SAX parser alone, the
// list reader's reading of a text that its fast reading refuses.
DecodeRun exactRun(const std::string &text)
{
    const auto start = Clock::now();
    auto records = std::make_optional<QList<Sale>>();
    JsonListStream::readExactly(
        text, {}, [&] { records->clear(); }, [&](Json &&element) { records->append(Sale::fromJson(element)); });
    const double decodeMs = millisecondsSince(start);
    if (records->size() != 10000)
        std::printf("nlohmann's decoding lost sales: %lld\n", static_cast<long long>(records->size()));
    const auto freeing = Clock::now();
    records.reset();
    return {decodeMs, millisecondsSince(freeing)};
}

DecodeRun treeRun(const std::string &text)
{
    const auto start = Clock::now();
    auto tree = std::make_optional(JsonParse::parse(text));
    auto sales = std::make_optional(salesFromJsonArray(*tree));
    const double decodeMs = millisecondsSince(start);
    const auto freeing = Clock::now();
    tree.reset();
    sales.reset();
    return {decodeMs, millisecondsSince(freeing)};
}

// A plain walk of the text with simdjson's On-Demand parser: every value
// visited, each text unescaped, nothing kept. The floor under any decoding.
std::size_t simdjsonVisit(simdjson::ondemand::value value)
{
    using Type = simdjson::ondemand::json_type;
    Type type {};
    if (value.type().get(type))
        return 0;
    std::size_t visited = 1;
    switch (type) {
    case Type::object: {
        simdjson::ondemand::object object;
        if (value.get_object().get(object))
            return 0;
        for (auto member : object) {
            simdjson::ondemand::field field;
            std::string_view key;
            if (std::move(member).get(field) || field.unescaped_key().get(key))
                return 0;
            visited += simdjsonVisit(field.value());
        }
        break;
    }
    case Type::array: {
        simdjson::ondemand::array array;
        if (value.get_array().get(array))
            return 0;
        for (auto item : array) {
            simdjson::ondemand::value element;
            if (std::move(item).get(element))
                return 0;
            visited += simdjsonVisit(element);
        }
        break;
    }
    case Type::string: {
        std::string_view text;
        if (value.get_string().get(text))
            return 0;
        break;
    }
    case Type::number: {
        double number = 0;
        if (value.get_double().get(number))
            return 0;
        break;
    }
    case Type::boolean: {
        bool truth = false;
        if (value.get_bool().get(truth))
            return 0;
        break;
    }
    case Type::null:
        break;
    }
    return visited;
}

DecodeRun simdjsonRun(const std::string &text)
{
    const auto start = Clock::now();
    std::size_t visited = 0;
    {
        simdjson::ondemand::parser parser;
        simdjson::ondemand::document document;
        simdjson::ondemand::array sales;
        if (!parser.iterate(simdjson::padded_string_view(text.data(), text.size(), text.capacity())).get(document)
            && !document.get_array().get(sales)) {
            for (auto sale : sales) {
                simdjson::ondemand::value value;
                if (std::move(sale).get(value))
                    break;
                visited += simdjsonVisit(value);
            }
        }
    }
    const double decodeMs = millisecondsSince(start);
    if (visited == 0)
        std::printf("the simdjson walk read nothing\n");
    return {decodeMs, 0};
}

// Python's json.loads of the text and the freeing of its result, median of
// runs, measured by python3 itself; nothing when python3 is not there.
std::optional<DecodeRun> pythonRun(const std::string &text, int runs)
{
    QTemporaryFile file;
    if (!file.open() || file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush())
        return std::nullopt;
    const QString script = QStringLiteral(
        "import json, sys, time\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "loads, frees = [], []\n"
        "for _ in range(int(sys.argv[2])):\n"
        "    t = time.perf_counter(); v = json.loads(text); loads.append(time.perf_counter() - t)\n"
        "    t = time.perf_counter(); del v; frees.append(time.perf_counter() - t)\n"
        "loads.sort(); frees.sort()\n"
        "print(loads[len(loads) // 2] * 1000, frees[len(frees) // 2] * 1000)\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file.fileName(), QString::number(runs)});
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return std::nullopt;
    const QStringList figures = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char(' '));
    bool loadRead = false;
    bool freeRead = false;
    const DecodeRun run {figures.value(0).trimmed().toDouble(&loadRead), figures.value(1).trimmed().toDouble(&freeRead)};
    if (!loadRead || !freeRead)
        return std::nullopt;
    return run;
}

template <typename Run>
DecodeRun medianOf(int runs, Run run)
{
    std::vector<double> decodeMs;
    std::vector<double> freeMs;
    for (int i = 0; i < runs; ++i) {
        const DecodeRun one = run();
        decodeMs.push_back(one.decodeMs);
        freeMs.push_back(one.freeMs);
    }
    return {median(decodeMs), median(freeMs)};
}

void printDecoding(const char *name, DecodeRun run, const std::optional<DecodeRun> &reference)
{
    const double total = run.decodeMs + run.freeMs;
    std::printf("%-34s %8.2f ms + free %7.2f ms = %8.2f ms", name, run.decodeMs, run.freeMs, total);
    if (reference)
        std::printf("   %.2fx json.loads", total / (reference->decodeMs + reference->freeMs));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    // As the application starts: the local zone read once.
    LocalDateTime::readZoneOnce();
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    std::printf("%-28s %12s %16s   %s\n", "step", "wall", "cpu", "memory");
    std::printf("%-28s %31s   peak %7.1f MB\n", "start", "", peakKilobytes() / 1024.0);

    std::string salesText = timed("build 10000 sales text", [] { return salesAnswer(10000); });
    salesText.reserve(salesText.size() + JsonListStream::kPadding);
    std::printf("  (answer text %.1f MB)\n", salesText.size() / (1024.0 * 1024.0));
    if (argc > 2 && QByteArray(argv[2]) == "streamed") {
        printDecoding("10000 sales, streamed (client)", medianOf(runs, [&] { return streamedRun(salesText); }),
                      std::nullopt);
        return 0;
    }

    std::printf("peak above the body: streamed %.1f MB, streamed by nlohmann %.1f MB, whole tree %.1f MB, "
                "simdjson walk %.1f MB\n",
                peakMegabytesAbove([&] { streamedRun(salesText); }), peakMegabytesAbove([&] { exactRun(salesText); }),
                peakMegabytesAbove([&] { treeRun(salesText); }), peakMegabytesAbove([&] { simdjsonRun(salesText); }));
    const std::optional<DecodeRun> python = pythonRun(salesText, runs);
    if (python)
        printDecoding("10000 sales, python3 json.loads", *python, std::nullopt);
    else
        std::printf("reference missing: python3 did not run; figures are absolute\n");
    printDecoding("10000 sales, streamed (client)", medianOf(runs, [&] { return streamedRun(salesText); }), python);
    printDecoding("10000 sales, streamed by nlohmann", medianOf(runs, [&] { return exactRun(salesText); }), python);
    printDecoding("10000 sales, whole tree", medianOf(runs, [&] { return treeRun(salesText); }), python);
    printDecoding("10000 sales, plain simdjson walk", medianOf(runs, [&] { return simdjsonRun(salesText); }), python);
    std::printf("(median of %d runs)\n", runs);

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
