/*
 * Fixes JsonReader's reading rules for integers, text, booleans, reals, maps, lists,
 * number-or-text amounts, decimal text, dates and date-times. A table maps each reading's name to
 * a lambda that reads key "k" and turns the result into comparable text. outcome() runs one of
 * these lambdas and turns a ModelError into "type failure" or "parse failure", after checking that
 * the message names the key. The data-driven reading test passes JSON text through mapWith and
 * outcome. Further tests cover non-finite reals, zone handling, daylight-saving gaps under a
 * chosen TZ, the numeric locale, and how listOf fails on one bad element.
 */
#include <QtTest>
#include <QScopeGuard>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>

#include "app/models/json_reader.h"
#include "platform/local_date_time.h"
#include "support/test_registry.h"

namespace {

// Local times get a "local " prefix and keep their wall-clock time. Any other spec is converted to
// UTC and marked with Z, so the expectations tell the two apart: 14:07 at -03:00 prints as 17:07
// with Z.
QString timeText(const QDateTime &value)
{
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    if (value.timeSpec() == Qt::LocalTime)
        return QStringLiteral("local ") + value.toString(format);
    return value.toUTC().toString(format) + QLatin1Char('Z');
}

// Maps and lists are compared by their compact JSON dump.
QString readText(const Json &value)
{
    return QString::fromStdString(value.dump());
}

QString readText(const QString &value) { return value; }
QString readText(qint64 value) { return QString::number(value); }
// 17 significant digits show a double exactly, so 19.9 prints as 19.899999999999999 in the
// textOrZero rows, while 150 still prints as 150.
QString readText(double value) { return QString::number(value, 'g', 17); }
QString readText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString readText(const QDateTime &value) { return timeText(value); }
QString readText(const QDate &value) { return value.toString(Qt::ISODate); }

// A Qt value with the type of each leaf: {id:3:qlonglong}.
QString readText(const QVariant &value)
{
    QStringList parts;
    // QVariantMap iterates in sorted key order, so expectations list keys alphabetically.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << it.key() + QLatin1Char(':') + readText(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &element : value.toList())
            parts << readText(element);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // An invalid QVariant, which JSON null becomes in the requiredVariantMap list row, prints as
    // null with no type.
    if (!value.isValid())
        return QStringLiteral("null");
    // typeName separates qlonglong, qulonglong, double and bool, which the requiredVariantMap rows
    // rely on.
    return value.toString() + QLatin1Char(':') + QString::fromLatin1(value.typeName());
}

template <typename T>
QString readText(const std::optional<T> &value)
{
    // An empty optional prints as none, the expected text for an absent or null key.
    return value ? readText(*value) : QStringLiteral("none");
}

using Reading = std::function<QString(const Json &)>;

// The table is built once, on the first call. reading() checks that a name is present, because
// value() on a missing name returns an empty std::function, which throws std::bad_function_call
// when called.
const QMap<QString, Reading> &readings()
{
    // Every lambda reads the same key "k", which is why outcome looks for "k" in failure messages.
    // textForm already returns a QString, so its result is not wrapped. requiredVariantMap's
    // result is wrapped in a QVariant so that the map printer shows each leaf's type.
    static const QMap<QString, Reading> table = {
        {"integer", [](const Json &m) { return readText(JsonReader::integer(m, "k")); }},
        {"text", [](const Json &m) { return readText(JsonReader::text(m, "k")); }},
        {"boolean", [](const Json &m) { return readText(JsonReader::boolean(m, "k")); }},
        {"real", [](const Json &m) { return readText(JsonReader::real(m, "k")); }},
        {"map", [](const Json &m) { return readText(JsonReader::map(m, "k")); }},
        {"list", [](const Json &m) { return readText(JsonReader::list(m, "k")); }},
        {"listOfMaps", [](const Json &m) { return readText(JsonReader::listOfMaps(m, "k")); }},
        {"requiredMap", [](const Json &m) { return readText(JsonReader::requiredMap(m, "k")); }},
        {"requiredVariantMap", [](const Json &m) { return readText(QVariant(JsonReader::requiredVariantMap(m, "k"))); }},
        {"textForm", [](const Json &m) { return JsonReader::textForm(m, "k"); }},
        {"numberOrText", [](const Json &m) { return readText(JsonReader::numberOrText(m, "k")); }},
        {"textOrZero", [](const Json &m) { return readText(JsonReader::textOrZero(m, "k")); }},
        {"requiredText", [](const Json &m) { return readText(JsonReader::requiredText(m, "k")); }},
        {"decimalText", [](const Json &m) { return readText(JsonReader::decimalText(m, "k")); }},
        {"pattern", [](const Json &m) { return readText(JsonReader::patternDateTime(m, "k")); }},
        {"requiredPattern", [](const Json &m) { return readText(JsonReader::requiredPatternDateTime(m, "k")); }},
        {"iso", [](const Json &m) { return readText(JsonReader::isoDateTime(m, "k")); }},
        {"dateOnly", [](const Json &m) { return readText(JsonReader::dateOnly(m, "k")); }},
    };
    return table;
}

// Runs one reading on {"k": value} (or {} when the value text is empty) and describes
// the outcome: the value read, "none", or the failure kind.
QString outcome(const QString &reading, const Json &map)
{
    try {
        return readings().value(reading)(map);
    } catch (const ModelError &error) {
        // A failure message that does not name the key is returned with its text, so the row fails
        // visibly instead of passing as a typed failure.
        if (!QString::fromUtf8(error.what()).contains(QStringLiteral("\"k\"")))
            return QStringLiteral("failure without the key: ") + QString::fromUtf8(error.what());
        // Any kind other than Type is reported as a parse failure.
        return error.kind() == ModelError::Kind::Type ? QStringLiteral("type failure")
                                                      : QStringLiteral("parse failure");
    }
}

Json mapWith(const QString &valueText)
{
    // Empty value text stands for an absent key, giving an empty object rather than a key holding
    // null.
    if (valueText.isEmpty())
        return Json::object();
    // Json::parse accepts any JSON value here, so a row can put a number, string, null, map or
    // list under k.
    return Json{{"k", Json::parse(valueText.toStdString())}};
}

} // namespace

