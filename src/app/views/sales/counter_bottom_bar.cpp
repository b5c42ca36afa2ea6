/*
 * The bar of text buttons under the counter. Each button re-emits its click as a signal of its
 * own, and the three main buttons are each followed by a " | " separator. The code area holds both
 * "INSERIR CÓDIGO" and a code label; showCode displays one of the two and reports the change to
 * DialogOverlay. The bar starts in the no-code state.
 */
#include "app/views/sales/counter_bottom_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/routes/dialog_overlay.h"
#include "app/widgets/app_style.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/visibility_detector.h"

CounterBottomBar::CounterBottomBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("counterBottomBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 8);
    layout->setSpacing(4);

    QPushButton *professional =
        barButton(QStringLiteral("changeProfessionalButton"), QStringLiteral("ALTERAR PROFISSIONAL"));
    QPushButton *customer = barButton(QStringLiteral("changeCustomerButton"), QStringLiteral("ALTERAR CLIENTE"));
    QPushButton *position = barButton(QStringLiteral("registerPositionButton"), QStringLiteral("POSIÇÃO DO CAIXA"));
    connect(professional, &QPushButton::clicked, this, &CounterBottomBar::professionalRequested);
    connect(customer, &QPushButton::clicked, this, &CounterBottomBar::customerRequested);
    connect(position, &QPushButton::clicked, this, &CounterBottomBar::positionRequested);
    // buildCodeArea must run before the layout loop, because it creates m_detector, which is
    // placed right after the separators.
    buildCodeArea();

    // Each of the three buttons, the last one included, gets a separator, so one " | " stands
    // between "POSIÇÃO DO CAIXA" and the code area.
    for (QWidget *part : {static_cast<QWidget *>(professional), static_cast<QWidget *>(customer),
                          static_cast<QWidget *>(position)}) {
        layout->addWidget(part);
        auto *separator = new QLabel(QStringLiteral(" | "), this);
        separator->setObjectName(QStringLiteral("bottomBarSeparator"));
        layout->addWidget(separator);
    }
    // The code area reaches the bar only through m_detector, which was built around it.
    layout->addWidget(m_detector);
    layout->addStretch();
    // Starts with the button shown and the label hidden and empty.
    showCode(std::nullopt);
}

void CounterBottomBar::buildCodeArea()
{
    m_codeArea = new QWidget;
    m_codeArea->setObjectName(QStringLiteral("codeArea"));
    auto *codeLayout = new QHBoxLayout(m_codeArea);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    m_insertCode = barButton(QStringLiteral("insertCodeButton"), QStringLiteral("INSERIR CÓDIGO"));
    // barButton parents buttons to the bar; this one is moved into the code area so it lives and
    // lays out there.
    m_insertCode->setParent(m_codeArea);
    connect(m_insertCode, &QPushButton::clicked, this, &CounterBottomBar::insertCodeRequested);
    m_codeLabel = PlainText::label(m_codeArea);
    m_codeLabel->setObjectName(QStringLiteral("shownCodeLabel"));
    AppStyle::setRole(m_codeLabel, "codeText");
    codeLayout->addWidget(m_insertCode);
    codeLayout->addWidget(m_codeLabel);
    m_detector = new VisibilityDetector(m_codeArea, this);
}

QPushButton *CounterBottomBar::barButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    AppStyle::setRole(button, "textButton");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void CounterBottomBar::showCode(const std::optional<QString> &code)
{
    m_insertCode->setVisible(!code.has_value());
    m_codeLabel->setVisible(code.has_value());
    // For example, showCode("7891") hides the button and shows "CÓDIGO: 7891"; std::nullopt brings
    // the button back and empties the label.
    m_codeLabel->setText(code ? QStringLiteral("CÓDIGO: ") + *code : QString());
    // Every change in what the bar shows is reported, whichever way it goes.
    DialogOverlay::beneathChanged(this);
}
