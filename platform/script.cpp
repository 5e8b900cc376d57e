// Parsing of the headless script. One command per line, '#' starts a
// comment:
//   mouse absent|nowheel|wheel      set-up: the mouse driver's profile
//   videomem KB                     set-up: the card's memory
//   fail dpmi|vbe HEX               the function fails from then on (from
//                                   power-on when before the first step)
//   down KEY / up KEY               a key's make or break bytes
//   press KEY[+KEY...]              holds the keys in order for 50 ms
//   hold KEY N ms|frames            make, wait, break (the key repeats)
//   bytes HEX...                    raw bytes at port 60h
//   move DX DY                      mouse motion in mickeys
//   buttons N                       button bits (1 left, 2 right, 4 middle)
//   wheel N                         wheel steps
//   wait N ms|frames
//   capture PATH                    the visible page to PATH (.bmp or PPM)
//   exit N                          the program must end with status N
#include "platform/script.h"

#include <cstdlib>
#include <sstream>

#include "platform/core.h"

namespace vpc {
namespace {

constexpr int kPressMs = 50;

bool Number(const std::string& s, int base, int* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, base);
    if (*end != 0 || v < -1000000000L || v > 1000000000L) return false;
    *out = static_cast<int>(v);
    return true;
}

std::vector<std::string> SplitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// "N ms" or "N frames" from two words.
bool Duration(const std::vector<std::string>& w, size_t at, int line, ScriptStep* out) {
    int n = 0;
    if (w.size() != at + 2 || !Number(w[at], 10, &n) || n < 0) return false;
    const std::string& unit = w[at + 1];
    if (unit == "ms")
        *out = ScriptStep{ScriptStep::WaitMs, line, "", {n}};
    else if (unit == "frames" || unit == "frame")
        *out = ScriptStep{ScriptStep::WaitFrames, line, "", {n}};
    else
        return false;
    return true;
}

}  // namespace

bool ParseScript(const std::string& text, Script* out, std::string* error) {
    *out = Script{};
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) {
        *error = std::to_string(line) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++line;
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (ended) return fail("nothing may follow exit");
        const std::string& cmd = w[0];
        auto& steps = out->Steps;
        int n = 0, m = 0;
        if (cmd == "mouse" && w.size() == 2) {
            if (!steps.empty()) return fail("mouse is a set-up line, before the first step");
            if (w[1] == "absent") out->Profile.Mouse = VirtualMouseKind::Absent;
            else if (w[1] == "nowheel") out->Profile.Mouse = VirtualMouseKind::NoWheel;
            else if (w[1] == "wheel") out->Profile.Mouse = VirtualMouseKind::Wheel;
            else return fail("mouse absent, nowheel or wheel");
        } else if (cmd == "videomem" && w.size() == 2) {
            if (!steps.empty()) return fail("videomem is a set-up line, before the first step");
            if (!Number(w[1], 10, &n) || n < 64 || n > 65536 || n % 64)
                return fail("videomem takes a multiple of 64 KB up to 65536");
            out->Profile.Card.MemoryKb = static_cast<uint32_t>(n);
        } else if (cmd == "fail" && w.size() == 3 && (w[1] == "dpmi" || w[1] == "vbe")) {
            if (!Number(w[2], 16, &n) || n < 0 || n > 0xFFFF) return fail("fail takes a hex function");
            if (steps.empty()) {  // before the first step: from power-on
                auto& f = out->Profile.Faults;
                (w[1] == "dpmi" ? f.FailingDpmi : f.FailingVbe).push_back(static_cast<uint16_t>(n));
                continue;
            }
            steps.push_back({w[1] == "dpmi" ? ScriptStep::FailDpmi : ScriptStep::FailVbe, line, "", {n}});
        } else if ((cmd == "down" || cmd == "up") && w.size() == 2) {
            if (!KeyExists(w[1])) return fail("unknown key " + w[1]);
            steps.push_back({cmd == "down" ? ScriptStep::Down : ScriptStep::Up, line, w[1], {}});
        } else if (cmd == "press" && w.size() == 2) {
            std::vector<std::string> keys = SplitOn(w[1], '+');
            for (const std::string& k : keys)
                if (!KeyExists(k)) return fail("unknown key " + k);
            for (const std::string& k : keys) steps.push_back({ScriptStep::Down, line, k, {}});
            steps.push_back({ScriptStep::WaitMs, line, "", {kPressMs}});
            for (auto k = keys.rbegin(); k != keys.rend(); ++k)
                steps.push_back({ScriptStep::Up, line, *k, {}});
        } else if (cmd == "hold" && w.size() == 4) {
            ScriptStep wait{};
            if (!KeyExists(w[1])) return fail("unknown key " + w[1]);
            if (!Duration(w, 2, line, &wait)) return fail("hold KEY N ms|frames");
            steps.push_back({ScriptStep::Down, line, w[1], {}});
            steps.push_back(wait);
            steps.push_back({ScriptStep::Up, line, w[1], {}});
        } else if (cmd == "bytes" && w.size() >= 2) {
            ScriptStep s{ScriptStep::Bytes, line, "", {}};
            for (size_t i = 1; i < w.size(); ++i) {
                if (!Number(w[i], 16, &n) || n < 0 || n > 255) return fail("bytes takes hex bytes");
                s.Values.push_back(n);
            }
            steps.push_back(s);
        } else if (cmd == "move" && w.size() == 3) {
            if (!Number(w[1], 10, &n) || !Number(w[2], 10, &m)) return fail("move DX DY");
            steps.push_back({ScriptStep::Move, line, "", {n, m}});
        } else if ((cmd == "buttons" || cmd == "wheel") && w.size() == 2) {
            if (!Number(w[1], 10, &n)) return fail(cmd + " takes a number");
            steps.push_back({cmd == "buttons" ? ScriptStep::Buttons : ScriptStep::Wheel, line, "", {n}});
        } else if (cmd == "wait") {
            ScriptStep wait{};
            if (!Duration(w, 1, line, &wait)) return fail("wait N ms|frames");
            steps.push_back(wait);
        } else if (cmd == "capture" && w.size() == 2) {
            steps.push_back({ScriptStep::Capture, line, w[1], {}});
        } else if (cmd == "exit" && w.size() == 2) {
            if (!Number(w[1], 10, &n)) return fail("exit takes a status");
            steps.push_back({ScriptStep::Exit, line, "", {n}});
            ended = true;
        } else {
            return fail("cannot understand: " + raw);
        }
    }
    if (!ended) {
        ++line;
        return fail("the script must end with exit N");
    }
    return true;
}

}  // namespace vpc