class TestJsonReader : public QObject
{
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("value"); // JSON text; empty for an absent key
        QTest::addColumn<QString>("expected");

        // Row names join the reading and the value, with <absent> for empty text, so rows from
        // different readings stay distinct.
        const auto row = [](const char *reading, const char *value, const char *expected) {
            QTest::addRow("%s %s", reading, *value ? value : "<absent>")
                << QString::fromLatin1(reading) << QString::fromUtf8(value) << QString::fromUtf8(expected);
        };

        row("integer", "42", "42");
        row("integer", "-7", "-7");
        // Both qint64 limits read back exactly.
        row("integer", "9223372036854775807", "9223372036854775807");
        row("integer", "-9223372036854775808", "-9223372036854775808");
        // One past the qint64 maximum, up to the unsigned maximum, nlohmann stores as an unsigned
        // number, and the reading refuses it as out of range with a parse failure.
        row("integer", "9223372036854775808", "parse failure");
        row("integer", "18446744073709551615", "parse failure");
        // Beyond the unsigned range, or below the qint64 minimum, nlohmann stores a double, which
        // the integer reading rejects by kind.
        row("integer", "18446744073709551616", "type failure");
        row("integer", "-9223372036854775809", "type failure");
        row("integer", "", "none");
        row("integer", "null", "none");
        row("integer", "\"1\"", "type failure");
        // 1.0 is stored as a floating JSON number, so it is a type failure even though its value
        // is whole.
        row("integer", "1.0", "type failure");
        row("integer", "true", "type failure");
        row("integer", "{}", "type failure");
        row("integer", "[]", "type failure");

        row("text", "\"Loja Centro\"", "Loja Centro");
        row("text", "\"\"", "");
        row("text", "\"S\\u00e3o Paulo\"", "São Paulo");
        row("text", "", "none");
        row("text", "null", "none");
        // Text is never coerced from other kinds: numbers, booleans and lists are type failures.
        row("text", "5", "type failure");
        row("text", "false", "type failure");
        row("text", "[\"a\"]", "type failure");

        row("boolean", "true", "true");
        row("boolean", "false", "false");
        row("boolean", "null", "none");
        row("boolean", "", "none");
        // Neither a text nor a number is taken as a boolean.
        row("boolean", "\"true\"", "type failure");
        row("boolean", "1", "type failure");

