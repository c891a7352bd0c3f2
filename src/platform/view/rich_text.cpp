// Rich-text colour tag parsing.
#include "platform/view/rich_text.h"

namespace fy {

namespace {

// Splits text into coloured runs in one pass, keeping a stack of the colours to return to. Plain
// characters gather in a pending string, which is flushed into a run before the colour changes and
// once at the end. StripRichText runs the same parser and joins the pieces, so both agree on what
// counts as a tag.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "<color=#rrggbb>" or "<color=#rrggbbaa>" at the start of `s`;
// returns the tag's length, or 0 when it is not such a tag.
size_t ReadOpenTag(std::string_view s, Color& out) {
    constexpr std::string_view kHead = "<color=#";
    if (s.substr(0, kHead.size()) != kHead) return 0;
    size_t k = kHead.size();
    unsigned bytes[4] = {0, 0, 0, 255};
    int n = 0;
    // Reads up to four digit pairs: "ff" gives 15 * 16 + 15 = 255. With three pairs, alpha keeps
    // its preset 255.
    while (n < 4 && k + 1 < s.size() && HexDigit(s[k]) >= 0 && HexDigit(s[k + 1]) >= 0) {
        bytes[n++] = static_cast<unsigned>(HexDigit(s[k]) * 16 + HexDigit(s[k + 1]));
        k += 2;
    }
    // A fifth pair leaves k on a digit instead of '>', so the tag is refused.
    if ((n != 3 && n != 4) || k >= s.size() || s[k] != '>') return 0;
    out = {bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, bytes[3] / 255.f};
    return k + 1;
}

constexpr std::string_view kClose = "</color>";

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    Color current = base;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        // Joins text separated only by tags that changed nothing: "a<color=#ff0000></color>b"
        // gives one run, "ab".
        if (!runs.empty() && runs.back().color == current) runs.back().text += pending;
        else runs.push_back({pending, current});
        pending.clear();
    };
    size_t k = 0;
    while (k < text.size()) {
        if (text[k] == '<') {
            Color c;
            if (size_t len = ReadOpenTag(text.substr(k), c)) {
                flush();
                stack.push_back(current);
                current = c;
                k += len;
                continue;
            }
            if (!stack.empty() && text.substr(k, kClose.size()) == kClose) {
                flush();
                // Restores the enclosing colour, so tags nest; one left open lasts to the end of
                // the text.
                current = stack.back();
                stack.pop_back();
                k += kClose.size();
                continue;
            }
        }
        pending.push_back(text[k++]);
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, Color::White())) out += r.text;
    return out;
}

}  // namespace fy
