#include "app/views/customers/customer_info.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/costomer_controller.h"
#include "app/routes/app_routes.h"
#include "app/routes/navigator.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/icons.h"
#include "app/widgets/record_table.h"
#include "platform/decimal_text.h"
#include "platform/money_text.h"

namespace {

const QString kShowSale = QStringLiteral("ShowSale");
constexpr int kShowColumn = 3;
constexpr int kDetailsContentHeight = 500;

const QStringList kLabels = {QStringLiteral("Nome Completo:"), QStringLiteral("CPF:"),
                             QStringLiteral("E-mail"),          QStringLiteral("Data de Nascimento"),
                             QStringLiteral("Telefone"),        QStringLiteral("Endereço")};

// A JSON value as text: a string as it is, a number or a boolean in its JSON
// form, anything absent or null empty.
QString customerInfoText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null() || value.is_object() || value.is_array())
        return QString();
    return QString::fromStdString(value.dump());
}

Json customerInfoAt(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

// The day of an ISO-8601 date-time in the zone the text gives (UTC for "Z"),
// or the day written when it gives none.
std::optional<QDate> customerInfoIsoDay(const QString &text, bool toUtc)
{
    // A bare date; QDate would also read the date part of a date-time.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    if (toUtc && moment.timeSpec() != Qt::LocalTime)
        return moment.toUTC().date();
    return moment.date();
}

QString customerInfoSaleValue(const Json &total)
{
    double amount = 0;
    if (total.is_number())
        amount = total.get<double>();
    else if (total.is_string())
        amount = DecimalText::parse(total.get<std::string>()).value_or(0);
    return QStringLiteral("R$") + MoneyText::brl(amount);
}

QList<RecordColumn<CustomerInfo::SaleRow>> customerInfoColumns()
{
    using Column = RecordColumn<CustomerInfo::SaleRow>;
    using Row = CustomerInfo::SaleRow;
    return {
        Column(QStringLiteral("Data"), [](const Row &r) { return r.date; }),
        Column(QStringLiteral("Profissional"), [](const Row &r) { return r.salesman; }),
        Column(QStringLiteral("Valor"), [](const Row &r) { return r.value; }),
        Column(QString(), {}, Qt::AlignCenter),
    };
}

} // namespace

CustomerInfo::CustomerInfo(qint64 customerId, QWidget *parent)
    : ModalDialog(QStringLiteral("customerInfo"), QStringLiteral("Detalhes do Cliente"), parent)
    , m_customerId(customerId)
    , m_controller(bindController<CostomerController>(this))
{
    setPreferredSize(QSize(900, -1));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    columns->addWidget(buildDetailsColumn(), 1);
    columns->addWidget(buildSalesColumn(), 2);
    body()->addLayout(columns);
    scrollArea()->setMaximumHeight(kDetailsContentHeight);

    auto *close = addButton(QStringLiteral("customerInfoCloseButton"), QStringLiteral("FECHAR"), AppTheme::primary());
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    setDefaultButton(close);
    setDetails(Json::object());
    fetchDetails();
}

CustomerInfo::~CustomerInfo() = default;

QWidget *CustomerInfo::buildDetailsColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kLabels.size(); ++i) {
        auto *label = new QLabel(kLabels.at(i), column);
        label->setObjectName(QStringLiteral("customerInfoLabel%1").arg(i));
        AppStyle::setWeight(label, AppStyle::Weight::Bold);
        auto *value = new QLabel(column);
        value->setObjectName(QStringLiteral("customerInfoValue%1").arg(i));
        value->setAccessibleName(kLabels.at(i));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(label);
        layout->addWidget(value);
        layout->addSpacing(8);
        m_values.append({kLabels.at(i), value});
    }
    layout->addStretch();
    return column;
}