        row("real", "12.5", "12.5");
        row("real", "0", "0");
        // Integer JSON numbers are accepted as reals, printed without a fraction.
        row("real", "150", "150");
        row("real", "-3", "-3");
        row("real", "2.5e3", "2500");
        // Large finite values are refused as parse failures rather than type failures. Both a
        // number past qint64 and 1e13 are out.
        row("real", "9223372036854775808", "parse failure");
        row("real", "1e13", "parse failure");
        row("real", "null", "none");
        row("real", "", "none");
        row("real", "\"12.5\"", "type failure");
        row("real", "true", "type failure");

        row("map", "{\"a\":1}", "{\"a\":1}");
        row("map", "null", "none");
        row("map", "", "none");
        row("map", "[]", "type failure");
        row("map", "\"x\"", "type failure");
        // For requiredMap, a missing key and null count as a wrong kind: type failure, never none.
        row("requiredMap", "{}", "{}");
        row("requiredMap", "", "type failure");
        row("requiredMap", "null", "type failure");
        row("requiredMap", "3", "type failure");
        // Integers become qlonglong and text becomes QString. The next row adds the other leaves:
        // reals become double, booleans bool, null an invalid QVariant, and a number above qint64
        // qulonglong. Nested lists and maps are converted the same way.
        row("requiredVariantMap", R"({"id": 3, "name": "Carla"})", "{id:3:qlonglong,name:Carla:QString}");
        row("requiredVariantMap", R"({"a": [1.5, true, null, -2], "b": {"c": 18446744073709551615}})",
            "{a:[1.5:double,true:bool,null,-2:qlonglong],b:{c:18446744073709551615:qulonglong}}");
        row("requiredVariantMap", "{}", "{}");
        row("requiredVariantMap", "", "type failure");
        row("requiredVariantMap", "null", "type failure");
        row("requiredVariantMap", "[{}]", "type failure");

        // list keeps elements of mixed kinds. listOfMaps fails whole if any element is not a map,
        // and an empty list is accepted.
        row("list", "[1,\"a\"]", "[1,\"a\"]");
        row("list", "null", "none");
        row("list", "{}", "type failure");
        row("listOfMaps", "[{\"a\":1},{}]", "[{\"a\":1},{}]");
        row("listOfMaps", "[]", "[]");
        row("listOfMaps", "", "none");
        row("listOfMaps", "null", "none");
        row("listOfMaps", "[{}, 1]", "type failure");
        row("listOfMaps", "[[]]", "type failure");
        row("listOfMaps", "{}", "type failure");

        // Strings come back without quotes; other values come back in their JSON form.
        row("textForm", "\"7\"", "7");
        row("textForm", "3", "3");
        row("textForm", "3.5", "3.5");
        row("textForm", "true", "true");
        // Absent and null both give the text null, not none, since textForm returns plain text.
        row("textForm", "", "null");
        row("textForm", "null", "null");

        // Text and numbers give the same double, so trailing zeros vanish: 12.50 reads as 12.5 and
        // 150.00 as 150.
        row("numberOrText", "\"12.50\"", "12.5");
        row("numberOrText", "\"12.5\"", "12.5");
        row("numberOrText", "12.5", "12.5");
        row("numberOrText", "\"150.00\"", "150");
        row("numberOrText", "150.0", "150");
        row("numberOrText", "150", "150");
        row("numberOrText", "\"-0.75\"", "-0.75");
        // Surrounding spaces and one leading plus sign are accepted.
        row("numberOrText", "\" 3.25 \"", "3.25");
        row("numberOrText", "\"+2\"", "2");
        row("numberOrText", "\"1e3\"", "1000");
        row("numberOrText", "", "none");
        row("numberOrText", "null", "none");
        // Only a dot marks decimals. A comma, empty text, trailing letters, hex, a doubled sign
        // and the non-finite words all give parse failures.
        row("numberOrText", "\"12,50\"", "parse failure");
        row("numberOrText", "\"\"", "parse failure");
        row("numberOrText", "\"abc\"", "parse failure");
        row("numberOrText", "\"12.5abc\"", "parse failure");
        row("numberOrText", "\"nan\"", "parse failure");
        row("numberOrText", "\"NaN\"", "parse failure");
        row("numberOrText", "\"inf\"", "parse failure");
        row("numberOrText", "\"-Infinity\"", "parse failure");
        // 1e400 overflows a double and is refused rather than read as infinity.
        row("numberOrText", "\"1e400\"", "parse failure");
        row("numberOrText", "\"+-1\"", "parse failure");
        row("numberOrText", "\"0x10\"", "parse failure");
        row("numberOrText", "9223372036854775808", "parse failure");
        // No amount or quantity is beyond 10^12: a register total of 1e70 is refused.
        row("numberOrText", "\"1000000000000\"", "1000000000000");
        row("numberOrText", "\"1e70\"", "parse failure");
        row("numberOrText", "1e70", "parse failure");
        // The bound also holds below zero: one cent beyond -10^12 is refused.
        row("numberOrText", "\"-1000000000000.01\"", "parse failure");
        // 9223372036854775807 fits a qint64 yet is refused, so the bound also applies to integer
        // JSON numbers.
        row("numberOrText", "9223372036854775807", "parse failure");
        // Wrong JSON kinds give a parse failure here, not a type failure.
        row("numberOrText", "true", "parse failure");
        row("numberOrText", "{}", "parse failure");

