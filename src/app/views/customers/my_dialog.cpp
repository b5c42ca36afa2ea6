/*
 * Builds the form for creating or editing a customer, filled from an existing Customer when one is
 * given. Each dropdown's selection lives in a string member (type, channel, city, state, country).
 * refresh copies these into the combo boxes after every load, so lists can arrive after the stored
 * values. States and channels load once at opening, and cities load per state. A postal-code
 * lookup fills the address fields and picks the state; LatestAnswer tickets drop stale answers.
 * enviar validates, then creates or updates through saveThen. The dialog closes on success and
 * stays open under an error on failure.
 */
#include "app/views/customers/my_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/controllers/controller_action.h"
#include "app/controllers/controller_binding.h"
#include "app/controllers/costomer_controller.h"
#include "app/models/json_reader.h"
#include "app/routes/navigator_of.h"
#include "app/widgets/accessible_combo_box.h"
#include "app/widgets/app_style.h"
#include "app/widgets/app_theme.h"
#include "app/widgets/masked_line_edit.h"
#include "app/widgets/error_dialog.h"
#include "app/widgets/plain_text.h"
#include "app/widgets/success_card.h"
#include "platform/diacritics.h"
#include "platform/log.h"
#include "platform/text_mask.h"
#include "platform/whole_number_text.h"

namespace {

const QString kContact = QStringLiteral("CONTACT");
const QString kCompany = QStringLiteral("COMPANY");
const QString kBrasil = QStringLiteral("Brasil");
const QString kRequired = QStringLiteral("Digite algo");
const QString kDigitsOnly = QStringLiteral("Digite apenas números");

const TextMask kCnpjMask(QStringLiteral("##.###.###/####-##"));
const TextMask kCpfMask(QStringLiteral("###.###.###-##"));
const TextMask kDateMask(QStringLiteral("##/##/####"));
const TextMask kPhoneMask(QStringLiteral("(##) #####-####"));
const TextMask kCepMask(QStringLiteral("#####-###"));

// A stored postal code of exactly eight characters gets the CEP mask; any other length is shown as
// stored.
constexpr int kCepLength = 8;

// 0 for an empty text; a text that is not a whole number also gives 0 (the
// dropdowns only ever hold ids, the number input is checked before).
qint64 idOf(const QString &text)
{
    // values() relies on this: an unset channel, city or state and an empty number are all sent as
    // 0.
    return WholeNumberText::readDigits(text).value_or(0);
}

// The tax-id mask of a person type: CPF for a person, CNPJ otherwise.
const TextMask &taxIdMask(const QString &type)
{
    // Any type other than "CONTACT", including an empty one, gets the CNPJ mask.
    return type == kContact ? kCpfMask : kCnpjMask;
}

// Whether a stored tax id has the digits of its person type's mask; one that
// has not is shown and edited as stored, so that no digit is ever dropped.
bool fitsTaxIdMask(const QString &stored, const QString &type)
{
    // Eleven stored digits fit a CONTACT, since the CPF mask has eleven '#'. The same digits do
    // not fit a COMPANY, whose CNPJ mask has fourteen.
    return TextMask::digitsOf(stored).size() == taxIdMask(type).digitCount();
}

// An ISO-8601 date or date-time shown as the calendar day it names (a local
// time that falls in a daylight-saving gap included); any other text is kept
// as it is.
QString shownBirthDate(const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    // A ten-character text is tried only as a bare ISO date. If it is invalid, it is kept
    // unchanged and never tried as a date-time.
    if (stored.size() == 10) {
        const QDate date = QDate::fromString(stored, Qt::ISODate);
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : stored;
    }
    try {
        // Longer texts go to the JSON reader's date-time parser, which throws ModelError when it
        // cannot read them; the catch then keeps the stored text.
        return JsonReader::parseIsoDateTime(stored, "birthdate").date().toString(QStringLiteral("dd/MM/yyyy"));
    } catch (const ModelError &) {
        return stored;
    }
}

QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QString();
}

} // namespace

