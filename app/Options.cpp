// SPDX-License-Identifier: MIT
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {
// Turns the words of the command line into an Options value, or into an error text and no options.
// ParseOptions walks the arguments once, takes the word after an option as its value where one is
// due, and checks numbers with the two small parsers here, which accept a text only when the whole
// of it is a number. Checks that involve two options wait until the walk is over, so the order on
// the command line does not matter to them. Options is filled in place, sometimes before a value
// is checked, which does no harm as a failure returns none of it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no leading plus sign. It reports a number too large for
    // T through ec, and stops at the first character that does not fit: for "12x" ec is clear but
    // ptr stands at the x, so the text is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // Empty text needs its own test: strtod then leaves end at the start, which is also the end of
    // the text. isfinite refuses "inf", "nan" and numbers too large for a double, so callers need
    // only check the range.
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}
}  // namespace

// The defaults and ranges in this text are written by hand. A change to a default in Options, such
// as the 1280x720 size or the seed of 1, or to a range in ParseOptions, must be made here as well.
const char* Usage() {
    return "usage: gingerpaw [options]\n"
           "       gingerpaw COMMAND [args]   (gingerpaw help lists the commands)\n"
           "  --headless            no window, no GL, null sound\n"
           "  --scene NAME          start in this scene\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time (at a fixed step, round(S/DT) frames)\n"
           "  --fixed-step DT       seconds per frame (headless default 1/60)\n"
           "  --seed N              random seed (default 1)\n"
           "  --data-dir DIR        where settings and logs are kept\n"
           "  --content-dir DIR     the game's content folder (default: $GINGERPAW_CONTENT_DIR, else the\n"
           "                        content installed beside the executable, else the source tree's)\n"
           "  --size WxH            screen size in pixels (default 1280x720)\n"
           "  --input FILE          play a JSON input script\n"
           "  --record FILE         write what the player did as an input script that --input plays back\n"
           "                        (the run goes at a fixed step: 1/60 unless --fixed-step says)\n"
           "  --bot MODE            the game plays itself (story or sandbox) through the player's controls;\n"
           "                        any touch or key takes over\n"
           "  --bot-aim AIM         the story bot seeks an ending: any (default), ginger or black (which\n"
           "                        cat wins)\n"
           "  --soak-report FILE    watch the run for non-finite values, bodies out of the house, stuck\n"
           "                        and endless states and memory growth; write what was seen as JSON\n"
           "  --hash-every N        print \"tick N hash H\", the hash of the whole state, every N frames\n"
           "  --hash-file FILE      write the state hash of every frame (or every --hash-every N) and\n"
           "                        every --hash-items-every N frames (10) each node's and field's\n"
           "  --dump FILE           write scene snapshots as JSON\n"
           "  --dump-at N,M,...     frames to snapshot (default: the last); one never reached fails the run\n"
           "  --screenshot FILE     write a PNG of the last frame (windowed)\n"
           "  --render-scale S      draw the 3D scene at S (0.25 to 1) of the window's size, a side, and\n"
           "                        stretch it over the window (default: 1 up to 1280x720's pixels, less\n"
           "                        above, so a phone draws about as many)\n"
           "  --mute                no sound device\n"
           "  --no-analytics        the analytics stand-ins write nothing\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --verbose             debug lines in the log\n"
           "  --startup-profile     log what each piece of the start cost, up to the first frame\n";
}

