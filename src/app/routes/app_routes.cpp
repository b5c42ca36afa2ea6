#include "app/routes/app_routes.h"

#include "app/views/company_selection_dialog.h"
#include "app/views/forget_password_page.h"
#include "app/views/home_page.h"
#include "app/views/login_page.h"
#include "app/views/sales/combo_detail_modal.h"
#include "app/views/sales/modal_products.h"
#include "app/views/sales/modal_professional.h"
#include "app/views/section_placeholder.h"
#include "app/views/users/change_password.h"

namespace Routes {

QWidget *login()
{
    return new LoginPage;
}

QWidget *forgetPassword()
{
    return new ForgetPasswordPage;
}

QWidget *companySelection(QList<Company> companies)
{
    return new CompanySelectionDialog(std::move(companies));
}

QWidget *home(int section)
{
    return new HomePage(section);
}

QWidget *section(int index)
{
    switch (index) {
    case 0:
        return new SectionPlaceholder(QStringLiteral("Nova Venda"));
    case 1:
        return new SectionPlaceholder(QStringLiteral("Vendas"));
    case 2:
        return new SectionPlaceholder(QStringLiteral("Clientes"));
    case 3:
        return new SectionPlaceholder(QStringLiteral("Agenda"));
    case 4:
        return new SectionPlaceholder(QStringLiteral("Lançamentos"));
    case 5:
        return new SectionPlaceholder(QStringLiteral("Caixas"));
    case 6:
        return new SectionPlaceholder(QStringLiteral("Materiais"));
    case 7:
        return new SectionPlaceholder(QStringLiteral("Produtos"));
    case 8:
        return new SectionPlaceholder(QStringLiteral("Vendas por Profissional"));
    default:
        return changePassword();
    }
}

QWidget *changePassword()
{
    return new ChangePasswordModal;
}

QWidget *modalProfessional(OnProfessional onSelect)
{
    return new ModalProfessional(std::move(onSelect));
}

QWidget *comboDetail(Item item)
{
    return new ComboDetailModal(std::move(item));
}

QWidget *modalProducts(AddRow addRow, AskWeight askWeight)
{
    return new ModalProducts(std::move(addRow), std::move(askWeight));
}

} // namespace Routes