MyDialog::MyDialog(std::optional<Customer> customer, QWidget *parent)
    : ModalDialog(QStringLiteral("myDialog"),
                  customer ? QStringLiteral("EDITAR CLIENTE") : QStringLiteral("NOVO CLIENTE"), parent)
    , m_customer(std::move(customer))
    , m_controller(bindController<CostomerController>(this))
{
    setMinimumWidth(1000);
    // Return never sends the form; the postal code keeps its own Enter.
    setReturnPressesButtons(false);
    buildForm();
    // Both loads run without waiting, and each answer calls refresh, so the stored choices appear
    // once their lists arrive.
    fetchStates();
    fetchChannels();
    if (m_customer) {
        fill(*m_customer);
        // Cities are fetched only for a stored non-zero state. A new customer gets cities once a
        // state is chosen.
        if (m_customer->stateId && *m_customer->stateId != 0)
            fetchCity(*m_customer->stateId);
    }
    // Runs before any list has loaded, so the type dropdown, placeholders and tax-id mask match
    // the stored type at once.
    refresh();
}

MyDialog::~MyDialog() = default;

QWidget *MyDialog::cellOf(QWidget *field, QLabel **error)
{
    auto *cell = new QWidget(this);
    cell->setObjectName(field->objectName() + QStringLiteral("Cell"));
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(field);
    // Without an out-pointer no error label is made. When there is one, the label starts hidden
    // and setError shows it.
    if (error) {
        auto *label = PlainText::label(cell);
        label->setObjectName(field->objectName() + QStringLiteral("Error"));
        label->setAccessibleName(field->accessibleName() + QStringLiteral(": erro"));
        AppStyle::setRole(label, QStringLiteral("errorText"));
        label->hide();
        column->addWidget(label);
        *error = label;
    }
    // The stretch keeps the field at the top when a neighbour's error label makes the row taller.
    column->addStretch();
    return cell;
}

QLineEdit *MyDialog::addInput(QLineEdit *field, const QString &objectName, const QString &hint)
{
    // The fields are created without a parent, so this hands their ownership to the dialog.
    field->setParent(this);
    field->setObjectName(objectName);
    field->setAccessibleName(hint);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(40);
    return field;
}

QComboBox *MyDialog::addDropdown(const QString &objectName, const QString &hint)
{
    auto *dropdown = new QComboBox(this);
    dropdown->setObjectName(objectName);
    AccessibleComboBox::name(dropdown, hint);
    // The placeholder shows while no item is current, which is how showChoices presents an empty
    // stored value.
    dropdown->setPlaceholderText(hint);
    dropdown->setMinimumHeight(40);
    dropdown->setMinimumWidth(160);
    return dropdown;
}

void MyDialog::buildForm()
{
    buildFields();
    QPushButton *close = addFormButton(QStringLiteral("customerCloseButton"), QStringLiteral("Fechar"),
                                       QStringLiteral("textButton"));
    QPushButton *send = addFormButton(QStringLiteral("customerSendButton"), QStringLiteral("Enviar"),
                                      QStringLiteral("choice"));
    layOutForm(close, send);
    connectFields();
    connect(close, &QPushButton::clicked, this, &ModalDialog::closeDialog);
    connect(send, &QPushButton::clicked, this, &MyDialog::enviar);
}

void MyDialog::buildFields()
{
    m_type = addDropdown(QStringLiteral("customerType"), QStringLiteral("Tipo de pessoa"));
    m_name = addInput(new QLineEdit, QStringLiteral("customerName"), QStringLiteral("Nome Fantasia"));
    m_channelBox = addDropdown(QStringLiteral("customerChannel"), QStringLiteral("Como nos conheceu"));
    m_taxId = new MaskedLineEdit;
    // The "CNPJ" hint is replaced by refreshType according to the chosen type.
    addInput(m_taxId, QStringLiteral("customerTaxId"), QStringLiteral("CNPJ"));
    m_birthDate = new MaskedLineEdit;
    addInput(m_birthDate, QStringLiteral("customerBirthDate"), QStringLiteral("Data de Nascimento"));
    m_birthDate->setTextMask(kDateMask);
    m_email = addInput(new QLineEdit, QStringLiteral("customerEmail"), QStringLiteral("Email"));
    m_phone = new MaskedLineEdit;
    addInput(m_phone, QStringLiteral("customerPhone"), QStringLiteral("Telefone"));
    m_phone->setTextMask(kPhoneMask);
    m_zip = new MaskedLineEdit;
    addInput(m_zip, QStringLiteral("customerZip"), QStringLiteral("CEP"));
    m_zip->setTextMask(kCepMask);
    m_cepButton = addFormButton(QStringLiteral("customerCepButton"), QStringLiteral("Buscar CEP"),
                                QStringLiteral("textButton"));
    m_address = addInput(new QLineEdit, QStringLiteral("customerAddress"), QStringLiteral("Endereço"));
    m_number = addInput(new QLineEdit, QStringLiteral("customerNumber"), QStringLiteral("Numero"));
    m_number->setInputMethodHints(Qt::ImhDigitsOnly);
    // The validator stops non-digits from being typed. fill can still set a stored non-numeric
    // number, which fill then flags.
    m_number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_number));
    m_complement = addInput(new QLineEdit, QStringLiteral("customerComplement"), QStringLiteral("Complemento"));
    m_neighborhood = addInput(new QLineEdit, QStringLiteral("customerNeighborhood"), QStringLiteral("Bairro"));
    m_cityBox = addDropdown(QStringLiteral("customerCity"), QStringLiteral("Cidade"));
    m_stateBox = addDropdown(QStringLiteral("customerState"), QStringLiteral("Estado"));
    m_country = addDropdown(QStringLiteral("customerCountry"), QStringLiteral("País"));
}

