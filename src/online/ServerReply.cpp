/*
 * Encodes parameters for the back end and turns reply texts into a ServerReply. Read offers its
 * candidates one after another to a single acceptance step, and the first that parses as a JSON
 * object supplies both code and text. The cipher's key and IV are only read, so calls do not
 * affect one another.
 */
#include "online/ServerReply.h"

#include <nlohmann/json.hpp>

#include "core/tables/TableText.h"
#include "platform/engine/Crypto.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"

namespace {

constexpr const char* kEmptyReply = R"({"result":0,"msg":"none response message"})";
constexpr const char* kUnreadableReply = R"({"result":0,"msg":"unreadable response message"})";

// Valid JSON that is not an object, such as an array or a bare number, is refused just like broken
// text.
std::optional<nlohmann::json> ParseObject(std::string_view text) {
    nlohmann::json doc = engine::ParseOutsideJson(text);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

int ResultMember(const nlohmann::json& reply) {
    auto it = reply.find("result");
    if (it == reply.end()) return 0;
    auto text = ParseUtil::TextForm(*it);
    if (!text) return 0;
    return engine::ParseInt32(*text).value_or(0);
}

}  // namespace

std::optional<std::string> ServerPayloadCipher::Encrypt(std::string_view text) const {
    auto cipher = engine::AesCbcEncrypt(text, m_key, m_iv);
    if (!cipher) return std::nullopt;
    return engine::Base64Encode(*cipher);
}

// Undoes Encrypt in reverse order; text that is not Base64 gives nullopt before any decryption.
std::optional<std::string> ServerPayloadCipher::Decrypt(std::string_view text) const {
    auto bytes = engine::Base64Decode(text);
    if (!bytes) return std::nullopt;
    return engine::AesCbcDecrypt(*bytes, m_key, m_iv);
}

// For example {"a":"{\"b\":1}"} first loses its backslashes, then the quotes around the inner
// braces, and becomes {"a":{"b":1}}. Genuine escapes and a string that ends in a brace are damaged
// too, so Read must try the unrepaired text first.
std::string ServerPayloadCipher::Repair(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\\') out += c;
    std::string repaired;
    repaired.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' && i + 1 < out.size() && out[i + 1] == '{') continue;  // "{ -> {
        repaired += out[i];
        if (out[i] == '}' && i + 1 < out.size() && out[i + 1] == '"') ++i;  // }" -> }
    }
    return repaired;
}

int ServerPayloadCipher::ResultOf(std::string_view jsonObjectText) {
    auto doc = ParseObject(jsonObjectText);
    return doc ? ResultMember(*doc) : 0;
}

ServerReply ServerPayloadCipher::Read(std::string_view text, PayloadMode mode) const {
    ServerReply reply;
    // An empty reply counts as readable with code 0, unlike the unreadable one at the end.
    if (text.empty()) {
        reply.text = kEmptyReply;
        reply.readable = true;
        return reply;
    }
    // The reply is filled only once the candidate has parsed, so a refused one leaves no trace.
    auto accept = [&](std::string candidate) {
        auto doc = ParseObject(candidate);
        if (!doc) return false;
        reply.code = ResultMember(*doc);
        reply.text = std::move(candidate);
        reply.readable = true;
        return true;
    };
    if (accept(std::string(text))) return reply;
    if (mode != PayloadMode::ZipReceive) {
        if (auto plain = Decrypt(text)) {
            // This passes a copy, because the decrypted text is needed again for the repair.
            if (accept(*plain)) return reply;
            if (accept(Repair(*plain))) return reply;
        }
    }
    reply.code = 0;
    reply.text = kUnreadableReply;
    return reply;
}
