#pragma once

#include <QMetaType>

#include "platform/json.h"

// Data-driven tests take JSON values as columns.
Q_DECLARE_METATYPE(Json)
