/*
 * Calls a SAT vendor library through its C entry points. The constructor finds and loads the
 * library for the model under the folder chosen by the stored company's env id. Each call copies
 * its texts into NUL-terminated buffers and calls the resolved function. It copies the
 * library-owned reply into a QString and splits it on "|" into a map of named fields. Loaded
 * libraries are kept in a process-wide cache by path, so later services for the same model reuse
 * the same handle.
 */
#include "services/sat_service.h"
#include <nlohmann/json.hpp>

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/log.h"
#include "platform/native_library.h"
#include "platform/settings.h"
#include "platform/xml_to_json.h"
#include "services/fiscal_text.h"
#include "services/nfc_service.h"
#include "services/sat_device_abi.h"

namespace {

// Names of the reply fields by position: the first "|"-field is numeroSessao, the second EEEEE,
// and so on.
const char *const kReplyFields[] = {"numeroSessao",   "EEEEE",        "CCCC",      "mensagem",
                                    "cod",            "mensagemSEFAZ", "arquivoCFeBase64", "timeStamp",
                                    "chaveConsulta",  "valorTotalCFe", "CPFCNPJValue",     "assinaturaQRCODE"};

// The EEEEE code that marks an accepted cancellation; any other code gives no cancellation CF-e.
const char *const kCancelled = "07000";

#ifdef _WIN32
const char *const kLibrarySuffix = ".dll";
#else
const char *const kLibrarySuffix = ".so";
#endif

// The model becomes part of a file name: letters, digits, "-" and "_" only.
bool isModelName(const QString &model)
{
    // A model such as "../x" fails the pattern, so no path outside the library folder is ever
    // opened.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return pattern.match(model).hasMatch();
}

// Libraries stay loaded for the rest of the run once opened.
std::shared_ptr<NativeLibrary> openLibrary(const QString &path)
{
    // Only successful opens are cached, so a path that failed to load is tried again on the next
    // construction.
    static QHash<QString, std::shared_ptr<NativeLibrary>> opened;
    if (const auto it = opened.constFind(path); it != opened.constEnd())
        return *it;
    std::string reason;
    std::shared_ptr<NativeLibrary> library = NativeLibrary::open(path.toStdString(), &reason);
    if (!library) {
        Log::warning(QStringLiteral("SAT: a biblioteca não abriu: ") + QString::fromStdString(reason));
        return nullptr;
    }
    opened.insert(path, library);
    return library;
}

// A NUL-terminated copy of the text in native memory, freed with its owner.
std::unique_ptr<char[]> nativeText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The vendor signatures take non-const char pointers, so each text gets its own writable copy;
    // it lives until the returned pointer goes out of scope after the call.
    auto copy = std::make_unique<char[]>(std::size_t(bytes.size()) + 1);
    std::memcpy(copy.get(), bytes.constData(), std::size_t(bytes.size()));
    copy[std::size_t(bytes.size())] = '\0';
    return copy;
}

QString replyText(const char *reply)
{
    if (!reply)
        throw std::runtime_error("O SAT não devolveu resposta");
    // QByteArray copies the reply up to its NUL, so the library's buffer is not read again after
    // this call.
    return FiscalText::fromDeviceBytes(QByteArray(reply));
}

QString withoutLineBreaks(const QString &field)
{
    // Only line breaks at the two ends are cut: "\r\n123\n" gives "123", while a break inside the
    // field stays.
    qsizetype start = 0;
    qsizetype end = field.size();
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (start < end && isBreak(field.at(start)))
        ++start;
    while (end > start && isBreak(field.at(end - 1)))
        --end;
    return field.mid(start, end - start);
}

// The cancellation CF-e of an accepted cancellation; nothing when the device
// did not cancel or its file cannot be read as a cancellation CF-e.
std::optional<QString> cancellationCfe(const Json &reply)
{
    // Three conditions must hold: the code must be the cancellation code, the Base64 file must
    // decode, and the converted XML must have a CFeCanc root key.
    if (reply.value("EEEEE", std::string()) != kCancelled)
        return std::nullopt;
    const auto decoded = FiscalText::fromBase64(QString::fromStdString(reply.value("arquivoCFeBase64", std::string())));
    if (!decoded)
        return std::nullopt;
    const QString xml = FiscalText::fromDeviceBytes(*decoded);
    try {
        if (XmlToJson::convert(xml).contains("CFeCanc"))
            return xml;
    } catch (const std::runtime_error &) {
    }
    return std::nullopt;
}

bool isAccessKey(const std::optional<QString> &key)
{
    // Exactly 44 digits; an absent key is rejected before the pattern runs.
    static const QRegularExpression pattern(QStringLiteral("^\\d{44}$"));
    return key && pattern.match(*key).hasMatch();
}

} // namespace

