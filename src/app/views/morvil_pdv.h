#pragma once

#include <QWidget>

class Navigator;
class QApplication;

// The main window: titled "Morvil", it holds the Navigator and starts at the
// initial route. configure() gives the application its fixed look and the
// Brazilian Portuguese locale, the toolkit's own texts included.
class MorvilPDV : public QWidget
{
    Q_OBJECT
public:
    explicit MorvilPDV(QWidget *parent = nullptr);
    ~MorvilPDV() override;

    Navigator *navigator() const { return m_navigator; }
    QSize sizeHint() const override;

    // Returns whether the toolkit's pt_BR translation was found.
    static bool configure(QApplication &app);

private:
    Navigator *m_navigator = nullptr;
};