QPushButton *MyDialog::addFormButton(const QString &objectName, const QString &text, const QString &role)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    // With autoDefault off, a focused form button is not pressed by Return.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setRole(button, role);
    return button;
}

// Four rows of fields, then the buttons at the right.
void MyDialog::layOutForm(QPushButton *close, QPushButton *send)
{
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    // Each row is its own horizontal layout in column 0 of the grid. Rows can therefore hold
    // different numbers of cells, each stretching equally.
    auto row = [this](int index, const QList<QWidget *> &cells) {
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        for (QWidget *cell : cells)
            line->addWidget(cell, 1);
        m_grid->addLayout(line, index, 0);
    };
    // Kept so refreshType can hide the birth date for a company.
    m_birthDateCell = cellOf(m_birthDate);
    // Only name, tax id, email, phone and number get error labels, the fields that validate
    // checks.
    row(0, {cellOf(m_type), cellOf(m_name, &m_nameError), cellOf(m_channelBox), cellOf(m_taxId, &m_taxIdError)});
    row(1, {m_birthDateCell, cellOf(m_email, &m_emailError), cellOf(m_phone, &m_phoneError)});
    row(2, {cellOf(m_zip), cellOf(m_cepButton), cellOf(m_address), cellOf(m_number, &m_numberError),
            cellOf(m_complement)});
    row(3, {cellOf(m_neighborhood), cellOf(m_cityBox), cellOf(m_stateBox), cellOf(m_country)});
    // The filled "Enviar" has no padding of its own: both take the row's height.
    for (QPushButton *button : {close, send})
        button->setSizePolicy(button->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(send);
    m_grid->addLayout(buttons, 4, 0);
    body()->addLayout(m_grid);
}

void MyDialog::connectFields()
{
    connect(m_type, &QComboBox::activated, this, &MyDialog::chooseType);
    connect(m_stateBox, &QComboBox::activated, this, &MyDialog::chooseState);
    connect(m_channelBox, &QComboBox::activated, this,
            [this](int index) { m_channelText = m_channelBox->itemData(index).toString(); });
    connect(m_cityBox, &QComboBox::activated, this,
            [this](int index) { m_cityText = m_cityBox->itemData(index).toString(); });
    connect(m_country, &QComboBox::activated, this,
            [this](int index) { m_countryText = m_country->itemData(index).toString(); });
    // A tax id shown as stored gets its type's mask back once it is cleared.
    connect(m_taxId, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Fires only on the operator's edits, and only when the field has been emptied.
        if (m_taxIdAsStored && text.isEmpty()) {
            m_taxIdAsStored = false;
            refreshType();
        }
    });
    connect(m_zip, &QLineEdit::returnPressed, this, &MyDialog::buscarCep);
    connect(m_cepButton, &QPushButton::clicked, this, &MyDialog::buscarCep);
}

