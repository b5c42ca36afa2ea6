#pragma once

#include <QVariant>

#include <functional>

#include "app/widgets/modal_dialog.h"

// Takes a discount up to a maximum and, optionally, its reason. "Aplicar"
// reports the value, asks for a recalculation and reports the reason, in
// that order, then closes; "Fechar" closes without reporting.
class DiscountDialog : public ModalDialog
{
    Q_OBJECT
public:
    DiscountDialog(std::function<void(double)> onApply, std::function<void(QVariant)> onRecalculate,
                   std::function<void(QString)> onReason, double initialValue, double maxDiscount,
                   QString initialReason, bool showReason, QWidget *parent = nullptr);

    QLineEdit *valueField() const { return m_value; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *applyButton() const { return m_apply; }

    // Whether value may be applied under maximum; both are compared in cents.
    static bool withinMaximum(double value, double maximum);

private:
    double value() const;
    void updateDiscountValidity();
    void apply();

    std::function<void(double)> m_onApply;
    std::function<void(QVariant)> m_onRecalculate;
    std::function<void(QString)> m_onReason;
    double m_maxDiscount;
    bool m_valid = false;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_apply = nullptr;
};
