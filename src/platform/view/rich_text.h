// Rich-text colour tags: "<color=#rrggbb>" or "<color=#rrggbbaa>" opens a
// colour, "</color>" goes back to the one outside it. Tags never show; a tag
// that does not read as one of these (bad digits, no closing '>', a close
// with nothing open) is ordinary text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fy {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Consecutive characters of one colour form one run; runs are never empty.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// The text with every well-formed tag taken out.
std::string StripRichText(std::string_view text);

}  // namespace fy
