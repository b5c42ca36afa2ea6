/*
 * Seeds appointment history by adding one entry for each kChanges text to every appointment, all
 * with the same user name and a single timestamp taken once from the state's clock. Ids come from
 * nextId for each entry. The texts are HTML fragments, including links, images, an event attribute
 * and a script tag, stored unchanged as changes_to_text.
 */
#include "demo_appointment_history.h"

#include "back_office_format.h"
#include "back_office_state.h"

namespace {
namespace demo_appointment_history {

const char *const kChanges[] = {
    "<p>Status alterado de <b>SCHEDULED</b> para <b>CONFIRMED</b></p>",
    "<p>Observação alterada: <i>cliente prefere a tarde</i></p>"
    "<p>Veja <a href=\"https://example.com/agenda\">a agenda</a>"
    "<img src=\"https://example.com/pixel.png\"><img src=\"file:///etc/passwd\"></p>",
    "<p onclick=\"alert(1)\">Horário <b>remarcado</b><script>alert(1)</script></p><ul><li>antes: 09:00</li>"
    "<li>depois: 10:30</li></ul>",
};

} // namespace demo_appointment_history
} // namespace

void DemoAppointmentHistory::seed(BackOfficeState &state)
{
    using namespace demo_appointment_history;
    const std::string when = BackOfficeFormat::dateTime(state.now());
    for (const BackOfficeJson &a : state.list("appointments")) {
        // Each appointment gets every change, e.g. two appointments give six entries.
        for (const char *change : kChanges) {
            state.list("appointment_history")
                .push_back({{"id", state.nextId("appointment_history")},
                            {"appointment_id", a["id"]},
                            {"user_name", "Ana Souza"},
                            {"changes_to_text", change},
                            {"created_at", when}});
        }
    }
}
