#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <memory>

#include "app/models/professional.h"
#include "app/routes/app_routes.h"
#include "app/widgets/modal_dialog.h"

class CounterController;
class FlowLayout;
class ProfessionalTile;
class QPushButton;

// Lets the operator choose the professional of the sale from the users of
// the unit, loaded afresh each time it opens. A tap on a tile reports the
// professional (id, name, avatar address) and closes the dialog; "Fechar"
// closes it without reporting.
class ModalProfessional : public ModalDialog
{
    Q_OBJECT
public:
    using OnSelect = Routes::OnProfessional;

    explicit ModalProfessional(OnSelect onSelect, QWidget *parent = nullptr);
    ~ModalProfessional() override;

    QList<ProfessionalTile *> tiles() const { return m_tiles; }
    QPushButton *closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fetchProfissionals();
    void showProfessionals(QList<Professional> professionals);
    void choose(const Professional &professional);
    void sizeTiles();

    std::shared_ptr<CounterController> m_controller;
    OnSelect m_onSelect;
    QList<Professional> m_allprofessional;
    QList<ProfessionalTile *> m_tiles;
    QWidget *m_list = nullptr;
    FlowLayout *m_flow = nullptr;
    QPushButton *m_close = nullptr;
};
