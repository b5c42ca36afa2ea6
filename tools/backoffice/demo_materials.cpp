/*
 * Adds two supplies, each with an id and an available quantity but no minimum; one of them has
 * nothing available.
 */
#include "demo_materials.h"

#include "back_office_state.h"

void DemoMaterials::seed(BackOfficeState &state)
{
    const struct
    {
        const char *name;
        qint64 available;
    } unwatched[] = {{"Papel toalha", 24}, {"Algodão", 0}};
    for (const auto &material : unwatched) {
        state.list("materials").push_back(
            {{"id", state.nextId("materials")}, {"name", material.name}, {"available", material.available}});
    }
}
