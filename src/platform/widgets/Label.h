#pragma once
// Text on screen. The text is kept exactly as set, with its inline colour tags ("[FF0000]" ... "[-]") and
// the font's symbol codes ("#a" gold, "#b" gems, "#c" stamina, "#d" stones, "#f" essence); VisibleText
// drops the colour tags to give what a player reads.
#include <string>
#include <string_view>

#include "platform/widgets/Widget.h"

namespace widgets {

class Label : public Widget {
    TZ_COMPONENT(Label)
  public:
    int fontSize = 24;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::string VisibleText() const { return StripColorTags(text_); }

    // Removes "[RRGGBB]", "[RRGGBBAA]" and "[-]"; every other bracket stays.
    static std::string StripColorTags(std::string_view text);
    // Length of the colour tag at text[i] ("[RRGGBB]", "[RRGGBBAA]" or "[-]"), 0 when there is none.
    static size_t ColorTagLength(std::string_view text, size_t i);

  private:
    std::string text_;
};

}  // namespace widgets
