#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "app/controllers/controller_registry.h"

class DialogOverlay;
class QStackedWidget;
class QWidget;
class SnackBarHost;

// The stack of routes of the main window. A page route is a full-window
// widget; a dialog route is a widget shown modally over everything below it
// (a QDialog's accept/reject/done also closes its route). The navigator takes
// ownership of every widget handed to it and deletes it with its route.
// Only the top route takes input: under a dialog, the rest is disabled.
class Navigator : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Page, Dialog };

    // host: the main window; the navigator lays its pages over the whole of it.
    explicit Navigator(QWidget *host);
    ~Navigator() override;

    // The navigator of the live main window (null when there is none).
    static Navigator *instance();

    void push(QWidget *page);
    // Removes the top route (page or dialog), then pushes page.
    void replace(QWidget *page);
    // Removes every route, dialogs included, then pushes page.
    void replaceAll(QWidget *page);
    // Closes the top route; the first page is never closed.
    void back();
    // Closes routes until only the first remains.
    void popUntilFirst();
    void showDialog(QWidget *dialog, bool dismissOnTapOutside = true);
    // Closes the route whose own widget is widget, wherever it is in the
    // stack; the last page is never closed. Returns whether a route was closed.
    bool close(QWidget *widget);
    // Closes the route holding child (its own widget or one inside it).
    bool closeRouteOf(QWidget *child);
    void showSnackBar(const QString &text, int durationMs = 4000);
    // A snack bar that stays until the operator closes it, or until the
    // snack bars of its key (when given) are withdrawn. Timed snack bars are
    // never held back by it.
    void showPersistentSnackBar(const QString &text, const QString &key = QString());
    void withdrawSnackBars(const QString &key);

    int count() const { return int(m_routes.size()); }
    QWidget *top() const;
    QWidget *at(int index) const;
    Kind kindAt(int index) const;
    // The page on screen (the top-most page route).
    QWidget *currentPage() const;
    // Index of the route holding widget, -1 when none does.
    int indexOf(const QWidget *widget) const;
    // Index of the route whose own widget is widget, -1 when none is.
    int indexOfRoute(const QObject *widget) const;

    SnackBarHost *snackBars() const { return m_snackBars; }
    ControllerRegistry &controllers() { return m_controllers; }

signals:
    void changed();

private:
    struct Route {
        Kind kind;
        // Identity only, never dereferenced: it still names the route while
        // its widget is being destroyed.
        const QObject *id;
        QPointer<QWidget> widget;
        QPointer<DialogOverlay> overlay;
        QPointer<QWidget> focusBefore;
    };

    void addPage(QWidget *page);
    bool closeAt(int index);
    void removeAt(int index);
    void removeTop();
    void forget(QObject *widget);
    void keepOnlyTopLive();
    void afterChange(QWidget *previousFocus = nullptr);

    static Navigator *s_instance;

    QWidget *m_host;
    QStackedWidget *m_pages;
    SnackBarHost *m_snackBars;
    ControllerRegistry m_controllers;
    QList<Route> m_routes;
};
