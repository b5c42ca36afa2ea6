#pragma once

#include <nlohmann/json.hpp>

// One JSON type everywhere: keeps integers apart from reals and keeps key order.
using Json = nlohmann::ordered_json;
