/*
 * Finds inline colour tags by their shape and copies the text without them.
 */
#include "platform/widgets/Label.h"

#include <cctype>

namespace widgets {

// The hex forms rely on the caller having found '[' at i. For "[FF0000]" at 0, six digits put the
// ']' at index 7, and the result is 8, brackets included.
size_t Label::ColorTagLength(std::string_view text, size_t i) {
    if (text.compare(i, 3, "[-]") == 0) return 3;
    for (size_t digits : {6u, 8u}) {
        if (i + digits + 1 >= text.size() || text[i + digits + 1] != ']') continue;
        bool hex = true;
        for (size_t k = 1; k <= digits; ++k)
            hex = hex && std::isxdigit(static_cast<unsigned char>(text[i + k]));
        if (hex) return digits + 2;
    }
    return 0;
}

std::string Label::StripColorTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[')
            if (size_t n = ColorTagLength(text, i)) {
                i += n;
                continue;
            }
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace widgets
