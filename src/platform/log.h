#pragma once

#include <QString>

// Console diagnostics. Never pass headers, bodies, tokens, activation codes
// or passwords to these.
namespace Log {
void info(const QString &message);
void warning(const QString &message);
void error(const QString &message);
}
