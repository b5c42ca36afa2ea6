/*
 * Declares the expense-category record with its single-map and list readers; its equality compares
 * the id and the name.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "platform/json.h"

// A financial category of a register expense.
struct Categorie
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Categorie fromJson(const Json &map);

    bool operator==(const Categorie &) const = default;
};

QList<Categorie> categoriesFromJsonArray(const Json &list);