        // Absent and null read as 0 instead of none; text and numbers give the same double.
        row("textOrZero", "\"19.90\"", "19.899999999999999");
        row("textOrZero", "", "0");
        row("textOrZero", "null", "0");
        row("textOrZero", "19.9", "19.899999999999999");
        row("textOrZero", "20", "20");
        row("textOrZero", "-1.5", "-1.5");
        // Unlike numberOrText, wrong JSON kinds are type failures, while unparsable text is a
        // parse failure.
        row("textOrZero", "true", "type failure");
        row("textOrZero", "{}", "type failure");
        row("textOrZero", "\"x\"", "parse failure");
        row("textOrZero", "\"nan\"", "parse failure");

        // requiredText turns text or a number into a double, so "2.000" prints as 2. An absent or
        // null key is a type failure.
        row("requiredText", "\"2.000\"", "2");
        row("requiredText", "", "type failure");
        row("requiredText", "null", "type failure");
        row("requiredText", "2", "2");
        row("requiredText", "2.5", "2.5");
        // The unsigned maximum is refused as out of range.
        row("requiredText", "18446744073709551615", "parse failure");
        row("requiredText", "false", "type failure");
        row("requiredText", "[]", "type failure");
        row("requiredText", "\"inf\"", "parse failure");
        row("requiredText", "\"\"", "parse failure");

        // Text comes back unchanged, comma included, and numbers in their JSON form, so 10.0 keeps
        // its .0.
        row("decimalText", "\"19.90\"", "19.90");
        row("decimalText", "\"25,90\"", "25,90");
        row("decimalText", "\"\"", "");
        row("decimalText", "10", "10");
        row("decimalText", "-3", "-3");
        row("decimalText", "19.9", "19.9");
        row("decimalText", "0.1", "0.1");
        row("decimalText", "10.0", "10.0");
        row("decimalText", "1234567.89", "1234567.89");
        row("decimalText", "", "none");
        row("decimalText", "null", "none");
        // A number past qint64 is a parse failure; booleans, maps and lists are type failures.
        row("decimalText", "18446744073709551615", "parse failure");
        row("decimalText", "true", "type failure");
        row("decimalText", "{}", "type failure");
        row("decimalText", "[\"1\"]", "type failure");

