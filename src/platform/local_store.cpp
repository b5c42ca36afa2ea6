#include "platform/local_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/atomic_file.h"
#include "platform/json_parse.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

namespace {
const QString kFileName = QStringLiteral("pdv_local_store.json");
const QString kBackupName = QStringLiteral("pdv_local_store.backup.json");
}

LocalStore::LocalStore()
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
    , m_values(std::make_unique<Json>(Json::object()))
{
}

LocalStore::~LocalStore() = default;

LocalStore &LocalStore::instance()
{
    static LocalStore store;
    return store;
}

Json LocalStore::read(const QString &key) const
{
    ensureLoaded();
    ++m_reads;
    const auto it = m_values->find(key.toStdString());
    return it == m_values->end() ? Json() : *it;
}

void LocalStore::write(const QString &key, Json value)
{
    ensureLoaded();
    (*m_values)[key.toStdString()] = std::move(value);
    if (m_batchDepth > 0)
        m_unsaved = true;
    else
        save();
}

void LocalStore::beginBatch()
{
    ++m_batchDepth;
}

void LocalStore::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_unsaved)
        return;
    m_unsaved = false;
    save();
}

void LocalStore::setMemoryOnlyKeys(const QSet<QString> &keys)
{
    m_memoryOnly = keys;
}

void LocalStore::setSanitiser(Sanitiser sanitiser)
{
    m_sanitiser = std::move(sanitiser);
}

void LocalStore::setFolder(const QString &dir)
{
    m_folder = dir;
    reload();
}

QString LocalStore::folder() const
{
    return m_folder;
}

QString LocalStore::filePath() const
{
    return QDir(m_folder).filePath(kFileName);
}

QString LocalStore::backupPath() const
{
    return QDir(m_folder).filePath(kBackupName);
}

void LocalStore::reload()
{
    m_loaded = false;
    ensureLoaded();
}

void LocalStore::clearMemory()
{
    *m_values = Json::object();
    m_loaded = true;
}

void LocalStore::ensureLoaded() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    *m_values = readObject(filePath());
    if (m_values->is_null() && QFile::exists(filePath())) {
        Log::warning(QStringLiteral("Local store file damaged, reading its backup"));
        *m_values = readObject(backupPath());
    } else if (m_values->is_null()) {
        *m_values = readObject(backupPath());
    }
    if (!m_values->is_object())
        *m_values = Json::object();
}

// Null when the file is missing or does not hold a JSON object (nested too
// deeply counts as damaged).
Json LocalStore::readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    const QByteArray bytes = file.readAll();
    Json value = JsonParse::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return value.is_object() ? value : Json();
}

Json LocalStore::fileContent() const
{
    // The keys are distinct already: each is appended, never looked up, so
    // that a save stays linear in the number of keys.
    Json content = Json::object();
    auto &members = static_cast<Json::object_t::Container &>(content.get_ref<Json::object_t &>());
    members.reserve(m_values->size());
    for (auto it = m_values->begin(); it != m_values->end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        if (m_memoryOnly.contains(key))
            continue;
        members.emplace_back(it.key(), m_sanitiser ? m_sanitiser(key, it.value()) : it.value());
    }
    return content;
}

// The backup is written first, so one of the two files always holds a
// complete state even if the run ends in the middle of a save; a backup that
// cannot be written (a full disk) leaves the main file alone.
void LocalStore::save() const
{
    if (!QDir().mkpath(m_folder)) {
        Log::warning(QStringLiteral("Local store folder cannot be created: %1").arg(m_folder));
        return;
    }
    const std::string text = fileContent().dump(-1, ' ', false, Json::error_handler_t::replace);
    const QByteArray bytes(text.data(), qsizetype(text.size()));
    QString failure = AtomicFile::write(backupPath(), bytes);
    if (failure.isEmpty())
        failure = AtomicFile::write(filePath(), bytes);
    if (!failure.isEmpty())
        Log::warning(QStringLiteral("Local store file cannot be saved in %1: %2").arg(m_folder, failure));
}