void MyDialog::fill(const Customer &customer)
{
    m_typeText = customer.contributorType.value_or(QString());
    m_name->setText(customer.shortName.value_or(QString()));
    // A customer without a channel gives "0", which selects an item only if some channel's id is
    // 0.
    m_channelText = QString::number(customer.channelId.value_or(0));
    const QString taxId = customer.federalTaxId.value_or(QString());
    // An empty stored tax id takes the mask. A non-empty one is shown raw, with the mask off, only
    // when its digit count does not fit the type.
    m_taxIdAsStored = !taxId.isEmpty() && !fitsTaxIdMask(taxId, m_typeText);
    // Example: a CONTACT with 11 stored digits is shown through the CPF mask, while 13 stored
    // digits are shown as stored.
    m_taxId->setText(m_taxIdAsStored ? taxId : taxIdMask(m_typeText).apply(taxId));
    m_birthDate->setText(shownBirthDate(customer.birthDate));
    m_email->setText(customer.email.value_or(QString()));
    m_phone->setText(customer.phone.value_or(QString()));
    const QString zip = customer.zip.value_or(QString());
    m_zip->setText(zip.size() == kCepLength ? kCepMask.apply(zip) : zip);
    m_address->setText(customer.address.value_or(QString()));
    const QString number = customer.addressNumber.value_or(QString());
    // A stored "0" shows as an empty number, and values() turns that empty text back into 0.
    m_number->setText(number == QStringLiteral("0") ? QString() : number);
    // Flagged while filling, so the error shows before the operator tries to send.
    if (!m_number->text().isEmpty() && !WholeNumberText::readDigits(m_number->text()))
        setError(m_numberError, kDigitsOnly);
    m_complement->setText(customer.complement.value_or(QString()));
    m_neighborhood->setText(customer.neighborhood.value_or(QString()));
    // Without an id the text is empty, so the dropdown starts with no item chosen.
    m_cityText = idText(customer.cityId);
    m_stateText = idText(customer.stateId);
    m_countryText = customer.country.value_or(QString());
}

void MyDialog::showChoices(QComboBox *dropdown, const QList<std::pair<QString, QString>> &entries,
                           const QString &text)
{
    // Blocked so that clearing and refilling the items emits none of the combo box's signals.
    const QSignalBlocker blocker(dropdown);
    dropdown->clear();
    for (const auto &[label, value] : entries)
        dropdown->addItem(label, value);
    // An empty text gives -1. A text among no item's data also gives -1 through findData, so an id
    // whose list has not loaded shows blank until a later refresh.
    dropdown->setCurrentIndex(text.isEmpty() ? -1 : dropdown->findData(text));
}

void MyDialog::refresh()
{
    showChoices(m_type, {{QStringLiteral("Pessoa Física"), kContact}, {QStringLiteral("Pessoa Jurídica"), kCompany}},
                m_typeText);
    QList<std::pair<QString, QString>> entries;
    for (const Channel &channel : std::as_const(m_channel))
        entries.append({channel.name.value_or(QString()), idText(channel.id)});
    showChoices(m_channelBox, entries, m_channelText);
    entries.clear();
    for (const City &city : std::as_const(m_city))
        entries.append({city.name.value_or(QString()), idText(city.id)});
    showChoices(m_cityBox, entries, m_cityText);
    entries.clear();
    for (const Statie &state : std::as_const(m_state))
        entries.append({state.fullName.value_or(QString()), idText(state.id)});
    showChoices(m_stateBox, entries, m_stateText);
    // The country list's first item is empty, but an empty stored text still selects no item
    // rather than that one.
    showChoices(m_country, {{QString(), QString()}, {kBrasil, kBrasil}}, m_countryText);
    // Runs last so placeholders, mask and the birth-date cell follow the current type.
    refreshType();
}

void MyDialog::refreshType()
{
    const bool person = m_typeText == kContact;
    m_name->setPlaceholderText(person ? QStringLiteral("Nome completo") : QStringLiteral("Nome Fantasia"));
    m_name->setAccessibleName(m_name->placeholderText());
    m_taxId->setPlaceholderText(person ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    m_taxId->setAccessibleName(m_taxId->placeholderText());
    // A tax id shown as stored gets no mask, so none of its digits are cut. Emptying the field
    // restores the type's mask through the textEdited handler.
    m_taxId->setTextMask(m_taxIdAsStored ? TextMask() : taxIdMask(m_typeText));
    // Hiding the cell keeps its text, and values() still sends it.
    m_birthDateCell->setVisible(person);
}

void MyDialog::chooseType(int index)
{
    m_typeText = m_type->itemData(index).toString();
    // The tax id is cleared because the other type's mask has a different digit count.
    m_taxId->clear();
    m_taxIdAsStored = false;
    refreshType();
}

// A state chosen by hand starts over with its own cities.
void MyDialog::chooseState(int index)
{
    m_stateText = m_stateBox->itemData(index).toString();
    m_cityText.clear();
    m_cityName.clear();
    // The city name and matches from a postal-code lookup are dropped, so they are not applied to
    // the new state's cities.
    m_filteredCity.clear();
    // The city shows as unchosen at once, before the new state's list arrives.
    refresh();
    // Item data is the state id as text. An empty or unreadable value starts no fetch.
    if (const auto id = WholeNumberText::readDigits(m_stateText))
        fetchCity(*id);
}

void MyDialog::fetchStates()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Loading the states"),
                        [](std::shared_ptr<CostomerController> controller,
                           QPointer<MyDialog> dialog) -> QCoro::Task<> {
                            QList<Statie> states = co_await controller->states();
                            if (dialog) {
                                // Replaces the whole list, and refresh then reselects the stored
                                // state.
                                dialog->m_state = std::move(states);
                                dialog->refresh();
                            }
                        });
}

