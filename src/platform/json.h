#pragma once

#include <nlohmann/json_fwd.hpp>

// One JSON type everywhere: keeps integers apart from reals and keeps key order.
// This header only names the type; code that builds, reads or keeps a value
// includes <nlohmann/json.hpp> itself.
using Json = nlohmann::ordered_json;
