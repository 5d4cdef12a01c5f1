/*
 * Turns a request into name and text pairs, then joins the pairs into one encoded string.
 * formParametersOf() keeps member order and throws at the first argument it can't carry, so no
 * partial list is returned.
 */
#include "platform/soap/http_form.h"

#include "platform/soap/value_text.h"
#include "platform/soap/xml_out.h"

#include <QUrl>

namespace soap {

FormParameters formParametersOf(const DataObject& request) {
    FormParameters parameters;
    for (std::size_t i = 0; i < request.memberCount(); ++i) {
        // An unset optional argument is left out, while one set to empty text is sent as "name=".
        if (!request.isStored(i)) continue;
        const MemberInfo& m = request.member(i);
        const std::string what = "argument " + m.name + " of " + request.typeInfo().xmlName;
        const auto value = valueTextOf(request, i);
        if (!value)
            throw MessageError(what + " holds " + valueKindName(m.kind) + "; a plain-HTTP request carries values only");
        if (!value->text.isValidUtf16())
            throw MessageError(what + " holds an unpaired surrogate, which has no UTF-8 form");
        parameters.emplace_back(QString::fromStdString(m.name), value->text);
    }
    return parameters;
}

QByteArray formEncoded(const FormParameters& parameters) {
    QByteArray encoded;
    for (const auto& [name, value] : parameters) {
        if (!encoded.isEmpty()) encoded += '&';
        // Encoding each part separately keeps separators distinct: "a&b" becomes "a%26b".
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

}  // namespace soap