void MyDialog::fetchChannels()
{
    startWithoutWaiting(m_controller, this, QStringLiteral("Loading the channels"),
                        [](std::shared_ptr<CostomerController> controller,
                           QPointer<MyDialog> dialog) -> QCoro::Task<> {
                            QList<Channel> channels = co_await controller->channels();
                            if (dialog) {
                                dialog->m_channel = std::move(channels);
                                dialog->refresh();
                            }
                        });
}

void MyDialog::fetchCity(qint64 stateId)
{
    // A new ticket per load, so only the answer to the newest load is applied.
    const LatestAnswer::Ticket ticket = m_cityLoads.next();
    startWithoutWaiting(m_controller, this, QStringLiteral("Loading the cities"),
                        [ticket, stateId](std::shared_ptr<CostomerController> controller,
                                          QPointer<MyDialog> dialog) -> QCoro::Task<> {
                            QList<City> cities = co_await controller->cities(stateId);
                            if (dialog)
                                dialog->applyCities(ticket, stateId, std::move(cities));
                        });
}

// Only the newest load counts, and only while its state is still the chosen one.
void MyDialog::applyCities(LatestAnswer::Ticket ticket, qint64 stateId, QList<City> cities)
{
    // Example: choosing state 12 and then 35 issues two tickets. An answer for 12 arriving last is
    // dropped, both by its ticket and because "12" is no longer the chosen state.
    if (!m_cityLoads.isLatest(ticket) || m_stateText != QString::number(stateId))
        return;
    m_city = std::move(cities);
    // m_cityName is set only by a postal-code lookup. Cities are matched to it with
    // Diacritics::sameName.
    if (!m_cityName.isEmpty()) {
        m_filteredCity.clear();
        for (const City &city : std::as_const(m_city)) {
            if (city.name && Diacritics::sameName(*city.name, m_cityName))
                m_filteredCity.append(city);
        }
        // The first matching city is chosen. With no match the city is left unchosen rather than
        // kept.
        m_cityText = m_filteredCity.isEmpty() ? QString() : idText(m_filteredCity.first().id);
    }
    refresh();
}

void MyDialog::buscarCep()
{
    const QString cep = m_zip->text();
    // An empty postal code starts no lookup and leaves the form as it is.
    if (cep.isEmpty())
        return;
    const LatestAnswer::Ticket ticket = m_lookups.next();
    startWithoutWaiting(m_controller, this, QStringLiteral("Postal-code lookup"),
                        [cep, ticket](std::shared_ptr<CostomerController> controller,
                                      QPointer<MyDialog> dialog) -> QCoro::Task<> {
                            const std::optional<CepAddress> address = co_await controller->buscarCep(cep);
                            // A newer lookup supersedes this one, and its answer alone is applied.
                            if (!dialog || !dialog->m_lookups.isLatest(ticket))
                                co_return;
                            if (!address) {
                                ErrorDialog::open(navigatorOf(dialog), QStringLiteral("CEP não encontrado!"));
                                co_return;
                            }
                            dialog->applyAddress(*address);
                        });
}

