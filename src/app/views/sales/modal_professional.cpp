/*
 * Builds the professional picker. The constructor sets up the dialog, an empty tile area and the
 * close button, then starts a fetch that does not block. When the answer arrives,
 * showProfessionals keeps the list and adds one tile per professional. sizeTiles sets the tiles'
 * width after each fetch and again whenever the dialog is shown, since the window's width may have
 * changed. A tap on a tile goes through choose, which reports the professional to the callback and
 * then closes the dialog.
 */
#include "app/views/sales/modal_professional.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/counter_controller.h"
#include "app/views/sales/professional_tile.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/flow_layout.h"

namespace {

const QString kTitle = QStringLiteral("SELECIONE O(A) PROFISSIONAL");

} // namespace

ModalProfessional::ModalProfessional(OnSelect onSelect, QWidget *parent)
    : ModalDialog(QStringLiteral("modalProfessional"), kTitle, parent)
    , m_controller(bindController<CounterController>(this))
    , m_onSelect(std::move(onSelect))
{
    // A smaller window gets less; the tiles then scroll.
    setPreferredSize(QSize(1050, 750));
    AppStyle::setWeight(titleLabel(), AppStyle::Weight::Bold);
    layout()->setContentsMargins(24, 24, 24, 24);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("professionalList"));
    m_flow = new FlowLayout(m_list, 8);
    body()->addWidget(m_list, 1);

    m_close = addButton(QStringLiteral("modalProfessionalCloseButton"), QStringLiteral("Fechar"), AppTheme::disabled());
    AppStyle::setRole(m_close, QStringLiteral("closeButton"));
    connect(m_close, &QPushButton::clicked, this, &ModalDialog::closeDialog);

    // Each new picker starts its own fetch here, so the list is loaded afresh. The constructor
    // returns before the answer arrives, and the tile area stays empty until then.
    fetchProfissionals();
}

ModalProfessional::~ModalProfessional() = default;

// On a failure the picker keeps its title and "Fechar" only.
void ModalProfessional::fetchProfissionals()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Loading the professionals"),
                        [](std::shared_ptr<CounterController> controller,
                           QPointer<ModalProfessional> picker) -> QCoro::Task<> {
                            QList<Professional> professionals = co_await controller->fetchProfessionals();
                            if (picker)
                                picker->showProfessionals(std::move(professionals));
                        });
}

void ModalProfessional::showProfessionals(QList<Professional> professionals)
{
    m_allprofessional = std::move(professionals);
    for (int i = 0; i < m_allprofessional.size(); ++i) {
        const Professional &professional = m_allprofessional.at(i);
        auto *tile = new ProfessionalTile(professional, i, m_list);
        // Without an id there is nothing to report.
        tile->setEnabled(professional.id.has_value());
        // The lambda holds its own copy of the professional, so each tile reports the data it was
        // built from.
        connect(tile, &QPushButton::clicked, this, [this, professional] { choose(professional); });
        m_flow->addWidget(tile);
        m_tiles.append(tile);
    }
    sizeTiles();
}

void ModalProfessional::showEvent(QShowEvent *event)
{
    ModalDialog::showEvent(event);
    // The window may have a different width by the time the dialog is shown, so the tiles are
    // sized again against it.
    sizeTiles();
}

// A tile is a fifth of the window's width less 100, never narrower than its avatar.
void ModalProfessional::sizeTiles()
{
    // For a 1050-wide window, 1050 / 5 = 210, less 100 is 110, which is below 116, so the tiles
    // are 116 wide. A 1400-wide window gives 280 - 100 = 180.
    const int width = std::max(window()->width() / 5 - 100, 116);
    for (ProfessionalTile *tile : std::as_const(m_tiles))
        tile->setFixedWidth(width);
}

void ModalProfessional::choose(const Professional &professional)
{
    // Tiles without an id are disabled, but choose still checks, since nothing can be reported
    // without one.
    if (!professional.id)
        return;
    // The callback may destroy this dialog. The QPointer then turns null, and closeDialog is
    // skipped.
    QPointer<ModalProfessional> self(this);
    if (m_onSelect)
        m_onSelect(*professional.id, professional.name.value_or(QString()), professional.avatarUrl.value_or(QString()));
    if (self)
        closeDialog();
}