        // The pattern reading needs a T separator and exactly three fraction digits. It drops any
        // Z or offset and keeps the wall-clock time as local.
        row("pattern", "\"2024-03-05T14:07:09.123Z\"", "local 2024-03-05T14:07:09.123");
        row("pattern", "\"2024-03-05T14:07:09.123-03:00\"", "local 2024-03-05T14:07:09.123");
        row("pattern", "\"2024-03-05T14:07:09.123+09:30\"", "local 2024-03-05T14:07:09.123");
        row("pattern", "\"2024-03-05T14:07:09.123\"", "local 2024-03-05T14:07:09.123");
        // Digits past the millisecond are cut, not rounded: .123456 reads as .123.
        row("pattern", "\"2024-03-05T14:07:09.123456Z\"", "local 2024-03-05T14:07:09.123");
        row("pattern", "\"2024-12-31T23:59:59.999Z\"", "local 2024-12-31T23:59:59.999");
        row("pattern", "", "none");
        row("pattern", "null", "none");
        // A date alone, a missing or two-digit fraction, a space for T, a two-digit year, and an
        // impossible month, day or hour all give parse failures.
        row("pattern", "\"2024-03-05\"", "parse failure");
        row("pattern", "\"2024-03-05T14:07:09Z\"", "parse failure");
        row("pattern", "\"2024-03-05T14:07:09.12Z\"", "parse failure");
        row("pattern", "\"2024-03-05 14:07:09.123Z\"", "parse failure");
        row("pattern", "\"2024-13-05T14:07:09.123Z\"", "parse failure");
        row("pattern", "\"2024-02-30T14:07:09.123Z\"", "parse failure");
        row("pattern", "\"2024-03-05T24:00:00.000Z\"", "parse failure");
        row("pattern", "\"24-03-05T14:07:09.123Z\"", "parse failure");
        // Empty text is a parse failure, while an absent key is none.
        row("pattern", "\"\"", "parse failure");
        // A number of milliseconds is refused by kind; only text is read.
        row("pattern", "1709647629123", "type failure");
        // requiredPattern follows the same format rules, but an absent or null key is a type
        // failure.
        row("requiredPattern", "\"2024-03-05T14:07:09.123Z\"", "local 2024-03-05T14:07:09.123");
        row("requiredPattern", "", "type failure");
        row("requiredPattern", "null", "type failure");
        row("requiredPattern", "\"2024-03-05\"", "parse failure");

        // The ISO reading converts an offset to UTC (14:07 at -03:00 becomes 17:07Z). It allows
        // missing milliseconds and also cuts extra digits.
        row("iso", "\"2024-03-05T14:07:09.123Z\"", "2024-03-05T14:07:09.123Z");
        row("iso", "\"2024-03-05T14:07:09.123-03:00\"", "2024-03-05T17:07:09.123Z");
        row("iso", "\"2024-03-05T14:07:09Z\"", "2024-03-05T14:07:09.000Z");
        row("iso", "\"2024-03-05T14:07:09.123456Z\"", "2024-03-05T14:07:09.123Z");
        // Text without a zone reads as local time, printed with the local prefix.
        row("iso", "\"2024-03-05T14:07:09\"", "local 2024-03-05T14:07:09.000");
        row("iso", "", "none");
        row("iso", "null", "none");
        // Other layouts and empty text are parse failures.
        row("iso", "\"05/03/2024 14:07\"", "parse failure");
        row("iso", "\"\"", "parse failure");
        row("iso", "true", "type failure");

