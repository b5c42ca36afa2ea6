#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "platform/json.h"

// Key-value store of the desktop: values live in memory for the run and are
// saved to a JSON file in the Documents folder (with a backup copy) on every
// write, or once for all the writes of a batch (see LocalStoreBatch). Keys marked memory-only never reach the file, and the sanitiser may
// strip parts of a value before it is saved; memory keeps the whole value.
class LocalStore
{
public:
    using Sanitiser = std::function<Json(const QString &key, const Json &value)>;

    // The one default container, loaded from its file at its first use.
    static LocalStore &instance();

    // JSON null for a key that was never written.
    Json read(const QString &key) const;
    void write(const QString &key, Json value);
    // How many reads the store has served: lets tests see that a screen
    // reads once instead of polling.
    quint64 readCount() const { return m_reads; }

    // While a batch is open, writes change memory only; the files are saved
    // once when the outermost batch ends, if anything was written.
    void beginBatch();
    void endBatch();

    void setMemoryOnlyKeys(const QSet<QString> &keys);
    void setSanitiser(Sanitiser sanitiser);

    // Moves the store to another folder and loads what that folder holds.
    void setFolder(const QString &dir);
    QString folder() const;
    QString filePath() const;
    QString backupPath() const;
    // Replaces memory with what the files hold.
    void reload();
    // Forgets every value in memory; the files stay until the next write.
    void clearMemory();

private:
    LocalStore();
    ~LocalStore();
    void ensureLoaded() const;
    void save() const;
    Json fileContent() const;
    static Json readObject(const QString &path);

    QString m_folder;
    int m_batchDepth = 0;
    bool m_unsaved = false;
    mutable bool m_loaded = false;
    mutable quint64 m_reads = 0;
    std::unique_ptr<Json> m_values; // an object, loaded at the first use
    QSet<QString> m_memoryOnly;
    Sanitiser m_sanitiser;
};
