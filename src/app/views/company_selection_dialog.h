#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "app/models/company.h"
#include "app/widgets/modal_dialog.h"

class ApplicationController;
class QPushButton;

// Lists the operator's companies after sign-in. Choosing one stores its id
// at once, closes the dialog and asks the back office to switch to it; the
// home shell opens when the back office agrees.
class CompanySelectionDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit CompanySelectionDialog(QList<Company> companies, QWidget *parent = nullptr);
    ~CompanySelectionDialog() override;

    const QList<Company> &companies() const { return m_companies; }
    std::optional<Company> selected() const { return m_selected; }
    QList<QPushButton *> buttons() const { return m_buttons; }

private:
    void select(int index);
    void confirmSelection();

    QList<Company> m_companies;
    QList<QPushButton *> m_buttons;
    std::optional<Company> m_selected;
    std::shared_ptr<ApplicationController> m_application;
};
