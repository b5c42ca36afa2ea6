#pragma once

#include <QList>

#include <memory>
#include <optional>

#include "app/models/categories.h"
#include "app/widgets/modal_dialog.h"

class EntriesController;
class QComboBox;
class QPlainTextEdit;

// A new expense of the open register: amount, category and description.
// "Confirmar" sends it (category id 0 when none was chosen) and closes.
class CostModal : public ModalDialog
{
    Q_OBJECT
public:
    static constexpr int kCategoryNameLength = 38;

    explicit CostModal(QWidget *parent = nullptr);
    ~CostModal() override;

    // The first `length` characters and "..." for a longer text.
    static QString truncateString(const QString &text, int length);

    const QList<Categorie> &categories() const { return m_categories; }
    std::optional<Categorie> selectedCategory() const { return m_selected; }

private:
    void fetchCategories();
    void setCategories(QList<Categorie> categories);
    void selectCategory(int index);
    void confirm();

    QList<Categorie> m_categories;
    std::optional<Categorie> m_selected;
    std::shared_ptr<EntriesController> m_controller;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_category = nullptr;
    QPlainTextEdit *m_description = nullptr;
};
