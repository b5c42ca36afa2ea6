/*
 * Shows one button per company in a wrapping flow layout, and a click both marks that button
 * selected and confirms at once. Confirming stores the company id on the application controller,
 * starts the company change without waiting, and closes the dialog. The request keeps only a
 * QPointer to the navigator. On success it replaces all routes with home section 0; on failure it
 * opens an error dialog.
 */
#include "app/views/company_selection_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controllers/application_controller.h"
#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/plain_text.h"

CompanySelectionDialog::CompanySelectionDialog(QList<Company> companies, QWidget *parent)
    : ModalDialog(QStringLiteral("companySelectionDialog"), QStringLiteral("SELECIONE A EMPRESA"), parent)
    , m_companies(std::move(companies))
    , m_application(bindController<ApplicationController>(this))
{
    setMinimumWidth(360);
    setMaximumWidth(720);
    titleLabel()->setObjectName(QStringLiteral("companySelectionTitle"));
    titleLabel()->setAlignment(Qt::AlignCenter);
    AppStyle::setRole(titleLabel(), QStringLiteral("title"));
    layout()->setContentsMargins(24, 24, 24, 24);
    layout()->setSpacing(20);

    auto *list = new QWidget(this);
    auto *flow = new FlowLayout(list, 8);
    for (int i = 0; i < m_companies.size(); ++i) {
        // A company without a name still gets a button, labelled with the literal text "null".
        auto *button = new QPushButton(PlainText::buttonText(m_companies.at(i).name.value_or(QStringLiteral("null"))), list);
        // The index suffix keeps each object name unique, for example companyButton0 and
        // companyButton1.
        button->setObjectName(QStringLiteral("companyButton%1").arg(i));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40);
        // A plain button: pressing it chooses, so it is announced as one.
        AppStyle::setRole(button, "choice");
        button->setProperty("selected", false);
        // The index is captured by value, so each button selects its own entry. select reads it
        // with at(), so m_companies must keep its size while the buttons exist.
        connect(button, &QPushButton::clicked, this, [this, i] { select(i); });
        flow->addWidget(button);
        m_buttons.append(button);
    }

    body()->addWidget(list);
}

CompanySelectionDialog::~CompanySelectionDialog() = default;

void CompanySelectionDialog::select(int index)
{
    m_selected = m_companies.at(index);
    for (int i = 0; i < m_buttons.size(); ++i)
        AppStyle::setLook(m_buttons.at(i), "selected", i == index);
    confirmSelection();
}

void CompanySelectionDialog::confirmSelection()
{
    if (!m_selected)
        return;
    // A company without an id cannot be chosen: no request could name it.
    if (!m_selected->id)
        return;
    const qint64 id = *m_selected->id;
    // The id is stored before the server confirms it, so it stays set even when changeCompany then
    // fails.
    m_application->setCompanyId(id);
    // The request goes on after the dialog has closed: its outcome acts
    // through the main window's navigator.
    QPointer<Navigator> navigator = navigatorOf(this);
    startWithoutWaiting(m_application, this, QStringLiteral("Company change"),
                        [id, navigator](std::shared_ptr<ApplicationController> application,
                                        QPointer<CompanySelectionDialog>) -> QCoro::Task<> {
                            // The coroutine's dialog parameter is ignored, because the dialog is
                            // closed right after this request starts.
                            const bool changed = co_await application->changeCompany(id);
                            if (!navigator)
                                co_return;
                            if (changed)
                                navigator->replaceAll(Routes::home(0));
                            else
                                ErrorDialog::open(navigator, QStringLiteral("Não foi selecionar a unidade! Tente novamente!"));
                        });
    // Without a navigator the dialog is not closed, but the request has already started.
    if (navigator)
        navigator->close(this);
}