// An option given twice keeps its last value, except --dump-at, which adds its frames to those
// already there. The error text is left untouched on success.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option. The
        // word is taken whatever it looks like: in "--scene --mute" the scene is named "--mute".
        // An empty word counts as a value too.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--no-analytics") {
            options.noAnalytics = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--startup-profile") {
            options.startupProfile = true;
        } else if (arg == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (arg == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            // Zero is refused, not read as "no limit": a run without a limit is the one where the
            // optional stays empty.
            if (!ParseNumber(v, n) || n < 1) {
                error = "--frames expects a whole number from 1, found \"" + v + "\"";
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--seconds") {
            double s = 0.0;
            if (!value(v)) return std::nullopt;
            if (!ParseSeconds(v, s) || !(s > 0.0)) {
                error = "--seconds expects a positive number, found \"" + v + "\"";
                return std::nullopt;
            }
            options.seconds = s;
        } else if (arg == "--fixed-step") {
            if (!value(v)) return std::nullopt;
            // The value goes straight into options because 0 stands for "not given" there, and the
            // default at the end relies on that. A given step is therefore above 0, and at most 1.
            if (!ParseSeconds(v, options.fixedStep) || !(options.fixedStep > 0.0) ||
                options.fixedStep > 1.0) {
                error = "--fixed-step expects seconds between 0 and 1, found \"" + v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return std::nullopt;
            // The seed is unsigned, so "-1" fails to parse instead of wrapping round to a huge
            // number. 0 is allowed.
            if (!ParseNumber(v, options.seed)) {
                error = "--seed expects a whole number, found \"" + v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return std::nullopt;
        } else if (arg == "--content-dir") {
            if (!value(options.contentDir)) return std::nullopt;
            // An empty folder is refused here, while the other options that take a file or folder
            // let an empty value through, the same as if they had not been given.
            if (options.contentDir.empty()) {
                error = "--content-dir expects a folder, found \"\"";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            // The missing x must be tested first, as the substr calls rely on its position.
            // "1280x720" splits at 4 into "1280" and "720"; "1280x720x2" leaves "720x2" for the
            // height, which is no whole number. Each side must be from 16 to 16384.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), options.width) ||
                !ParseNumber(v.substr(x + 1), options.height) || options.width < 16 || options.height < 16 ||
                options.width > 16384 || options.height > 16384) {
                error = "--size expects WIDTHxHEIGHT in pixels, such as 1280x720, found \"" + v + "\"";
                return std::nullopt;
            }
        } else if (arg == "--input") {
            if (!value(options.inputFile)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(options.recordFile)) return std::nullopt;
        } else if (arg == "--hash-every" || arg == "--hash-items-every") {
            std::int64_t n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, n) || n < 1) {
                error = arg + " expects a whole number of frames from 1, found \"" + v + "\"";
                return std::nullopt;
            }
            (arg == "--hash-every" ? options.hashEvery : options.hashItemsEvery) = n;
        } else if (arg == "--bot") {
            if (!value(options.bot)) return std::nullopt;
            if (options.bot != "story" && options.bot != "sandbox") {
                error = "--bot expects story or sandbox, found \"" + options.bot + "\"";
                return std::nullopt;
            }
        } else if (arg == "--soak-report") {
            if (!value(options.soakReport)) return std::nullopt;
        } else if (arg == "--bot-aim") {
            if (!value(options.botAim)) return std::nullopt;
            if (options.botAim != "any" && options.botAim != "ginger" && options.botAim != "black") {
                error = "--bot-aim expects any, ginger or black, found \"" + options.botAim + "\"";
                return std::nullopt;
            }
        } else if (arg == "--hash-file") {
            if (!value(options.hashFile)) return std::nullopt;
        } else if (arg == "--dump") {
            if (!value(options.dumpFile)) return std::nullopt;
        } else if (arg == "--dump-at") {
            if (!value(v)) return std::nullopt;
            std::size_t start = 0;
            // The test is <= so that an empty last part is still read, and refused: "10," leaves
            // start at 3, the length of the text, where substr gives "". An empty value fails the
            // same way on the first turn. In "10,20" the second part finds no comma and ends the
            // loop.
            while (start <= v.size()) {
                const auto comma = v.find(',', start);
                const std::string part =
                    v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                std::int64_t n = 0;
                if (!ParseNumber(part, n) || n < 1) {
                    error = "--dump-at expects frame numbers from 1 separated by commas, found \"" + v + "\"";
                    return std::nullopt;
                }
                // The set drops repeated frames and keeps them in rising order, whatever order
                // they were typed in; the check against --frames below needs that order.
                options.dumpAt.insert(n);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (arg == "--screenshot") {
            if (!value(options.screenshot)) return std::nullopt;
        } else if (arg == "--render-scale") {
            double s = 0.0;
            if (!value(v)) return std::nullopt;
            // The two comparisons alone would let NaN through, since both are false for it;
            // ParseSeconds has refused it by then.
            if (!ParseSeconds(v, s) || s < 0.25 || s > 1.0) {
                error = "--render-scale expects a number from 0.25 to 1, found \"" + v + "\"";
                return std::nullopt;
            }
            options.renderScale = static_cast<float>(s);
        } else if (arg == "--help" || arg == "-h") {
            // No options with an empty error means that help was asked for. Every real failure
            // sets a text, so a caller can tell the two apart, and a new failure must set one as
            // well.
            error = "";
            return std::nullopt;
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    if (options.headless && !options.screenshot.empty()) {
        error = "--screenshot needs a window, and --headless runs without one";
        return std::nullopt;
    }
    if (!options.dumpAt.empty() && options.dumpFile.empty()) {
        error = "--dump-at needs --dump FILE to write its snapshots to";
        return std::nullopt;
    }
    // The last element of the sorted set is the largest frame, so one comparison finds out whether
    // any comes too late. Without --frames the check is left out, as the last frame is not known
    // here.
    if (options.frames && !options.dumpAt.empty() && *options.dumpAt.rbegin() > *options.frames) {
        std::string late;
        // upper_bound gives the first frame past the limit, so the last frame itself is still
        // allowed. With --frames 100 and --dump-at 50,100,120,300 the message names "120, 300".
        for (auto it = options.dumpAt.upper_bound(*options.frames); it != options.dumpAt.end(); ++it)
            late += (late.empty() ? "" : ", ") + std::to_string(*it);
        error = "--dump-at frame(s) " + late + " come after the last frame (--frames " +
                std::to_string(*options.frames) + ")";
        return std::nullopt;
    }
    // A recorded run is replayed at a fixed step, so it is played at one: the same frames, the same times.
    if ((options.headless || !options.recordFile.empty()) && options.fixedStep == 0.0) {
        // This comes after the loop so that a --fixed-step anywhere on the line wins over the
        // default. A run with a window and no recording keeps 0.
        options.fixedStep = 1.0 / 60.0;
    }
    return options;
}

}  // namespace app
