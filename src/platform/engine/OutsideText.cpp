/*
 * Bounds how deeply JSON and XML text may nest before callers use the result. JSON is measured by
 * a scan of the raw characters ahead of the parser, XML by a walk over the parsed tree.
 */
#include "platform/engine/OutsideText.h"

#include <pugixml.hpp>
#include <string>

namespace engine {

bool JsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character too, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, [[1]] passes and [[[ stops at its third bracket.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

nlohmann::json ParseOutsideJson(std::string_view text) {
    if (!JsonDepthWithin(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

bool ParseOutsideXml(std::string_view text, unsigned options, pugi::xml_document& doc, std::string& error) {
    // The parser itself keeps no call stack per level; the depth is measured on its tree, without
    // recursion, before anything walks it.
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        error = result.description();
        return false;
    }
    int depth = 1;
    for (pugi::xml_node node = doc.first_child(); node;) {
        // Only elements are refused, so text inside an element at the last allowed level still
        // passes.
        if (node.type() == pugi::node_element && depth > kMaxTextDepth) {
            doc.reset();
            error = "nested deeper than " + std::to_string(kMaxTextDepth) + " levels";
            return false;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // A finished subtree climbs until some ancestor has a next sibling; reaching the document
        // gives a null node, which ends both loops.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == doc) node = pugi::xml_node();
        }
        if (node) node = node.next_sibling();
    }
    return true;
}

}  // namespace engine
