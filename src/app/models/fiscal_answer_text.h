#pragma once

#include <QString>

#include "platform/json.h"

// The device's and the fiscal endpoints' answers are read leniently: a
// field that is absent or not text is empty, never a failure.
namespace FiscalAnswerText {

QString field(const Json &map, const char *key);

} // namespace FiscalAnswerText
