#include "platform/db/address_secrets.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace platform::db {
namespace {

constexpr std::string_view kMask = "***";

using Span = std::pair<std::size_t, std::size_t>;  // [first, last)

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
    return true;
}

// The password of "scheme://user:password@host...": everything between the
// first ':' after "://" and the last '@' (a password may hold '@' and '/'
// when it is not well formed, and is hidden whole then).
void uriPassword(std::string_view address, std::vector<Span>& out) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return;
    const std::size_t start = scheme + 3;
    const std::size_t at = address.rfind('@');
    if (at == std::string_view::npos || at < start) return;
    const std::size_t colon = address.find(':', start);
    if (colon == std::string_view::npos || colon >= at) return;
    out.push_back({colon + 1, at});
}

// The value of every "password=" entry: a connection string's (up to a blank,
// or quoted) and a URI query's (up to '&').
void passwordEntries(std::string_view address, std::vector<Span>& out) {
    constexpr std::string_view key = "password";
    for (std::size_t i = 0; i + key.size() <= address.size(); ++i) {
        if (!equalsIgnoringCase(address.substr(i, key.size()), key)) continue;
        if (i > 0 && (std::isalnum(static_cast<unsigned char>(address[i - 1])) || address[i - 1] == '_')) continue;
        std::size_t k = i + key.size();
        while (k < address.size() && address[k] == ' ') ++k;
        if (k >= address.size() || address[k] != '=') continue;
        ++k;
        while (k < address.size() && address[k] == ' ') ++k;
        const std::size_t first = k;
        if (k < address.size() && address[k] == '\'') {
            for (++k; k < address.size() && address[k] != '\''; ++k)
                if (address[k] == '\\') ++k;
            k = std::min(k + 1, address.size());
        } else {
            while (k < address.size() && !std::isspace(static_cast<unsigned char>(address[k])) && address[k] != '&')
                ++k;
        }
        if (k > first) out.push_back({first, k});
        i = k;
    }
}

std::vector<Span> passwordSpans(std::string_view address) {
    std::vector<Span> spans;
    uriPassword(address, spans);
    passwordEntries(address, spans);
    return spans;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// %XX decoded where it is well formed; the rest as it stands.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void replaceAll(std::string& text, std::string_view secret) {
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size()))
        text.replace(at, secret.size(), kMask);
}

}  // namespace

std::string shownAddress(std::string_view address) {
    std::vector<Span> spans = passwordSpans(address);
    std::string out;
    std::size_t copied = 0;
    // Spans may overlap (a password= inside a URI's userinfo): each part once.
    std::sort(spans.begin(), spans.end());
    for (const auto& [first, last] : spans) {
        if (last <= copied) continue;
        if (first >= copied) {
            out.append(address.substr(copied, first - copied));
            out.append(kMask);
        }
        copied = last;
    }
    out.append(address.substr(copied));
    return out;
}

std::string withoutAddressSecrets(std::string message, std::string_view address) {
    for (const auto& [first, last] : passwordSpans(address)) {
        const std::string_view written = address.substr(first, last - first);
        replaceAll(message, written);
        replaceAll(message, percentDecoded(written));
        // A quoted connection-string value also shows without its quotes.
        if (written.size() >= 2 && written.front() == '\'' && written.back() == '\'')
            replaceAll(message, written.substr(1, written.size() - 2));
    }
    return message;
}

}  // namespace platform::db
