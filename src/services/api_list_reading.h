#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <QCoroTask>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/models/json_reader.h"
#include "app/models/model_error.h"
#include "platform/json_list_stream.h"
#include "services/api_endpoint.h"

// Reads a list answer that can be large: the list is decoded element by
// element straight from the body, without the whole document, on a worker
// thread, and its records are handed back to the caller's thread. The
// records, their errors and the answer's errors are those of a reading of the
// parsed document.
namespace ApiListReading {

// What a worker makes of one body; errors are raised by the caller's thread.
template<typename T>
struct Decoded
{
    QList<T> records;
    JsonListStream::Result stream;
    std::optional<std::string> recordFailure;
};

// Decodes the list at keys with read (a record from one element); `readable`
// bytes from text.data() may be read (see JsonListStream::read).
template<typename T, typename Read>
Decoded<T> decode(std::string_view text, std::size_t readable, const std::vector<std::string> &keys,
                  const Read &read)
{
    Decoded<T> decoded;
    std::size_t index = 0;
    const auto restart = [&] {
        decoded.records.clear();
        decoded.recordFailure.reset();
        index = 0;
    };
    const auto element = [&](Json &&value) {
        if (decoded.recordFailure)
            return;
        try {
            decoded.records.append(read(value));
        } catch (const ModelError &error) {
            decoded.recordFailure = JsonReader::elementFailure(error, index).what();
        } catch (const Json::exception &error) {
            decoded.recordFailure = error.what();
        }
        ++index;
    };
    decoded.stream = JsonListStream::read(text, readable, keys, restart, element);
    return decoded;
}

template<typename T, typename Read>
Decoded<T> decode(std::string_view text, const std::vector<std::string> &keys, const Read &read)
{
    return decode<T>(text, text.size(), keys, read);
}

// The bytes readable from the text's start: its own and the room left after them.
inline std::size_t readableBytes(const QByteArray &text)
{
    // data_ptr() only names the text's storage (Qt 6.4 has no const form): nothing detaches.
    const auto &storage = const_cast<QByteArray &>(text).data_ptr();
    return std::size_t(text.size()) + std::size_t(storage.freeSpaceAtEnd());
}

// The records, or the Shape error of the answer the reading ran into.
template<typename T>
QList<T> records(const ApiAnswer &answer, Decoded<T> decoded)
{
    switch (decoded.stream.outcome) {
    case JsonListStream::Outcome::Syntax:
        throw ApiFrame::shape(answer, QStringLiteral("the answer is not JSON"));
    case JsonListStream::Outcome::TooDeep:
        throw ApiFrame::shape(answer, QStringLiteral("the answer is nested too deeply"));
    case JsonListStream::Outcome::NoObject: {
        QStringList walked;
        for (const std::string &key : decoded.stream.walked)
            walked.append(QString::fromStdString(key));
        throw ApiFrame::shape(answer, QStringLiteral("no object at \"%1\"").arg(walked.join(QLatin1Char('.'))));
    }
    case JsonListStream::Outcome::NoList:
        throw ApiFrame::shape(answer, QStringLiteral("no list where a list is read"));
    case JsonListStream::Outcome::Listed:
        break;
    }
    if (decoded.recordFailure)
        throw ApiFrame::shape(answer, QStringLiteral("record: %1").arg(QString::fromStdString(*decoded.recordFailure)));
    return std::move(decoded.records);
}

// Calls the endpoint and completes with the records of the list at its key path.
template<typename T, typename Read>
QCoro::Task<QList<T>> call(ApiEndpoint endpoint, ApiRequest request, Read read)
{
    const ApiAnswer answer = co_await ApiEndpoint::receive(endpoint, std::move(request));
    if (endpoint.nothingStatus != 0 && answer.status == endpoint.nothingStatus)
        throw ApiFrame::shape(answer, QStringLiteral("no list where a list is read"));
    const QByteArray text = ApiFrame::jsonText(answer, endpoint.decoding.value_or(ApiFrame::Decoding::Utf8));
    const std::vector<std::string> keys = endpoint.keys();
    // Named first: a temporary inside the awaited expression is not safe with every compiler.
    QFuture<Decoded<T>> decoding = QtConcurrent::run([text, keys, read] {
        return decode<T>(std::string_view(text.constData(), std::size_t(text.size())), readableBytes(text), keys,
                         read);
    });
    Decoded<T> decoded = co_await decoding;
    co_return records(answer, std::move(decoded));
}

} // namespace ApiListReading
