// relatorios ws: the interfaces, an interface's operations, a sample request.
#include "webservices/ws_report.h"
#include "platform/soap/data_object.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/soap_message.h"
#include "webservices/registration.h"
#include "webservices/sample_request.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {
// Result of one command run: the return code, with what went to each stream kept apart so that
// tests can check errors separately from the report.
struct Outcome {
    int code;
    std::string out, err;
};
// Runs the command in-process on string streams instead of the console. The tests go through here
// rather than starting a program, so the return code is the function's own result.
Outcome ws(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = webservices::wsCommand(args, out, err);
    return {code, out.str(), err.str()};
}
// A request as `relatorios ws INTERFACE OPERATION` prints it: comment lines,
// the request line and headers, a blank line and the body.
struct Request {
    // The notes keep their leading "# ", so expected notes in the tests must be written with it.
    std::vector<std::string> notes, head;
    std::string body;
};
// Splits at the first empty line: a line before it goes to notes if it starts with "# ", otherwise
// to head, each in its printed order. The loop consumes the empty line itself, so it belongs to
// neither part.
Request requestIn(const std::string& out) {
    Request r;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line) && !line.empty()) (line.rfind("# ", 0) == 0 ? r.notes : r.head).push_back(line);
    // Takes the rest of the stream unchanged, line breaks included. Without a blank line in the
    // output nothing is left to read and the body is empty.
    r.body.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

// The parameters of a query string or a form body, with nothing but
// unreserved and percent-encoded characters between the separators.
std::vector<std::pair<QString, QString>> formParameters(const std::string& encoded) {
    // The check runs on the still encoded text, since decoding would hide a character that should
    // have been escaped. A space written as "+" fails here too. EXPECT is needed because ASSERT
    // cannot be used in a function that returns a value; the cast keeps isalnum defined for
    // negative chars.
    for (const char c : encoded)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || std::string("-._~%=&").find(c) != std::string::npos)
            << "'" << c << "' in " << encoded;
    std::vector<std::pair<QString, QString>> result;
    // Pairs stay in the order of the text and repeated names are kept, so callers can compare both
    // order and count.
    for (const auto& [name, value] : QUrlQuery(QString::fromStdString(encoded)).queryItems(QUrl::FullyDecoded))
        result.emplace_back(name, value);
    return result;
}

// Counts matching lines, not matches: the comparison adds 0 or 1 per line, so a line that holds
// the text twice still counts once.
std::size_t lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(containing) != std::string::npos;
    return n;
}
}  // namespace

TEST(WsCommand, ListsTheNineInterfacesWithTheirOperationCounts) {
    const Outcome run = ws({});
    EXPECT_EQ(run.code, 0) << run.err;
    // Each row is matched with its exact padding, so a change of column width fails here as well
    // as a change of library name or operation count. For example, the 28 characters of the
    // longest name shown plus two spaces put the second column at offset 30.
    for (const char* row : {"ICTe                          WSCTe                   42",
                            "ICargas                       WSCargas                101",
                            "SiviraFullWebServiceHttpPost  WSIntegracaoRavex       11",
                            "IKXWCep                       WS_CEP                  9",
                            "LeitorCarnesWS                WSIntegracaoSafeTrace   1"})
        EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
    EXPECT_NE(run.out.find("urn:U_KXW-IKXWCep#%operationName%"), std::string::npos);
    EXPECT_NE(run.out.find("[UTF-8, document style]"), std::string::npos);
}

