#pragma once

#include <QString>
#include <QCoroTask>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "services/api_error.h"
#include "services/api_frame.h"

// What one call of an endpoint sends: the text that fills the path's "%1",
// the query and the body.
struct ApiRequest {
    QString pathValue;
    QString query;
    std::optional<Json> body;
};

// An answer of success and the value read at the endpoint's key path (null
// when the body is not read).
struct ApiReading {
    ApiAnswer answer;
    Json value;
};

// One back-office endpoint as data: how it is called, which status is
// success, how a failure is raised and where the result is read.
struct ApiEndpoint {
    using Decoding = ApiFrame::Decoding;

    const char *verb;
    const char *path;                  // "%1" stands for the request's path value
    int expected;                      // the one status of success
    ApiError::Kind error;              // how any other status is raised
    std::optional<Decoding> decoding;  // none: the body of a success is not read
    const char *keyPath;               // dotted keys to the result; empty for the whole body
    const char *fixedText = "";        // the message of a FixedText failure
    int nothingStatus = 0;             // a second status of success, whose value is null

    // Sends one request to the endpoint, checks the status and reads the
    // value at the key path; raises ApiError on failure.
    static QCoro::Task<ApiReading> exchange(ApiEndpoint endpoint, ApiRequest request);
    // The same up to the status check: the body is left for the caller to read.
    static QCoro::Task<ApiAnswer> receive(ApiEndpoint endpoint, ApiRequest request);

    QString pathFor(const QString &value) const;
    std::vector<std::string> keys() const;
};
