/*
 * A QListView of customer cards painted by CustomerCardDelegate. It sends every way of acting on a
 * card through choose and requestEdit, which check the row before emitting: delegate clicks,
 * Space, Return and Enter, the F2 action, and an assistive tool's actions. An accessibility
 * factory, installed once, gives the view a list interface whose children are per-row card
 * interfaces. These are registered the first time they are read and kept by row in
 * m_accessibleCards. The cache is cleared before each model reset and when the view is destroyed,
 * since the rows it points to no longer hold.
 */
#include "app/views/sales/customer_results_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeyEvent>
#include <QPointer>

#include "app/views/sales/customer_card_delegate.h"
#include "app/views/sales/customer_results_model.h"

namespace {

// The edit action's name is the edit button's caption.
const QString kCustomerResultsEditAction = CustomerCardDelegate::kEditText;

// One card as an assistive tool reads it: a list entry named by its customer,
// described by its other texts, pressed to pick it.
class CustomerCardAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // A card is a row number plus a guarded pointer to the view. It has no QObject of its own, so
    // every query first checks isValid.
    CustomerCardAccessible(CustomerResultsView *view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    // A card stays valid only while the view exists and its row is still within the model.
    bool isValid() const override { return m_view && m_row < m_view->resultsModel()->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    // The parent is the view's own interface, which the factory below provides.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    // With the view gone this gives an invalid index.
    QModelIndex index() const { return m_view ? m_view->resultsModel()->index(m_row) : QModelIndex(); }
    int row() const { return m_row; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QModelIndex at = index();
        // The name is the customer's short name. The description joins the non-empty details with
        // ", ", so a customer with a tax id and a phone but no e-mail reads as the tax id, a
        // comma, then the phone. Other kinds of text are empty.
        if (t == QAccessible::Name)
            return at.data(Qt::AccessibleTextRole).toString();
        if (t != QAccessible::Description)
            return {};
        QStringList parts;
        for (int role : {CustomerResultsModel::TaxIdRole, CustomerResultsModel::EmailRole,
                         CustomerResultsModel::PhoneRole}) {
            const QString part = at.data(role).toString();
            if (!part.isEmpty())
                parts << part;
        }
        return parts.join(QStringLiteral(", "));
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, and assistive tools expect screen coordinates,
        // hence the mapping.
        const QRect shown = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        // Only the view's current row counts as focused, and only while the view itself has the
        // focus.
        s.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        s.invisible = !m_view->isVisible();
        // A card scrolled out of the viewport is marked offscreen.
        s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index()));
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the only extra interface offered.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // Two actions: the press, which picks the customer, and edit.
    QStringList actionNames() const override { return {pressAction(), kCustomerResultsEditAction}; }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction())
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        // Any action other than the press is given F2, the edit action's shortcut.
        return {QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText)};
    }
    void doAction(const QString &action) override
    {
        // A stale card, whose view is gone or whose row has been removed, ignores actions.
        if (!isValid())
            return;
        if (action == pressAction())
            m_view->choose(m_row);
        else if (action == kCustomerResultsEditAction)
            m_view->requestEdit(m_row);
    }

private:
    // QPointer turns null when the view is destroyed, which isValid relies on.
    QPointer<CustomerResultsView> m_view;
    int m_row;
};

// The list of cards: its entries are the cards of the rows, made as they are read.
class CustomerResultsAccessible : public QAccessibleWidget
{
public:
    explicit CustomerResultsAccessible(CustomerResultsView *view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }

    CustomerResultsView *view() const { return static_cast<CustomerResultsView *>(widget()); }

