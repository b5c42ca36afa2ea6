#include "app/controllers/controller_binding.h"

#include <QEvent>
#include <QWidget>

#include "app/routes/navigator_of.h"

namespace {

// Watches a screen built before it was put in a window and binds it the
// first time it is shown in one; it goes once it has bound.
class BindWhenShown : public QObject
{
public:
    BindWhenShown(QWidget *screen, std::function<void(Navigator &)> bind)
        : QObject(screen)
        , m_screen(screen)
        , m_bind(std::move(bind))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::Show) {
            if (Navigator *navigator = navigatorOf(m_screen)) {
                m_screen->removeEventFilter(this);
                m_bind(*navigator);
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_screen;
    std::function<void(Navigator &)> m_bind;
};

} // namespace

namespace ControllerBinding {

void whenInWindow(QWidget *screen, std::function<void(Navigator &)> bind)
{
    if (Navigator *navigator = navigatorOf(screen)) {
        bind(*navigator);
        return;
    }
    new BindWhenShown(screen, std::move(bind));
}

} // namespace ControllerBinding