        // Only a zero-padded year-month-day date is accepted; a date-time string or a number is
        // refused.
        row("dateOnly", "\"2024-03-05\"", "2024-03-05");
        row("dateOnly", "", "none");
        row("dateOnly", "null", "none");
        row("dateOnly", "\"2024-3-5\"", "parse failure");
        row("dateOnly", "\"2024-02-30\"", "parse failure");
        row("dateOnly", "\"2024-03-05T00:00:00.000Z\"", "parse failure");
        row("dateOnly", "20240305", "type failure");
    }

    void reading()
    {
        QFETCH(QString, reading);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Guards against a misspelled reading name, which would otherwise call an empty function.
        QVERIFY(readings().contains(reading));
        QCOMPARE(outcome(reading, mapWith(value)), expected);
    }

    // Values only a program can put into a JSON tree: a real that is not finite.
    void nonFiniteReal_data()
    {
        QTest::addColumn<double>("number");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }

    void nonFiniteReal()
    {
        QFETCH(double, number);
        const Json map{{"k", number}};
        // real and numberOrText both refuse NaN and the infinities as parse failures, as
        // numberOrText does for the words nan and inf.
        QCOMPARE(outcome(QStringLiteral("real"), map), QStringLiteral("parse failure"));
        QCOMPARE(outcome(QStringLiteral("numberOrText"), map), QStringLiteral("parse failure"));
    }

    // The pattern reading takes the date and time of day as local time, whatever zone
    // the text names; the ISO reading honours the zone.
    void patternIsLocalIsoHonoursZone()
    {
        const Json map{{"z", "2024-03-05T14:07:09.123Z"}, {"o", "2024-03-05T14:07:09.123-03:00"}};
        // Comparing epoch milliseconds compares instants. The local instant depends on the
        // machine's zone, so the test holds under any TZ.
        const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::LocalTime);
        QCOMPARE(JsonReader::patternDateTime(map, "z")->toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
        // The -03:00 offset is ignored, so both keys give the same local instant.
        QCOMPARE(JsonReader::patternDateTime(map, "o")->toMSecsSinceEpoch(), local.toMSecsSinceEpoch());

        const QDateTime utc(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::UTC);
        QCOMPARE(JsonReader::isoDateTime(map, "z")->toMSecsSinceEpoch(), utc.toMSecsSinceEpoch());
        // The ISO reading keeps a Z time in UTC instead of converting it to local.
        QCOMPARE(JsonReader::isoDateTime(map, "z")->timeSpec(), Qt::UTC);
        // 14:07 at -03:00 is 17:07 UTC, three hours after the Z time.
        QCOMPARE(JsonReader::isoDateTime(map, "o")->toMSecsSinceEpoch(),
                 utc.toMSecsSinceEpoch() + 3 * 3600 * 1000);
    }

    // São Paulo's clocks jumped from 00:00 to 01:00 on 15 October 2017 and on
    // 4 November 2018; a wall-clock time in the lost hour is the first time after it.
    void daylightSavingGap_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("value");
        // Each row has one expectation per supported TZ. Under UTC there is no gap, so the
        // wall-clock time is kept.
        QTest::addColumn<QString>("saoPaulo");
        QTest::addColumn<QString>("utc");
        QTest::newRow("pattern inside the gap") << "pattern" << "\"2018-11-04T00:30:00.000Z\""
                                                << "local 2018-11-04T01:00:00.000" << "local 2018-11-04T00:30:00.000";
        // requiredPattern also ignores an explicit offset, so the gap's first instant moves to
        // 01:00 as well.
        QTest::newRow("pattern at the gap's start") << "requiredPattern" << "\"2018-11-04T00:00:00.000-03:00\""
                                                    << "local 2018-11-04T01:00:00.000" << "local 2018-11-04T00:00:00.000";
        QTest::newRow("pattern at the gap's last millisecond") << "pattern" << "\"2018-11-04T00:59:59.999\""
                                                               << "local 2018-11-04T01:00:00.000" << "local 2018-11-04T00:59:59.999";
        QTest::newRow("pattern, 2017 gap") << "pattern" << "\"2017-10-15T00:45:10.500Z\""
                                           << "local 2017-10-15T01:00:00.000" << "local 2017-10-15T00:45:10.500";
        QTest::newRow("pattern just after the gap") << "pattern" << "\"2018-11-04T01:00:00.001Z\""
                                                    << "local 2018-11-04T01:00:00.001" << "local 2018-11-04T01:00:00.001";
        QTest::newRow("pattern just before the gap") << "pattern" << "\"2018-11-03T23:59:59.999Z\""
                                                     << "local 2018-11-03T23:59:59.999" << "local 2018-11-03T23:59:59.999";
        // A time in the hour repeated when clocks went back reads unchanged under both zones.
        QTest::newRow("pattern in the repeated hour") << "pattern" << "\"2019-02-16T23:30:00.000Z\""
                                                      << "local 2019-02-16T23:30:00.000" << "local 2019-02-16T23:30:00.000";
        QTest::newRow("iso without zone inside the gap") << "iso" << "\"2018-11-04T00:30:00.000\""
                                                         << "local 2018-11-04T01:00:00.000" << "local 2018-11-04T00:30:00.000";
        // With Z the ISO reading stays in UTC, so the local gap does not apply.
        QTest::newRow("iso in UTC is no gap") << "iso" << "\"2018-11-04T00:30:00.000Z\""
                                              << "2018-11-04T00:30:00.000Z" << "2018-11-04T00:30:00.000Z";
        // An impossible day fails under both zones.
        QTest::newRow("iso without zone, bad date") << "iso" << "\"2018-11-31T00:30:00.000\""
                                                    << "parse failure" << "parse failure";
    }

    void daylightSavingGap()
    {
        QFETCH(QString, reading);
        QFETCH(QString, value);
        QFETCH(QString, saoPaulo);
        QFETCH(QString, utc);
        // TZ is read from the environment, and the test skips under any other zone, so a run must
        // set TZ to one of the two.
        const QString zone = qEnvironmentVariable("TZ");
        if (zone != QLatin1String("America/Sao_Paulo") && zone != QLatin1String("UTC"))
            QSKIP("runs under TZ=America/Sao_Paulo or TZ=UTC");
        QCOMPARE(outcome(reading, mapWith(value)), zone == QLatin1String("UTC") ? utc : saoPaulo);
    }

    // Naming the zone file in TZ changes no reading: the same system zone, the
    // same wall-clock times, and a TZ already set stays.
    void zoneReadOnceReadsAsTheUnsetZone()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("the zone file is named on Linux only");
