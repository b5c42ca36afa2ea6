#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class VisibilityDetector;

// The bar under the sales counter: "ALTERAR PROFISSIONAL", "ALTERAR CLIENTE",
// "POSIÇÃO DO CAIXA" and the code entry, which shows a typed or scanned code
// in place of "INSERIR CÓDIGO" for a while.
class CounterBottomBar : public QWidget
{
    Q_OBJECT
public:
    explicit CounterBottomBar(QWidget *parent = nullptr);

    // Shows the code, or "INSERIR CÓDIGO" when there is none.
    void showCode(const std::optional<QString> &code);

    // Where the scanner's keys arrive.
    QWidget *codeArea() const { return m_codeArea; }
    QPushButton *insertCodeButton() const { return m_insertCode; }
    QLabel *codeLabel() const { return m_codeLabel; }
    // Tells whether the code area is on screen.
    VisibilityDetector *visibilityDetector() const { return m_detector; }

signals:
    void professionalRequested();
    void customerRequested();
    void positionRequested();
    void insertCodeRequested();

private:
    QPushButton *barButton(const QString &objectName, const QString &text);
    void buildCodeArea();

    QWidget *m_codeArea = nullptr;
    QPushButton *m_insertCode = nullptr;
    QLabel *m_codeLabel = nullptr;
    VisibilityDetector *m_detector = nullptr;
};
