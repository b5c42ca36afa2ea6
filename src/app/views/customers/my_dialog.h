#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "app/controllers/costomer_controller.h"
#include "app/models/cep_address.h"
#include "app/models/channels.h"
#include "app/models/cities.h"
#include "app/models/customers.h"
#include "app/models/state.h"
#include "app/widgets/latest_answer.h"
#include "app/widgets/modal_dialog.h"

class MaskedLineEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

// Creates a customer (no customer given) or edits one. "Enviar" checks the
// required inputs and sends them; the dialog stays inert until the answer,
// closes on success and keeps what was typed on failure. The postal-code
// lookup fills the address, the state and, once that state's cities arrive,
// the city.
class MyDialog : public ModalDialog
{
    Q_OBJECT
public:
    explicit MyDialog(std::optional<Customer> customer, QWidget *parent = nullptr);
    ~MyDialog() override;

    // The values "Enviar" would send now.
    CostomerController::Values values() const;

    const QList<Statie> &states() const { return m_state; }
    const QList<City> &cities() const { return m_city; }
    const QList<City> &filteredCity() const { return m_filteredCity; }
    const QList<Channel> &channels() const { return m_channel; }
    QString cityName() const { return m_cityName; }
    QString cityText() const { return m_cityText; }

private:
    void buildForm();
    void buildFields();
    QPushButton *addFormButton(const QString &objectName, const QString &text, const QString &role);
    void layOutForm(QPushButton *close, QPushButton *send);
    void connectFields();
    QLineEdit *addInput(QLineEdit *field, const QString &objectName, const QString &hint);
    QComboBox *addDropdown(const QString &objectName, const QString &hint);
    QWidget *cellOf(QWidget *field, QLabel **error = nullptr);
    void fill(const Customer &customer);
    void refresh();
    void refreshType();
    void showChoices(QComboBox *dropdown, const QList<std::pair<QString, QString>> &entries, const QString &text);

    void chooseType(int index);
    void chooseState(int index);
    void fetchStates();
    void fetchChannels();
    void fetchCity(qint64 stateId);
    void applyCities(LatestAnswer::Ticket ticket, qint64 stateId, QList<City> cities);
    void buscarCep();
    void applyAddress(const CepAddress &address);
    bool fitsTheForm(const CepAddress &address) const;
    bool validate();
    void enviar();
    void saveAnswered(bool saved);
    void setError(QLabel *label, const QString &message);

    std::optional<Customer> m_customer;
    std::shared_ptr<CostomerController> m_controller;

    QList<Statie> m_state;
    QList<City> m_city;
    QList<City> m_filteredCity;
    QString m_cityName;
    QList<Channel> m_channel;
    LatestAnswer m_cityLoads;
    LatestAnswer m_lookups;

    // A dropdown keeps its choice here: an id in decimal, or the entry itself.
    QString m_typeText;
    QString m_channelText;
    QString m_cityText;
    QString m_stateText;
    QString m_countryText;
    // The stored tax id does not fit its type's mask and is kept as stored.
    bool m_taxIdAsStored = false;

    QGridLayout *m_grid = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_channelBox = nullptr;
    MaskedLineEdit *m_taxId = nullptr;
    MaskedLineEdit *m_birthDate = nullptr;
    QWidget *m_birthDateCell = nullptr;
    QLineEdit *m_email = nullptr;
    MaskedLineEdit *m_phone = nullptr;
    MaskedLineEdit *m_zip = nullptr;
    QPushButton *m_cepButton = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_complement = nullptr;
    QLineEdit *m_neighborhood = nullptr;
    QComboBox *m_cityBox = nullptr;
    QComboBox *m_stateBox = nullptr;
    QComboBox *m_country = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_taxIdError = nullptr;
    QLabel *m_emailError = nullptr;
    QLabel *m_phoneError = nullptr;
    QLabel *m_numberError = nullptr;
};