    // One child for each row of the model.
    int childCount() const override { return view()->resultsModel()->rowCount(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The view registers each card once, so asking for the same row twice gives the same
        // interface.
        return QAccessible::accessibleInterface(view()->accessibleCardId(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only card interfaces have a row; any other child gives -1.
        const auto *card = dynamic_cast<const CustomerCardAccessible *>(child);
        return card && card->isValid() ? card->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The screen point is mapped into the viewport before the view hit-tests it.
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        // No card has the focus unless the view has it and has a current row.
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }
};

QAccessibleInterface *customerResultsAccessibleFactory(const QString &className, QObject *object)
{
    // The factory answers only for CustomerResultsView widgets and returns null for everything
    // else, so Qt's usual interfaces still serve other widgets.
    if (className == QLatin1String("CustomerResultsView") && object && object->isWidgetType())
        return new CustomerResultsAccessible(static_cast<CustomerResultsView *>(object));
    return nullptr;
}

} // namespace

CustomerResultsView::CustomerResultsView(CustomerResultsModel *model, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_delegate(new CustomerCardDelegate(this))
{
    // A function-local static is initialised once, so the factory is installed by the first view
    // only, however many views are made.
    static const bool installed = [] {
        QAccessible::installFactory(&customerResultsAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setModel(model);
    setItemDelegate(m_delegate);
    // No selection and no item editors: picking a card is done through the signals, not by
    // selecting it.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no horizontal scroll bar, each card is as wide as the list.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cards are tall, so scrolling goes by pixels rather than by whole rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The first cards are laid out and drawn at once, the rest a batch at a time after.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The cards lie on the screen's own background, as separate cards.
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_delegate, &CustomerCardDelegate::chosen, this, [this](const QModelIndex &index) { choose(index.row()); });
    connect(m_delegate, &CustomerCardDelegate::editRequested, this,
            [this](const QModelIndex &index) { requestEdit(index.row()); });
    // The cached cards are dropped before the reset, since their row numbers will refer to new
    // customers.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &CustomerResultsView::forgetAccessibleCards);

    m_edit = new QAction(CustomerCardDelegate::kEditText, this);
    m_edit->setShortcut(QKeySequence(Qt::Key_F2));
    // F2 works only while the view has the focus. An invalid current index gives row -1, which
    // requestEdit ignores.
    m_edit->setShortcutContext(Qt::WidgetShortcut);
    connect(m_edit, &QAction::triggered, this, [this] { requestEdit(currentIndex().row()); });
    addAction(m_edit);
}

CustomerResultsView::~CustomerResultsView()
{
    // The registered card interfaces are deleted with the view, so none outlives it.
    forgetAccessibleCards();
}

// This builds the same option the view gives its delegate, with the row's rectangle, so callers
// get the geometry exactly as it is painted.
CustomerCardDelegate::CardLayout CustomerResultsView::cardLayout(int row) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(m_model->index(row));
    return m_delegate->cardLayout(option, m_model->index(row));
}

void CustomerResultsView::choose(int row)
{
    // Rows outside the model, such as -1 from an invalid current index, are ignored.
    if (row >= 0 && row < m_model->rowCount())
        emit chosen(row);
}

void CustomerResultsView::requestEdit(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        emit editRequested(row);
}

QAccessible::Id CustomerResultsView::accessibleCardId(int row)
{
    // A row already registered keeps its id.
    auto found = m_accessibleCards.constFind(row);
    if (found != m_accessibleCards.cend())
        return *found;
    // The new interface is registered with QAccessible, which keeps it until
    // deleteAccessibleInterface is called.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new CustomerCardAccessible(this, row));
    m_accessibleCards.insert(row, id);
    return id;
}

void CustomerResultsView::forgetAccessibleCards()
{
    for (QAccessible::Id id : std::as_const(m_accessibleCards))
        QAccessible::deleteAccessibleInterface(id);
    m_accessibleCards.clear();
}

void CustomerResultsView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Any modifier other than the keypad one leaves the key to the list. Shift+Space is not a
        // pick, but Enter on the keypad is.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        event->accept();
        choose(currentIndex().row());
        return;
    default:
        break;
    }
    // Other keys, such as the arrows, go to QListView, which moves the current card.
    QListView::keyPressEvent(event);
}
