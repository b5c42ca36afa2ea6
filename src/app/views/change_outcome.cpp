/*
 * Chooses what the operator sees once a change is answered: an error dialog on failure, otherwise
 * a two-second success card that, when a home section is set, replaces all routes with it on
 * closing.
 */
#include "app/views/change_outcome.h"

#include "app/routes/app_routes.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/success_card.h"

namespace {

constexpr int kChangeCardMs = 2000;

} // namespace

void ChangeOutcome::show(Navigator *navigator, bool done) const
{
    if (!navigator)
        return;
    if (!done) {
        ErrorDialog::open(navigator, failure);
        return;
    }
    if (!homeSection) {
        SuccessCard::open(navigator, success, kChangeCardMs);
        return;
    }
    // The callback runs when the card closes, so the navigator is held by a QPointer and
    // replaceAll is skipped if it has been destroyed by then.
    const QPointer<Navigator> home(navigator);
    SuccessCard::open(navigator, success, kChangeCardMs, navigator, [home, section = *homeSection] {
        if (home)
            home->replaceAll(Routes::home(section));
    });
}
