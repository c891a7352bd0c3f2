// Reading and writing yard files.
#include "sandbox/tools/yard_file.h"

#include "platform/core/file_io.h"

namespace fy {
namespace {

using Json = nlohmann::json;

// Whether the text nests arrays and objects deeper than the limit, read as
// JSON reads it (brackets inside strings do not count). Checked before the
// parse, so that nothing ever builds or walks a value that deep.
bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxYardDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

bool ParseYardText(std::string_view text, int newestVersion, Json& out, std::string& fault) {
    out = Json();
    if (text.size() > kMaxYardBytes) {
        fault = "it is larger than 16 MiB";
        return false;
    }
    if (TooDeep(text)) {
        fault = "it is nested deeper than " + std::to_string(kMaxYardDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // An error at the very end is text that stops before it is whole.
        fault = e.byte >= text.size() ? "it is cut short"
                                      : "it is not JSON (at byte " + std::to_string(e.byte) + ")";
        out = Json();
        return false;
    } catch (const Json::exception& e) {
        // A number past what a double holds (1e999) is refused as it is read.
        fault = "it holds a number out of range";
        out = Json();
        return false;
    }
    if (!out.is_object()) {
        fault = "it is not a yard (no object)";
    } else if (!out.contains("version")) {
        fault = "it is not a yard (no version)";
    } else if (!out["version"].is_number_integer()) {
        fault = "its version is not a whole number";
    } else if (out["version"].get<long long>() > newestVersion) {
        fault = "it was made by a newer version of the game (yard version " +
                std::to_string(out["version"].get<long long>()) + ", this one reads up to " +
                std::to_string(newestVersion) + ")";
    } else if (out["version"].get<long long>() < 1) {
        fault = "its version " + std::to_string(out["version"].get<long long>()) + " is unknown";
    } else {
        return true;
    }
    out = Json();
    return false;
}

std::string YardText(const Json& yard) {
    return yard.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool ReadYardFile(const std::string& path, int newestVersion, Json& out, std::string& fault) {
    std::string text;
    if (!ReadFileBounded(path, kMaxYardBytes, text, fault)) {
        if (fault.rfind("larger than", 0) == 0) fault = "it is larger than 16 MiB";
        return false;
    }
    return ParseYardText(text, newestVersion, out, fault);
}

bool WriteYardFile(const std::string& path, const Json& yard, std::string& reason) {
    const std::string text = YardText(yard);
    if (text.size() > kMaxYardBytes) {
        reason = "the yard is larger than 16 MiB";
        return false;
    }
    return ReplaceFileChecked(path, text, reason);
}

}  // namespace fy