// Fills in order and stops at the first value the answer lacks; what was
// filled before stays.
void MyDialog::applyAddress(const CepAddress &address)
{
    // Checked before any field is written, so an answer that is too long changes nothing.
    if (!fitsTheForm(address)) {
        Log::warning(QStringLiteral("Postal-code lookup refused: a value longer than its field"));
        ErrorDialog::open(navigatorOf(this), QStringLiteral("Endereço do CEP longo demais!"));
        return;
    }
    const auto stop = [this](const char *key) {
        Log::warning(QStringLiteral("Postal-code lookup stopped: no text under \"%1\"").arg(QLatin1String(key)));
        // Refreshes so the dropdowns match whatever was filled before the stop.
        refresh();
    };
    if (!address.logradouro)
        return stop("logradouro");
    m_address->setText(*address.logradouro);
    if (!address.bairro)
        return stop("bairro");
    m_neighborhood->setText(*address.bairro);
    if (!address.uf)
        return stop("uf");
    const auto state = std::find_if(m_state.cbegin(), m_state.cend(),
                                    [&address](const Statie &s) { return s.shortName == address.uf && s.id; });
    if (state == m_state.cend()) {
        Log::warning(QStringLiteral("Postal-code lookup stopped: no state %1").arg(*address.uf));
        refresh();
        return;
    }
    m_stateText = idText(state->id);
    // The city is chosen when this load's answer is applied, using m_cityName as set below.
    fetchCity(*state->id);
    // The country is set only once a state has been found.
    m_countryText = kBrasil;
    if (!address.localidade)
        return stop("localidade");
    m_cityName = *address.localidade;
    refresh();
}

// A field cuts a longer text: such an answer is refused whole, never cut.
bool MyDialog::fitsTheForm(const CepAddress &address) const
{
    const auto fits = [](const std::optional<QString> &text, const QLineEdit *field) {
        // A missing text counts as fitting. Otherwise it must not exceed the field's maxLength.
        return !text || text->size() <= field->maxLength();
    };
    return fits(address.logradouro, m_address) && fits(address.bairro, m_neighborhood);
}

void MyDialog::setError(QLabel *label, const QString &message)
{
    label->setText(message);
    // An empty message both clears and hides the label.
    label->setVisible(!message.isEmpty());
}

bool MyDialog::validate()
{
    bool valid = true;
    // Every field is checked rather than stopping at the first failure, so all errors show
    // together.
    const auto require = [&valid, this](QLineEdit *field, QLabel *error) {
        setError(error, field->text().isEmpty() ? kRequired : QString());
        valid = valid && !field->text().isEmpty();
    };
    require(m_name, m_nameError);
    require(m_taxId, m_taxIdError);
    require(m_email, m_emailError);
    require(m_phone, m_phoneError);
    // An empty number is allowed; a non-empty one must read as whole digits.
    const bool numberOk = m_number->text().isEmpty() || WholeNumberText::readDigits(m_number->text()).has_value();
    setError(m_numberError, numberOk ? QString() : kDigitsOnly);
    return valid && numberOk;
}

CostomerController::Values MyDialog::values() const
{
    CostomerController::Values values;
    values.name = m_name->text();
    // Only tax id and postal code are reduced to digits. Phone and birth date are sent as the
    // field's text.
    values.federalTaxId = TextMask::digitsOf(m_taxId->text());
    values.phone = m_phone->text();
    values.email = m_email->text();
    values.cityId = idOf(m_cityText);
    values.stateId = idOf(m_stateText);
    values.address = m_address->text();
    values.zip = TextMask::digitsOf(m_zip->text());
    values.neighborhood = m_neighborhood->text();
    values.addressNumber = idOf(m_number->text());
    values.complement = m_complement->text();
    values.channelId = idOf(m_channelText);
    values.birthdate = m_birthDate->text();
    values.contributorType = m_typeText;
    return values;
}

void MyDialog::enviar()
{
    // Nothing is sent while a save is pending, and nothing is sent when a required field is empty.
    if (isSaving() || !validate())
        return;
    saveThen(
        this, m_controller, QStringLiteral("Customer save"),
        [id = m_customer ? m_customer->id : std::nullopt,
         sent = values()](std::shared_ptr<CostomerController> controller) {
            return id ? controller->updateCustomer(*id, sent) : controller->create(sent);
        },
        [](MyDialog &dialog) { dialog.saveAnswered(true); }, [](MyDialog &dialog) { dialog.saveAnswered(false); });
}

// Closes on success; on failure stays filled in under the error.
void MyDialog::saveAnswered(bool saved)
{
    // Cards open only while the dialog is on screen; closing and resetting the saving state happen
    // either way.
    const bool shown = isOnScreen(this);
    Navigator *navigator = navigatorOf(this);
    if (saved) {
        if (shown)
            SuccessCard::open(navigator, QStringLiteral("Cadastro concluído com sucesso!"), 2000);
        // The success card is opened before closing, so it opens over the navigator and not over
        // this dialog.
        closeDialog();
        return;
    }
    // Cleared on failure so that Enviar can send again.
    setSaving(false);
    if (shown)
        ErrorDialog::open(navigator, QStringLiteral("Não foi possível realizar o cadastro!"));
}
