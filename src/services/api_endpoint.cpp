/*
 * Runs one call of an endpoint described as data. receive sends the request through ApiFrame and
 * checks the status. exchange then returns null for the endpoint's nothingStatus, only rejects an
 * HTML page when the body is not to be decoded, or decodes the JSON and reads the value at
 * keyPath.
 */
#include "services/api_endpoint.h"
#include <nlohmann/json.hpp>

QCoro::Task<ApiAnswer> ApiEndpoint::receive(ApiEndpoint endpoint, ApiRequest request)
{
    ApiAnswer answer = co_await ApiFrame::send(endpoint.verb, endpoint.pathFor(request.pathValue), request.query,
                                               std::move(request.body));
    // nothingStatus 0 means "none". Otherwise that status passes unchecked beside expected, and
    // every other status raises through ApiFrame::expect.
    if (endpoint.nothingStatus == 0 || answer.status != endpoint.nothingStatus)
        ApiFrame::expect(answer, endpoint.expected, endpoint.error, QString::fromLatin1(endpoint.fixedText));
    co_return answer;
}

QCoro::Task<ApiReading> ApiEndpoint::exchange(ApiEndpoint endpoint, ApiRequest request)
{
    ApiAnswer answer = co_await receive(endpoint, std::move(request));
    // Mirrors the check in receive: a nothingStatus answer passed that check, and its body is not
    // read.
    if (endpoint.nothingStatus != 0 && answer.status == endpoint.nothingStatus)
        co_return ApiReading{std::move(answer), Json()};
    if (!endpoint.decoding) {
        ApiFrame::refusePage(answer);
        co_return ApiReading{std::move(answer), Json()};
    }
    const Json document = ApiFrame::decode(answer, *endpoint.decoding);
    Json value = ApiFrame::at(answer, document, endpoint.keys());
    co_return ApiReading{std::move(answer), std::move(value)};
}

QString ApiEndpoint::pathFor(const QString &value) const
{
    const QString text = QString::fromLatin1(path);
    // Only a path containing "%1" is filled, so a fixed path ignores the request's path value.
    return text.contains(QLatin1String("%1")) ? text.arg(value) : text;
}

std::vector<std::string> ApiEndpoint::keys() const
{
    std::vector<std::string> keys;
    const std::string text(keyPath);
    std::size_t start = 0;
    // Splits on dots: "data.items" gives {"data","items"}, "a." gives {"a"}, and an empty keyPath
    // gives no keys, so ApiFrame::at returns the whole document.
    while (start < text.size()) {
        const std::size_t dot = text.find('.', start);
        const std::size_t end = dot == std::string::npos ? text.size() : dot;
        keys.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}
