/*
 * Keeps controllers in a list of entries, each tagged with its type and its owning QObject. lookup
 * walks from the newest entry back, so a later put of the same type shadows an earlier one. When
 * an owner is destroyed, all of its entries are dropped.
 */
#include "app/controllers/controller_registry.h"

#include <algorithm>

ControllerRegistry::ControllerRegistry(QObject *parent)
    : QObject(parent)
{
}

ControllerRegistry::~ControllerRegistry() = default;

int ControllerRegistry::count() const
{
    return int(m_entries.size());
}

void ControllerRegistry::add(std::type_index type, std::shared_ptr<Controller> controller, QObject *owner)
{
    if (!controller || !owner)
        return;
    // The destroyed signal is connected once per distinct owner, so repeated puts for one owner
    // share a single cleanup connection.
    const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                   [owner](const Entry &e) { return e.owner == owner; });
    if (!known)
        connect(owner, &QObject::destroyed, this, [this, owner] { removeOwnedBy(owner); });
    m_entries.push_back(Entry{type, std::move(controller), owner});
}

std::shared_ptr<Controller> ControllerRegistry::lookup(std::type_index type) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        // owner is a QPointer, which turns null once the object dies, so entries left over from a
        // destroyed owner are skipped even before they are erased.
        if (it->type == type && it->owner)
            return it->controller;
    }
    return nullptr;
}

void ControllerRegistry::removeOwnedBy(QObject *owner)
{
    // Also sweeps any entry whose owner is already null, not only those of the owner that was just
    // destroyed.
    std::erase_if(m_entries, [owner](const Entry &e) { return e.owner.isNull() || e.owner == owner; });
}