#else
        // The scope guard puts the earlier TZ value back when the test ends, so later tests see
        // the caller's setting.
        const QByteArray before = qgetenv("TZ");
        const auto restore = qScopeGuard([&] { qputenv("TZ", before); });
        const Json map = mapWith(QStringLiteral("\"2024-03-05T10:07:09.123Z\""));

        // With TZ unset, the system zone id and a pattern reading are recorded as the baseline.
        qunsetenv("TZ");
        const QByteArray unsetZone = QTimeZone::systemTimeZoneId();
        const QString unsetReading = outcome(QStringLiteral("pattern"), map);
        // readZoneOnce is expected to set TZ to the zone file path while leaving the zone id and
        // the readings as they were.
        LocalDateTime::readZoneOnce();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(QTimeZone::systemTimeZoneId(), unsetZone);
        QCOMPARE(outcome(QStringLiteral("pattern"), map), unsetReading);

        // A TZ that is already set must survive another call unchanged.
        qputenv("TZ", "America/Sao_Paulo");
        LocalDateTime::readZoneOnce();
        QCOMPARE(qgetenv("TZ"), QByteArray("America/Sao_Paulo"));
#endif
    }

    void decimalTextIgnoresLocale()
    {
        const QLocale previous;
        // Both Qt's default locale and the C numeric locale are switched to Brazilian Portuguese,
        // whose decimal separator is a comma, so a locale-dependent parser would flip which text
        // is accepted.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        const char *saved = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
        // The parsed value is kept and compared only after both locales are restored.
        const double parsed = JsonReader::parseDecimal("1234.56", "value");
        QVERIFY_THROWS_EXCEPTION(ModelError, JsonReader::parseDecimal("1234,56", "value"));
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(previous);
        Q_UNUSED(saved);
        QCOMPARE(parsed, 1234.56);
    }

    void listOfFailsWholeOnOneBadElement()
    {
        // A row type with the static fromJson that listOf calls for each element.
        struct Row
        {
            qint64 id;
            static Row fromJson(const Json &map)
            {
                JsonReader::requireMap(map, "Row");
                // requireMap rejects a non-map element before integer reads id; a missing id would
                // default to 0.
                return {JsonReader::integer(map, "id").value_or(0)};
            }
        };
        QCOMPARE(JsonReader::listOf<Row>(Json::parse("[{\"id\":3},{\"id\":1}]")).size(), 2);
        QCOMPARE(JsonReader::listOf<Row>(Json::array()).size(), 0);
        // Each text breaks one rule: a text id, a non-map element, a null element, or a top level
        // that is no list. Every one must make the whole call throw a Type ModelError.
        const QList<QByteArray> bad = {"[{\"id\":3},{\"id\":\"1\"}]", "[{\"id\":3},7]", "[null]", "{}", "\"x\""};
        for (const QByteArray &text : bad) {
            try {
                JsonReader::listOf<Row>(Json::parse(text.toStdString()));
                // Reaching QFAIL means listOf returned for bad input; the bad text becomes the
                // failure message.
                QFAIL(text.constData());
            } catch (const ModelError &error) {
                QCOMPARE(error.kind(), ModelError::Kind::Type);
            }
        }
    }

    void failureNamesElement()
    {
        struct Row
        {
            static Row fromJson(const Json &map)
            {
                JsonReader::requireMap(map, "Row");
                // The second element's qty is a boolean, which requiredText refuses.
                JsonReader::requiredText(map, "qty");
                return {};
            }
        };
        try {
            JsonReader::listOf<Row>(Json::parse(R"([{"qty":"1"},{"qty":true}])"));
            QFAIL("expected a failure");
        } catch (const ModelError &error) {
            const QString message = QString::fromUtf8(error.what());
            // The message must carry the zero-based element index and the key, here element 1 and
            // "qty".
            QVERIFY2(message.contains(QStringLiteral("element 1")), error.what());
            QVERIFY2(message.contains(QStringLiteral("\"qty\"")), error.what());
        }
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
PDV_TEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
