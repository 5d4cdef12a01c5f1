#pragma once
#include <string>

// The host parts of the namespaces the web services use. The paths below
// each root are fixed by the outside services; the roots are site settings:
//   RELATORIOS_WS_DATACONTRACT_ROOT   data-contract root       (default "http://schemas.datacontract.org")
//   RELATORIOS_WS_SERIALIZATION_ROOT  serialization root       (default "http://schemas.microsoft.com")
//   RELATORIOS_WS_MESSAGE_ROOT        root of the message namespace (default "http://schemas.microsoft.com")
//   RELATORIOS_WS_TARGET_ROOT         framework target namespace root (default "http://tempuri.org")
//   RELATORIOS_WS_FLEET_ROOT          fleet-monitoring vendor's root (default "http://tempuri.org")
//   RELATORIOS_WS_TRACE_ROOT          traceability vendor's root (default "http://tempuri.org")
//   RELATORIOS_WS_CUSTOMER_SEGMENT    last segment of the TMS customer's own namespace (default "Cliente")
namespace webservices {

struct NamespaceRoots {
    std::string dataContractRoot = "http://schemas.datacontract.org";
    std::string serializationRoot = "http://schemas.microsoft.com";
    std::string messageRoot = "http://schemas.microsoft.com";
    std::string targetRoot = "http://tempuri.org";
    std::string fleetRoot = "http://tempuri.org";
    std::string traceRoot = "http://tempuri.org";
    std::string customerSegment = "Cliente";

    static NamespaceRoots fromEnvironment();

    std::string dataContract(const std::string& dottedName) const {
        return dataContractRoot + "/2004/07/" + dottedName;
    }
    std::string customerNamespace() const {
        return dataContract("Dominio.ObjetosDeValor.WebService.Rest." + customerSegment);
    }
    std::string serializationArrays() const { return serializationRoot + "/2003/10/Serialization/Arrays"; }
    std::string messageNamespace() const { return messageRoot + "/Message"; }
    std::string targetNamespace() const { return targetRoot + "/"; }
    std::string fleetNamespace() const { return fleetRoot + "/sivirafull/Service.asmx"; }
    std::string traceNamespace() const { return traceRoot + "/"; }
    std::string serviceEnvelopeNamespace() const { return dataContract("SGT.WebService"); }
};

}  // namespace webservices
