#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/widgets/modal_dialog.h"

class MaterialsController;

// "NOVO INSUMO": a material's name, its quantity in stock and the minimum to
// keep. "CONFIRMAR" sends it and leaves the dialog inert until the server
// answers: on success the success card opens, the dialog closes and calls
// onMaterialCreated; on failure the error dialog opens over it, still filled.
class NewMaterials : public ModalDialog
{
    Q_OBJECT
public:
    explicit NewMaterials(std::function<void()> onMaterialCreated, QWidget *parent = nullptr);
    ~NewMaterials() override;


private:
    struct Quantities
    {
        qint64 available = 0;
        qint64 minimum = 0;
    };

    QLineEdit *addLabelledField(const QString &objectName, const QString &label);
    QLineEdit *addQuantityField(const QString &objectName, const QString &label);
    // The two quantities when every field holds a valid value; shows the messages.
    std::optional<Quantities> validate();
    void confirm();
    void created();
    void failed();

    std::function<void()> m_onMaterialCreated;
    std::shared_ptr<MaterialsController> m_controller;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_available = nullptr;
    QLineEdit *m_minimum = nullptr;
};
