// JSON and XML from outside the game: nesting up to the limit reads, one level more is refused, and so
// is text deep enough to overflow a recursive walk, without a crash.
#include "platform/engine/OutsideText.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

namespace engine {
namespace {

// DeepJson(2) is "[[1]]". The inner text adds no level unless it holds brackets itself.
std::string DeepJson(int depth, std::string_view inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + std::string(inner) +
           std::string(static_cast<size_t>(depth), ']');
}

// DeepXml(2) is "<a><a>x</a></a>"; the text in the middle does not count as a level.
std::string DeepXml(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += "x";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
}

TEST(OutsideText, JsonNestedDeeperThanSixtyFourLevelsIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    // Objects and lists share one count, so an object around 63 lists is exactly 64 levels and
    // still reads.
    const Case cases[] = {
        {"64 lists", DeepJson(64), true},
        {"65 lists", DeepJson(65), false},
        {"an object holding 63 lists", "{\"a\":" + DeepJson(63) + "}", true},
        {"an object holding 64 lists", "{\"a\":" + DeepJson(64) + "}", false},
        {"50,000 lists", DeepJson(50'000), false},
        {"50,000 objects",
         [] {
             // Built in a loop because the opening part is longer than one character.
             std::string t;
             for (int i = 0; i < 50'000; ++i) t += "{\"a\":";
             return t + "1" + std::string(50'000, '}');
         }(),
         false},
        {"brackets inside a text do not count", "{\"a\":\"" + std::string(500, '[') + "\"}", true},
        {"nor after an escaped quote", "[\"\\\"" + std::string(500, '{') + "\"]", true},
        {"many lists side by side",
         [] {
             // Holds 20,001 opening brackets but is never more than three levels deep, so it fails
             // if the count is not lowered at each closing bracket.
             std::string t = "[";
             for (int i = 0; i < 10'000; ++i) t += "[[]],";
             return t + "0]";
         }(),
         true},
        {"malformed", "{\"a\":", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A discarded value is how the JSON library reports failure without throwing. Excess depth
        // and bad syntax end in the same result, so callers have a single check to make.
        EXPECT_EQ(!ParseOutsideJson(c.text).is_discarded(), c.reads);
    }
}

TEST(OutsideText, XmlNestedDeeperThanSixtyFourElementsIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    // Same boundary as for JSON, with elements as the levels.
    const Case cases[] = {
        {"64 elements", DeepXml(64), true},
        {"65 elements", DeepXml(65), false},
        {"50,000 elements", DeepXml(50'000), false},
        {"a wide table",
         [] {
             // Some 10,000 elements, but only three deep: table, row and Id. The comment in each
             // row must not count as a level.
             std::string t = "<NewDataSet>";
             for (int i = 0; i < 5'000; ++i) t += "<Table1><Id>1</Id><!-- c --></Table1>";
             return t + "</NewDataSet>";
         }(),
         true},
        {"malformed", "<a><b></a>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so nothing parsed earlier can affect the result.
        pugi::xml_document doc;
        std::string error;
        EXPECT_EQ(ParseOutsideXml(c.text, pugi::parse_default, doc, error), c.reads) << error;
        // The error text and the return value must agree: empty on success, filled on failure,
        // whether the cause is depth or syntax.
        EXPECT_EQ(error.empty(), c.reads);
    }
}

}  // namespace
}  // namespace engine
