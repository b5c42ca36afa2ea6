#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file whole or not at all: the bytes go to a temporary file
// beside it, which takes the file's place only once every byte is written.
namespace AtomicFile {

// Empty when the file now holds the bytes; otherwise why it could not be
// written ("cannot open <path>: <cause>", "cannot write <path>: <cause>"),
// and the former file is left as it was.
QString write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
