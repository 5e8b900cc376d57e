// The headless front end's script: its lines compiled into steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace vpc {

struct ScriptStep {
    enum Kind { Down, Up, Bytes, Move, Buttons, Wheel, FailDpmi, FailVbe, Capture, WaitMs, WaitFrames, Exit };
    Kind What;
    int Line;
    std::string Text;            // key name or capture path
    std::vector<int> Values;     // bytes, deltas, counts, status
};

struct Script {
    MachineProfile Profile;      // the set-up lines applied to the default machine
    std::vector<ScriptStep> Steps;
};

// False with "LINE: message" in *error when a line cannot be understood.
bool ParseScript(const std::string& text, Script* out, std::string* error);

}  // namespace vpc
