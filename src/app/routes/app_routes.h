#pragma once

#include <QList>

#include "app/models/company.h"

class QWidget;

// Builds every screen and dialog that is opened by object through the
// Navigator, so that controllers and the home shell need no view headers.
// Each call makes a fresh widget for the Navigator to own.
namespace Routes {

QWidget *login();
QWidget *forgetPassword();
QWidget *companySelection(QList<Company> companies);
// The home shell showing one section.
QWidget *home(int section);
// The screen of a home section; any index outside 0..8 gives the
// change-password form.
QWidget *section(int index);
QWidget *changePassword();

} // namespace Routes