QWidget *CustomerInfo::buildSalesColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(QStringLiteral("ÚLTIMOS ATENDIMENTOS NA UNIDADE"), column);
    heading->setObjectName(QStringLiteral("customerInfoSalesHeading"));
    AppStyle::setWeight(heading, AppStyle::Weight::Bold);
    layout->addWidget(heading);

    RowAction show;
    show.id = kShowSale;
    show.name = QStringLiteral("Detalhes da venda");
    show.column = kShowColumn;
    show.icon = Icons::icon(Icons::Glyph::Search, QColor(0x61, 0x61, 0x61));
    m_model = new RecordTableModel<SaleRow>(customerInfoColumns(), this);
    m_model->setRowActions([](const SaleRow &row) { return row.id ? QStringList{kShowSale} : QStringList(); });
    m_table = new RecordTable({show}, QStringLiteral("customerInfoSale"), column);
    m_table->setObjectName(QStringLiteral("customerInfoSales"));
    m_table->setModel(m_model);
    QTableView *view = m_table->view();
    view->setObjectName(QStringLiteral("customerInfoSalesTable"));
    view->setAccessibleName(QStringLiteral("Últimos atendimentos na unidade"));
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->setSectionResizeMode(kShowColumn, QHeaderView::Fixed);
    view->horizontalHeader()->resizeSection(kShowColumn, 60);
    view->setMinimumHeight(240);
    m_table->setRowDescription([this](int row) {
        const SaleRow &sale = m_model->record(row);
        return sale.date.trimmed() + QStringLiteral(", ") + sale.salesman + QStringLiteral(", ") + sale.value;
    });
    keepEnter(m_table);
    connect(m_table, &RecordTable::actionTriggered, this, [this](const QString &, int row) { showSale(row); });
    layout->addWidget(m_table, 1);
    return column;
}

QString CustomerInfo::valueOf(const QString &label) const
{
    for (const auto &[name, value] : m_values) {
        if (name == label)
            return value->text();
    }
    return QString();
}

QString CustomerInfo::textOf(const Json &details, const char *key)
{
    return customerInfoText(customerInfoAt(details, key));
}

QString CustomerInfo::firstOf(const Json &details, const char *list, const char *key)
{
    const Json entries = customerInfoAt(details, list);
    if (!entries.is_array() || entries.empty())
        return QStringLiteral(" - ");
    return customerInfoText(customerInfoAt(entries.front(), key));
}

// A birth date that is no ISO text (as some dialogs store it) shows as stored.
QString CustomerInfo::birthDateText(const Json &details)
{
    const QString text = textOf(details, "birthdate");
    if (text.isEmpty())
        return QString();
    const std::optional<QDate> day = customerInfoIsoDay(text, false);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString CustomerInfo::addressText(const Json &details)
{
    const QString address = textOf(details, "address");
    const QString number = textOf(details, "address_number");
    const QString city = textOf(customerInfoAt(details, "city"), "name");
    const QString state = textOf(customerInfoAt(details, "state"), "full_name");
    if (address.isEmpty() || number.isEmpty() || city.isEmpty() || state.isEmpty())
        return QStringLiteral("-");
    return address + QStringLiteral(", ") + number + QStringLiteral(" - ") + city + QStringLiteral(" - ") + state;
}

QList<CustomerInfo::SaleRow> CustomerInfo::salesOf(const Json &details)
{
    QList<SaleRow> rows;
    const Json sales = customerInfoAt(details, "sales");
    if (!sales.is_array())
        return rows;
    for (const Json &sale : sales) {
        SaleRow row;
        const Json id = customerInfoAt(sale, "id");
        if (id.is_number_integer())
            row.id = id.get<qint64>();
        const std::optional<QDate> day = customerInfoIsoDay(textOf(sale, "created_at"), true);
        row.date = day ? QStringLiteral(" ") + day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
        row.salesman = textOf(customerInfoAt(sale, "salesman"), "name");
        row.value = customerInfoSaleValue(customerInfoAt(sale, "total"));
        rows.append(row);
    }
    return rows;
}

void CustomerInfo::fetchDetails()
{
    // A failed load leaves the dialog as it is.
    startWithoutWaiting(m_controller, this, QStringLiteral("Customer details"),
                        [id = m_customerId](std::shared_ptr<CostomerController> controller,
                                            QPointer<CustomerInfo> dialog) -> QCoro::Task<> {
                            const Json details = co_await controller->details(id);
                            if (dialog)
                                dialog->setDetails(details);
                        });
}

void CustomerInfo::setDetails(const Json &details)
{
    const QStringList values = {textOf(details, "short_name"),
                                textOf(details, "federal_tax_id"),
                                firstOf(details, "emails", "address"),
                                birthDateText(details),
                                firstOf(details, "phones", "number"),
                                addressText(details)};
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i).second->setText(values.at(i));
    m_model->setRecords(salesOf(details));
}

void CustomerInfo::showSale(int row)
{
    if (row < 0 || row >= m_model->records().size() || !m_model->record(row).id)
        return;
    startWithoutWaiting(m_controller, this, QStringLiteral("Sale of a customer"),
                        [id = *m_model->record(row).id](std::shared_ptr<CostomerController> controller,
                                                        QPointer<CustomerInfo> dialog) -> QCoro::Task<> {
                            Sale sale = co_await controller->sale(id);
                            if (isOnScreen(dialog))
                                navigatorOf(dialog)->showDialog(Routes::salesInfo(std::move(sale)), true);
                        });
}