TEST(WsCommand, ListsAnInterfacesOperationsInOrderWithParametersAndResult) {
    // The name is given in lower case on purpose: interface lookup must ignore case.
    const Outcome run = ws({"imdfe"});
    EXPECT_EQ(run.code, 0) << run.err;
    // Each numbered operation line holds ". " after its number. Any other line of the report with
    // a full stop and a space would raise this count above 11.
    EXPECT_EQ(lines(run.out, ". "), 11u);
    // The leading space is part of the match: one-digit numbers are right-aligned with the
    // two-digit ones, as in " 1." and "11.".
    const auto buscar = run.out.find(" 1. BuscarMDFes");
    const auto atualizar = run.out.find("11. AtualizarSituacaoMDFeAquaviario");
    // Both positions must be real before they are compared: npos is the largest size_t, so a
    // missing last operation would otherwise pass the order check.
    ASSERT_NE(buscar, std::string::npos) << run.out;
    ASSERT_NE(atualizar, std::string::npos);
    EXPECT_LT(buscar, atualizar);
    EXPECT_NE(run.out.find("statusMDFe: StatusMDFe {http://schemas.datacontract.org/2004/07/Dominio.Enumeradores}"),
              std::string::npos);
    EXPECT_NE(run.out.find("-> RetornoOfboolean"), std::string::npos);
    EXPECT_NE(run.out.find("[ReturnName=\"BuscarMDFesResult\"], options 5"), std::string::npos);
    // An interface can list its operations while their signatures are unknown; the report then
    // says so in place of parameters and result.
    EXPECT_NE(ws({"ICTe"}).out.find("parameters and result: not in the catalogue"), std::string::npos);
}