SatService::SatService(const QString &satModel)
    : m_satModel(satModel)
    , m_sessionNumber(drawSessionNumber())
    , m_company(NfcService::storedCompany())
{
    const Settings &settings = Settings::instance();
    // An env id of 1 selects the production folder; any other value, including an unset one,
    // selects the test folder.
    const QString folder = m_company.envId == 1 ? settings.satLibDirProduction : settings.satLibDirTest;
    // With working directory "/opt/pdv", folder "sat" and model "X1", this gives
    // "/opt/pdv/sat/SAT_X1.so" on Linux. The path is built even for an invalid model so the error
    // can name it.
    const QString path = QDir::currentPath() + QLatin1Char('/') + folder + QStringLiteral("/SAT_") + satModel
                         + QLatin1String(kLibrarySuffix);
    m_libraryPath = QDir::toNativeSeparators(path);
    // A model that fails isModelName is never opened, so it ends in the same "not found" error as
    // a missing file.
    if (isModelName(satModel))
        m_library = openLibrary(m_libraryPath);
    if (!m_library)
        throw std::runtime_error((QStringLiteral("O arquivo ") + m_libraryPath + QStringLiteral(" não foi encontrado"))
                                     .toStdString());
}

int SatService::drawSessionNumber()
{
    const double r = QRandomGenerator::global()->generateDouble();
    // r lies in [0, 1), so floor(r * 90000) runs from 0 to 89999, and the session number always
    // has five digits, from 10000 to 99999.
    return int(std::floor(r * 90000.0)) + 10000;
}

void *SatService::function(const char *name) const
{
    // Symbols are looked up on every call rather than cached. A library without the entry point
    // fails only when that call is made, not at construction.
    void *address = m_library->symbol(name);
    if (!address)
        throw std::runtime_error(std::string("A biblioteca do SAT não tem a função ") + name);
    return address;
}

Json SatService::parseReply(const QString &reply)
{
    Json map = Json::object();
    const QStringList fields = reply.split(QLatin1Char('|'));
    // Fields past the twelfth are dropped, and a short reply gives only its first keys:
    // "123|07000|0000|ok" gives numeroSessao, EEEEE, CCCC and mensagem.
    const qsizetype named = std::min<qsizetype>(fields.size(), qsizetype(std::size(kReplyFields)));
    for (qsizetype i = 0; i < named; ++i)
        map[kReplyFields[i]] = withoutLineBreaks(fields.at(i)).toStdString();
    return map;
}

Json SatService::enviarDados(const QString &activationCode, const QString &saleXml)
{
    // Each send draws a fresh session number and keeps it, so sessionNumber() reports the one used
    // by the last send.
    m_sessionNumber = drawSessionNumber();
    const auto enviar = reinterpret_cast<EnviarDadosVendaFunction>(function("EnviarDadosVenda"));
    const auto code = nativeText(activationCode);
    const auto data = nativeText(saleXml);
    return parseReply(replyText(enviar(m_sessionNumber, code.get(), data.get())));
}

SatReply SatService::sendSale(const QString &activationCode, const QString &saleXml)
{
    return SatReply::fromJson(enviarDados(activationCode, saleXml));
}

Json SatService::CancelarUltimaVenda(const Sale &sale)
{
    if (!isAccessKey(sale.accessKey))
        throw std::runtime_error("A venda não tem a chave de acesso de 44 dígitos do CF-e");
    const auto cancelar = reinterpret_cast<CancelarUltimaVendaFunction>(function("CancelarUltimaVenda"));
    // Cancellation draws its own session number and leaves m_sessionNumber as the last send set
    // it.
    const int session = drawSessionNumber();
    // The activation code comes from the company read at construction; an absent code goes out as
    // an empty text.
    const auto code = nativeText(m_company.satActivationCode.value_or(QString()));
    const auto key = nativeText(QStringLiteral("CFe") + *sale.accessKey);
    const auto data = nativeText(NfcService::cancelXml(*sale.accessKey));

    Json map = parseReply(replyText(cancelar(session, code.get(), key.get(), data.get())));
    // The reply carries the CF-e and the customer's tax id: only its code and message go to the console.
    Log::info(QStringLiteral("SAT: cancelamento %1 %2")
                  .arg(QString::fromStdString(map.value("EEEEE", std::string())),
                       QString::fromStdString(map.value("mensagem", std::string()))));
    // Only an accepted cancellation with a readable CF-e adds "xml"; SaleCancellation treats its
    // absence as a refusal.
    if (const auto xml = cancellationCfe(map))
        map["xml"] = xml->toStdString();
    return map;
}
