// The catalogue texts, built into the library as Qt resources under
// :/webservices/catalogue (see CMakeLists.txt).
#include "webservices/catalogue.h"

#include <QFile>
#include <QString>

#include <array>
#include <stdexcept>
#include <string>

// Registers the library's resources. The module registers its web services
// from a load-time constructor that runs before the library's own static
// initializers, so the resources are registered here, on first use, rather
// than left to those initializers (registering twice is harmless).
// Q_INIT_RESOURCE names a function at global scope, hence outside the namespace.
static void registerCatalogueResources() { Q_INIT_RESOURCE(catalogue_texts); }

namespace webservices {
namespace {

// The units in the order the module registers them.
constexpr std::array kUnitTexts{
    "WSCTe", "WSMDFe", "WSNFe", "WSCargas", "WSIntegracaoRavex", "WS_CEP", "WSIntegracaoSafeTrace"};
constexpr std::array kSharedTexts{"TMS"};

std::string readText(const char* name) {
    registerCatalogueResources();
    QFile file(QStringLiteral(":/webservices/catalogue/%1.txt").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the web-service catalogue text " + std::string(name) +
                                 ".txt is missing from the library's resources: " + file.errorString().toStdString());
    return file.readAll().toStdString();
}

// Texts read once and kept for the life of the program: the catalogue's
// entries point into them.
class LoadedTexts {
public:
    template <std::size_t N>
    explicit LoadedTexts(const std::array<const char*, N>& names) {
        texts_.reserve(N);
        for (const char* name : names) texts_.push_back(readText(name));
        for (std::size_t i = 0; i < N; ++i) entries_.push_back({names[i], texts_[i].c_str()});
    }

    const std::vector<CatalogueText>& entries() const { return entries_; }

private:
    std::vector<std::string> texts_;
    std::vector<CatalogueText> entries_;
};

}  // namespace

const std::vector<CatalogueText>& catalogueTexts() {
    static const LoadedTexts texts(kUnitTexts);
    return texts.entries();
}

const std::vector<CatalogueText>& sharedCatalogueTexts() {
    static const LoadedTexts texts(kSharedTexts);
    return texts.entries();
}

}  // namespace webservices
