// Command-line parsing.
#include "platform/core/product.h"
#include "platform/runtime/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/file_io.h"

namespace fy {

// Turns the argument list into an Options in one pass from left to right, and stops at the first
// fault with a message that the caller prints. The numeric parsers judge only whether the whole
// text is a number; limits such as a positive frame time are applied by the option that uses it.
// Values go straight into the caller's Options, so defaults set beforehand survive unless an
// option replaces them, a repeated option keeps its last value, and a failed parse leaves the
// struct partly filled.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end check refuses trailing text such as "0.5s", and isfinite refuses "inf" and "nan",
    // which strtod accepts. `out` has been overwritten even when this returns false.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so "010" is 10 and "0x10" fails at the x.
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    // "1280x720" splits into 1280 and 720; in "1280x720x2" the second part is "720x2", which
    // ParseInt refuses.
    if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
    // Checked while still long long, so the casts to int cannot truncate; w and h keep their old
    // values on any failure.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

std::string UsageText() {
    const std::string head = "usage: " + Product().command + " ";
    // As wide as the first line's head, so the continuation lines align under its options.
    const std::string pad(head.size(), ' ');
    return head + "[--headless] [--scene NAME] [--dt SECONDS] [--frames N] [--size WxH]\n" + pad +
           "[--seed N] [--platform desktop|android] [--script FILE] [--record FILE]\n" + pad +
           "[--log FILE] [--screenshot FILE] [--dump FILE] [--yard FILE]\n";
}

void PrintErrorLine(std::string_view line) {
    std::string out = Printable(line);
    // Added after Printable, which would otherwise escape this line break too.
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        // Takes the next argument whatever it looks like, and moves k past it so the loop doesn't
        // read it as an option: "--log --headless" names a log file "--headless".
        auto value = [&](std::string& v) {
            if (k + 1 >= argc) {
                error = CommandPrefix() + "option " + a + " needs a value";
                return false;
            }
            v = argv[++k];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            if (!ParseDouble(v, o.dt) || o.dt <= 0 || o.dt > 10) {
                error = CommandPrefix() + "--dt needs a positive number of seconds, not '" + v + "'";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long long n;
            if (!ParseInt(v, n) || n < 0) {
                error = CommandPrefix() + "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            // Zero is stored as a given count, distinct from no --frames at all, which RunApp
            // refuses for a headless run without a script.
            o.frames = n;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = CommandPrefix() + "--size needs WIDTHxHEIGHT in pixels, not '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n;
            // Parsed as signed, so seeds end at 9223372036854775807; anything larger fails as out
            // of range.
            if (!ParseInt(v, n) || n < 0) {
                error = CommandPrefix() + "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--platform") {
            if (!value(v)) return false;
            if (!ParsePlatform(v, o.platform)) {
                error = CommandPrefix() + "--platform is desktop or android, not '" + v + "'";
                return false;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--log") {
            if (!value(o.log)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--dump") {
            if (!value(o.dump)) return false;
        } else if (a == "--yard") {
            if (!value(o.yard)) return false;
        } else {
            error = CommandPrefix() + "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace fy
