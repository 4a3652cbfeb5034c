#pragma once
// The one way the game reads JSON and XML that come from outside it (the settings file, back-end
// replies and saves, mail, the tables): malformed text, and text nested deeper than kMaxTextDepth,
// is refused here, so nothing downstream walks or dumps a tree deep enough to overflow the stack.
#include <nlohmann/json.hpp>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace engine {

// Arrays and objects (or elements) inside one another; every file and reply the game reads stays
// far below this.
inline constexpr int kMaxTextDepth = 64;

// Whether the JSON text opens no more than `limit` arrays and objects inside one another (brackets
// inside strings do not count). Text that is not JSON may pass; the parse refuses it then.
bool JsonDepthWithin(std::string_view text, int limit = kMaxTextDepth);

// The parsed value, or a discarded one (is_discarded()) when the text is not JSON or nests too deep.
nlohmann::json ParseOutsideJson(std::string_view text);

// Parses XML into `doc`; false, with `error` set, when it is malformed or nests too deep.
bool ParseOutsideXml(std::string_view text, unsigned options, pugi::xml_document& doc, std::string& error);

}  // namespace engine
