#include "services/sat_service.h"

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
#include "services/nfc_service.h"
#include "services/sat_device_abi.h"

namespace {

const char *const kReplyFields[] = {"numeroSessao",   "EEEEE",        "CCCC",      "mensagem",
                                    "cod",            "mensagemSEFAZ", "arquivoCFeBase64", "timeStamp",
                                    "chaveConsulta",  "valorTotalCFe", "CPFCNPJValue",     "assinaturaQRCODE"};

#ifdef _WIN32
const char *const kLibrarySuffix = ".dll";
#else
const char *const kLibrarySuffix = ".so";
#endif

// The model becomes part of a file name: letters, digits, "-" and "_" only.
bool isModelName(const QString &model)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return pattern.match(model).hasMatch();
}

// Libraries stay loaded for the rest of the run once opened.
std::shared_ptr<NativeLibrary> openLibrary(const QString &path)
{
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
    auto copy = std::make_unique<char[]>(std::size_t(bytes.size()) + 1);
    std::memcpy(copy.get(), bytes.constData(), std::size_t(bytes.size()));
    copy[std::size_t(bytes.size())] = '\0';
    return copy;
}

QString replyText(const char *reply)
{
    if (!reply)
        throw std::runtime_error("O SAT não devolveu resposta");
    return QString::fromUtf8(reply);
}

bool isAccessKey(const std::optional<QString> &key)
{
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
    const QString folder = m_company.envId == 1 ? settings.satLibDirProduction : settings.satLibDirTest;
    const QString path = QDir::currentPath() + QLatin1Char('/') + folder + QStringLiteral("/SAT_") + satModel
                         + QLatin1String(kLibrarySuffix);
    m_libraryPath = QDir::toNativeSeparators(path);
    if (isModelName(satModel))
        m_library = openLibrary(path);
    if (!m_library)
        throw std::runtime_error((QStringLiteral("O arquivo ") + m_libraryPath + QStringLiteral(" não foi encontrado"))
                                     .toStdString());
}

int SatService::drawSessionNumber()
{
    const double r = QRandomGenerator::global()->generateDouble();
    return int(std::floor(r * 90000.0)) + 10000;
}

void *SatService::function(const char *name) const
{
    void *address = m_library->symbol(name);
    if (!address)
        throw std::runtime_error(std::string("A biblioteca do SAT não tem a função ") + name);
    return address;
}

Json SatService::parseReply(const QString &reply)
{
    Json map = Json::object();
    const QStringList fields = reply.split(QLatin1Char('|'));
    const qsizetype named = std::min<qsizetype>(fields.size(), qsizetype(std::size(kReplyFields)));
    for (qsizetype i = 0; i < named; ++i)
        map[kReplyFields[i]] = fields.at(i).toStdString();
    return map;
}

Json SatService::enviarDados(const QString &activationCode, const QString &saleXml)
{
    m_sessionNumber = drawSessionNumber();
    const auto enviar = reinterpret_cast<EnviarDadosVendaFunction>(function("EnviarDadosVenda"));
    const auto code = nativeText(activationCode);
    const auto data = nativeText(saleXml);
    return parseReply(replyText(enviar(m_sessionNumber, code.get(), data.get())));
}

Json SatService::CancelarUltimaVenda(const Sale &sale)
{
    if (!isAccessKey(sale.accessKey))
        throw std::runtime_error("A venda não tem a chave de acesso de 44 dígitos do CF-e");
    const auto cancelar = reinterpret_cast<CancelarUltimaVendaFunction>(function("CancelarUltimaVenda"));
    const int session = drawSessionNumber();
    const auto code = nativeText(m_company.satActivationCode.value_or(QString()));
    const auto key = nativeText(QStringLiteral("CFe") + *sale.accessKey);
    const auto data = nativeText(NfcService::cancelXml(*sale.accessKey));

    const QString reply = replyText(cancelar(session, code.get(), key.get(), data.get()));
    Log::info(QStringLiteral("SAT: ") + reply);
    Json map = parseReply(reply);
    const std::string cfe = map.value("arquivoCFeBase64", std::string());
    if (cfe.size() > 10) {
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(cfe),
                                                             QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw std::runtime_error("O CF-e de cancelamento devolvido pelo SAT não está em base64");
        map["xml"] = QString::fromUtf8(*decoded).toStdString();
    }
    return map;
}
