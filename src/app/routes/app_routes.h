#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "app/models/combo_component.h"
#include "app/models/company.h"
#include "app/models/itens.h"

class QWidget;

// Builds every screen and dialog that is opened by object through the
// Navigator, so that controllers and the home shell need no view headers.
// Each call makes a fresh widget for the Navigator to own.
namespace Routes {

// Adds a row to the sale in progress: name, quantity, price, item id, item
// type, available, weighed-on-scale flag and the combo's components.
using AddRow = std::function<void(const QString &name, double quantity, double amount, qint64 itemId,
                                  const QString &itemType, double available, std::optional<bool> weightScale,
                                  std::optional<QList<ComboComponent>> items)>;
// Opens the weight dialog with a starting weight; it calls then(weight) when a
// weight is confirmed, and returns the dialog it opened (null for none).
using AskWeight = std::function<QWidget *(double initialWeight, std::function<void(double weight)> then)>;
// Reports the chosen professional: id, name and avatar address.
using OnProfessional = std::function<void(qint64 id, const QString &name, const QString &avatarUrl)>;

QWidget *login();
QWidget *forgetPassword();
QWidget *companySelection(QList<Company> companies);
// The home shell showing one section.
QWidget *home(int section);
// The screen of a home section; any index outside 0..8 gives the
// change-password form.
QWidget *section(int index);
QWidget *changePassword();
// The professional picker of the sale.
QWidget *modalProfessional(OnProfessional onSelect);
// The components of a combo.
QWidget *comboDetail(Item item);
// The item picker: adds through addRow, asks weights through askWeight.
QWidget *modalProducts(AddRow addRow, AskWeight askWeight);

} // namespace Routes