TEST(WsCommand, PrintsASampleRequestThatReadsBack) {
    // The operation is typed in lower case, yet the SOAPAction and the body element must carry the
    // catalogue's spelling.
    const Outcome run = ws({"ICTe", "buscarctes"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("SOAPAction: \"http://tempuri.org/ICTe/BuscarCTes\""), std::string::npos) << run.out;
    const auto envelopeAt = run.out.find("<?xml");
    ASSERT_NE(envelopeAt, std::string::npos);
    // Notes and headers come before the XML declaration, so everything from there to the end of
    // the output is the envelope.
    const QByteArray envelope = QByteArray::fromStdString(run.out.substr(envelopeAt));
    for (const char* part : {"<t:BuscarCTes ", "<t:protocolo>", "<t:tipoDocumentoRetorno>Nenhum<", "<t:inicio>1<",
                             "protocoloIntegracaoCarga>1<"})
        EXPECT_TRUE(envelope.contains(part)) << part << "\n" << envelope.constData();

    // The sample is a message the module itself reads back.
    const auto* catalogue = webservices::moduleCatalogue();
    const auto* service = catalogue->findInterface("ICTe");
    // The reader needs a description of the request element, built from the same service,
    // operation and namespace that the sample was written with.
    const auto request = soap::requestTypeOf(*service, *service->findOperation("BuscarCTes"), "http://tempuri.org/");
    const auto back = soap::readEnvelope(envelope, request, soap::RemClassRegistry());
    // Numbers in a sample are filled with 1, so reading 1 back shows that the value survived the
    // round trip and is not a default of 0.
    EXPECT_EQ(back->integer(back->indexOrThrow("limite")), 1);
    EXPECT_TRUE(back->isStored("protocolo"));
}

TEST(WsCommand, SaysWhatIsWrongWithItsArguments) {
    // Usage errors, an unknown interface or too many arguments, return 2, and the message repeats
    // the name as typed.
    EXPECT_EQ(ws({"INada"}).code, 2);
    EXPECT_NE(ws({"INada"}).err.find("no interface 'INada'"), std::string::npos);
    EXPECT_NE(ws({"ICTe", "Nada"}).err.find("ICTe has no operation 'Nada'"), std::string::npos);
    EXPECT_EQ(ws({"a", "b", "c"}).code, 2);
    // An operation that is known by name but has no signature is not an error: the command returns
    // 0, prints the note and still writes the operation element.
    const Outcome unknown = ws({"ICargas", "BuscarDiarioBordo"});
    EXPECT_EQ(unknown.code, 0);
    EXPECT_NE(unknown.out.find("not in the catalogue"), std::string::npos);
    EXPECT_NE(unknown.out.find("<t:BuscarDiarioBordo"), std::string::npos) << unknown.out;
}

TEST(WsCommand, EveryOperationsRequestIsWhatItsInterfacesBindingSends) {
    // Holds the envelopes until xmllint has read them; the directory is removed when this object
    // goes out of scope, so it must outlive the process below.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList envelopes;
    // Operations counted per binding, compared after the loops so that an interface or operation
    // silently dropped from the registry is noticed.
    std::map<std::string, std::size_t> byBinding;
    for (const soap::InterfaceEntry& e : soap::InvRegistry().interfaces()) {
        const auto* declaration = webservices::moduleCatalogue()->declarationOf(*e.type);
        for (const soap::OperationInfo& op : e.type->operations) {
            // Adds the interface and operation to each failure message inside the loop, which
            // otherwise would not tell which of the many requests failed.
            SCOPED_TRACE(e.type->name + "." + op.name);
            const Outcome run = ws({e.type->name, op.name});
            // A failed ASSERT leaves the whole test, so later operations and the xmllint run are
            // then skipped.
            ASSERT_EQ(run.code, 0) << run.err;
            const Request request = requestIn(run.out);
            ASSERT_FALSE(request.head.empty()) << run.out;
            // Every argument, but an enumeration whose values the catalogue
            // does not hold, which the notes name.
            std::vector<std::string> expectedNames;
            for (const soap::ParamInfo& p : op.params) {
                // Output parameters belong to the response and must not appear in a request.
                if (p.mode == soap::ParamMode::Out) continue;
                // With no known values there is nothing valid to send, so the argument must be
                // absent from the request and reported by a note with exactly this text.
                if (p.kind == soap::ValueKind::Enumeration && p.type->enumValues.empty()) {
                    const std::string note =
                        "# left out: " + p.name + ": the values of " + p.type->xmlName + " are not in the catalogue";
                    EXPECT_NE(std::find(request.notes.begin(), request.notes.end(), note), request.notes.end()) << note;
                    continue;
                }
                // Declaration order is kept, and the later comparisons are of whole vectors, so a
                // swapped, missing or duplicated argument fails.
                expectedNames.push_back(p.name);
            }
            switch (declaration->binding) {
                case webservices::Binding::SoapDocument:
                case webservices::Binding::SoapRpc: {
                    ++byBinding[declaration->binding == webservices::Binding::SoapRpc ? "rpc" : "document"];
                    EXPECT_EQ(request.head.at(0), "POST ADDRESS");
                    EXPECT_EQ(request.head.at(1), "Content-Type: text/xml; charset=" + e.encoding);
                    EXPECT_EQ(request.head.at(2), "SOAPAction: \"" + e.soapActionFor(op.name) + "\"");
                    // Interface and operation together form the file name, because different
                    // interfaces may share an operation name and would overwrite each other's
                    // envelope.
                    const QString file = dir.filePath(QString::fromStdString(e.type->name + "." + op.name + ".xml"));
                    // The file is closed and flushed when it goes out of scope at the end of this
                    // case, well before xmllint opens it.
                    QFile f(file);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(request.body.data(), qint64(request.body.size()));
                    envelopes << file;
                    // The body element: the operation in the interface's namespace; its
                    // children are the arguments, qualified (document/literal) or typed
                    // accessors of no namespace (RPC/encoded).
                    QXmlStreamReader r(QByteArray::fromStdString(request.body));
                    // Depth counts open elements: Envelope is 1, Body 2, the operation 3 and its
                    // arguments 4. Members of an argument lie at 5 or deeper and are not examined.
                    int depth = 0;
                    std::vector<std::string> names;
                    bool encodingStyle = false;
                    while (!r.atEnd()) {
                        r.readNext();
                        // An end tag lowers the depth before anything else, so the next sibling
                        // comes back to the same level: after an argument closes, 4 becomes 3 and
                        // the next start makes it 4 again. Text and comments leave it alone.
                        if (r.isEndElement()) --depth;
                        if (!r.isStartElement()) continue;
                        ++depth;
                        if (depth == 2)
                            encodingStyle = r.attributes().value(soap::kEnvelopeNamespace, "encodingStyle") ==
                                            QLatin1String("http://schemas.xmlsoap.org/soap/encoding/");
                        if (depth == 3) {
                            EXPECT_EQ(r.name().toString().toStdString(), op.name);
                            EXPECT_EQ(r.namespaceUri().toString().toStdString(), e.namespaceUri);
                        }
                        if (depth == 4) {
                            names.push_back(r.name().toString().toStdString());
                            if (declaration->binding == webservices::Binding::SoapRpc) {
                                EXPECT_TRUE(r.namespaceUri().isEmpty()) << names.back();
                                EXPECT_TRUE(r.attributes().hasAttribute(soap::kSchemaInstanceNamespace, "type"))
                                    << names.back();
                            } else {
                                EXPECT_EQ(r.namespaceUri().toString().toStdString(), e.namespaceUri) << names.back();
                            }
                        }
                    }
                    // A parse error also ends the loop, because atEnd() is then true; without this
                    // check a truncated envelope could look like a short one.
                    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
                    // Checks both ways: RPC must declare the encoding style on the Body and
                    // document style must not.
                    EXPECT_EQ(encodingStyle, declaration->binding == webservices::Binding::SoapRpc);
                    EXPECT_EQ(names, expectedNames);
                    break;
                }
                case webservices::Binding::HttpGet:
                case webservices::Binding::HttpPost: {
                    const bool get = declaration->binding == webservices::Binding::HttpGet;
                    ++byBinding[get ? "get" : "post"];
                    std::string encoded;
                    if (get) {
                        // A GET has the request line alone, with no headers. The size is asserted
                        // first because the next lines index the vector directly.
                        ASSERT_EQ(request.head.size(), 1u);
                        // The "?" is part of the required prefix; what follows it is the whole
                        // query string.
                        const std::string prefix = "GET ADDRESS/" + op.name + "?";
                        ASSERT_EQ(request.head[0].substr(0, prefix.size()), prefix);
                        encoded = request.head[0].substr(prefix.size());
                        EXPECT_TRUE(request.body.empty());
                    } else {
                        EXPECT_EQ(request.head,
                                  (std::vector<std::string>{"POST ADDRESS/" + op.name,
                                                            "Content-Type: application/x-www-form-urlencoded"}));
                        // Drops the line break after the form data, which is not part of the
                        // encoded text and would fail the character check. If there is none, find
                        // returns npos and the whole body is taken.
                        encoded = request.body.substr(0, request.body.find('\n'));
                    }
                    std::vector<std::string> names;
                    for (const auto& [name, value] : formParameters(encoded)) {
                        names.push_back(name.toStdString());
                        // Each parameter of these bindings is expected to carry the sample text,
                        // so an argument of another kind would fail here.
                        EXPECT_EQ(value, "texto");
                    }
                    EXPECT_EQ(names, expectedNames);
                    break;
                }
            }
        }
    }
    // The document total is 216, which makes 247 operations with the others. Adding or removing an
    // operation in the catalogue means changing these numbers.
    EXPECT_EQ(byBinding,
              (std::map<std::string, std::size_t>{{"document", 188 + 27 + 1}, {"rpc", 9}, {"get", 11}, {"post", 11}}));

    // Every envelope is well-formed XML with its namespaces in order, by a
    // reader that is not ours.
    QProcess xmllint;
    // All envelopes go to one process. --noout suppresses the parsed document, so whatever is
    // printed is a complaint, and --nonet forbids fetching anything over the network.
    xmllint.start("xmllint", QStringList{"--noout", "--nonet"} + envelopes);
    ASSERT_TRUE(xmllint.waitForStarted())
        << "xmllint (libxml2-utils, see scripts/install-deps.sh) could not be started";
    // The limit is two minutes, in milliseconds; the default of 30 seconds is replaced because one
    // process checks all the files.
    ASSERT_TRUE(xmllint.waitForFinished(120000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    // Catches messages that come with exit code 0. When the check above fails, its message has
    // already drained the stream, so the details appear there and not here.
    EXPECT_EQ(xmllint.readAllStandardError().toStdString(), "");
}

TEST(WsCommand, SaysWhereTheCatalogueLeavesAnElementEmpty) {
    const Outcome run = ws({"ICTe", "BuscarCTes"});
    const Request request = requestIn(run.out);
    // The note gives the path from the argument down to the member, since the gap lies inside a
    // nested type and not in the operation's own parameters.
    const std::string note =
        "# left out: protocolo/Destinatario: the catalogue does not name the members of Pessoa; "
        "the element is left empty";
    EXPECT_NE(std::find(request.notes.begin(), request.notes.end(), note), request.notes.end()) << run.out;
    // Between the tags only whitespace and the comment may stand, so a filled element does not
    // match. The prefix is captured and repeated through \1, which leaves its choice to the
    // writer.
    const QRegularExpression emptyWithNote(
        "<(\\w+):Destinatario>\\s*<!-- the catalogue does not name the members of Pessoa -->\\s*</\\1:Destinatario>");
    EXPECT_TRUE(emptyWithNote.match(QString::fromStdString(request.body)).hasMatch()) << request.body;

    // The middle case between known and unknown: a type with some members named is filled with
    // those, and the note warns that the list is incomplete.
    const Outcome fleet = ws({"SiviraFullWebServiceSoap", "ImportarViagem"});
    EXPECT_NE(fleet.out.find("# left out: Viagem: the catalogue does not name all the members of Viagem; only those it "
                             "names are filled"),
              std::string::npos)
        << fleet.out;
}

TEST(WsCommand, SettingsWithAmpersandsAndQuotesGiveWellFormedRequests) {
    // Both roots contain characters that are special in XML and in a quoted header, and each ends
    // up in a namespace of the request.
    webservices::NamespaceRoots roots;
    roots.dataContractRoot = "http://contratos.exemplo/?a=1&b=\"2\"";
    roots.targetRoot = "http://tms.exemplo/?x=\"<&>";
    const webservices::Catalogue catalogue(roots);
    // Local registries keep these roots away from the module's own registrations, which the other
    // tests use.
    soap::InvokableRegistry interfaces;
    soap::RemotableRegistry types;
    // Must come before the sample is built, because the types are looked up in this registry both
    // for writing and for reading back.
    webservices::registerCatalogue(catalogue, interfaces, types);
    const auto* service = catalogue.findInterface("ICTe");
    const auto& operation = *service->findOperation("BuscarCTes");
    const auto sample = webservices::sampleRequest(*catalogue.declarationOf(*service), operation, types);
    // A header is not XML: inside the quoted value only the quote is escaped, with a backslash,
    // while <, & and > stay as they are.
    EXPECT_EQ(sample.head.at(2), "SOAPAction: \"http://tms.exemplo/?x=\\\"<&>/ICTe/BuscarCTes\"");
    // The same root as an XML attribute needs entities instead. The final slash is added when the
    // namespace is derived from the root.
    EXPECT_TRUE(sample.body.contains("xmlns:t=\"http://tms.exemplo/?x=&quot;&lt;&amp;&gt;/\""))
        << sample.body.constData();
    const auto request = soap::requestTypeOf(*service, operation, roots.targetNamespace());
    const auto back = soap::readEnvelope(sample.body, request, types);
    const auto* protocolo = back->objectAs<soap::DataObject>(back->indexOrThrow("protocolo"));
    ASSERT_TRUE(protocolo);
    // Reading undoes the escaping, so the namespace is again the plain root followed by
    // "/2004/07/" and the contract's name. A root escaped twice would show up here as leftover
    // entities.
    EXPECT_EQ(protocolo->typeInfo().namespaceUri,
              "http://contratos.exemplo/?a=1&b=\"2\"/2004/07/Dominio.ObjetosDeValor.WebService.Carga");
    EXPECT_EQ(protocolo->integer(protocolo->indexOrThrow("protocoloIntegracaoCarga")), 1);
}
