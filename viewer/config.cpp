/*
 * Fills the global ViewerConfig from a text file of line pairs: a bracketed key name, then
 * comma-separated values. ReadConfigFile reads and trims each pair, ApplyRecord looks the name up
 * in kKeys, and that row's function stores the values and replaces those out of range. A later
 * record for the same key overwrites the earlier one. For example, "[VideoMode]" followed by
 * "800,600" sets 800 x 600.
 */
#include "viewer/config.h"

#include "graphics/regular_file.h"
#include "gui/gui.h"

#include <cfloat>
#include <cstdio>
#include <memory>
#include <string>

ViewerConfigRecord ViewerConfig;

namespace {

constexpr int32_t kLineSize = 1024;

int32_t Integer(StrList& v, int32_t i) { return v.Item(i)->ToInt(); }
bool Boolean(StrList& v, int32_t i) { return Integer(v, i) != 0; }

// The nearest float; values beyond the float range stop at its largest.
float Fraction(StrList& v, int32_t i) {
    double d = v.Item(i)->ToDouble();
    // Narrowing a double outside the float range is undefined in C++, so the limits are tested
    // before the cast.
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

void OutsideBecomes(float* value, float low, float high, float replacement) {
    if (*value < low || *value > high) *value = replacement;
}

struct KeyRow {
    const char* Name;
    int32_t Needed;  // values the record must hold; extra ones are ignored
    void (*Apply)(ViewerConfigRecord& c, StrList& v);
};

// The replacement for a bad value need not equal the initial value in config.h: a negative
// KeyBWaitPageDOWN wait becomes 0.25, while its initial value is 0.5. Needed must cover the
// highest index that Apply reads.
const KeyRow kKeys[] = {
    {"VideoMode", 2,
     [](ViewerConfigRecord& c, StrList& v) {
         c.VideoMode = {Integer(v, 0), Integer(v, 1)};
     }},
    {"MousePosition", 2,
     [](ViewerConfigRecord& c, StrList& v) {
         c.MousePosition = {Fraction(v, 0), Fraction(v, 1)};
         OutsideBecomes(&c.MousePosition.X, 0.0f, 1.0f, 0.5f);
         OutsideBecomes(&c.MousePosition.Y, 0.0f, 1.0f, 0.5f);
     }},
    {"KeyBWaitPageUP", 2,
     [](ViewerConfigRecord& c, StrList& v) {
         c.KeyBWaitPageUP = {Boolean(v, 0), Fraction(v, 1)};
         if (c.KeyBWaitPageUP.Seconds < 0.0f) c.KeyBWaitPageUP.Seconds = 0.5f;
     }},
    {"KeyBWaitPageDOWN", 2,
     [](ViewerConfigRecord& c, StrList& v) {
         c.KeyBWaitPageDOWN = {Boolean(v, 0), Fraction(v, 1)};
         if (c.KeyBWaitPageDOWN.Seconds < 0.0f) c.KeyBWaitPageDOWN.Seconds = 0.25f;
     }},
    {"KeyBWaitStartScroll", 1,
     [](ViewerConfigRecord& c, StrList& v) {
         c.KeyBWaitStartScroll = Fraction(v, 0);
         if (c.KeyBWaitStartScroll < 0.0f) c.KeyBWaitStartScroll = 0.25f;
     }},
    {"SmoothDownSize", 3,
     [](ViewerConfigRecord& c, StrList& v) {
         ViewerConfigRecord::Thresholds& s = c.SmoothDownSize;
         s = {Boolean(v, 0), Fraction(v, 1), Fraction(v, 2)};
         // First must lie strictly between 0 and 1 and is settled before Second is compared with
         // it. With 0.6 and 0.8, First stays and Second becomes 0.6 / 3 = 0.2.
         if (s.First <= 0.0f || s.First >= 1.0f) s.First = 0.7f;
         if (s.Second < 0.0f || s.Second >= s.First) s.Second = s.First / 3.0f;
     }},
    {"SmoothZoom", 3,
     [](ViewerConfigRecord& c, StrList& v) {
         ViewerConfigRecord::Thresholds& s = c.SmoothZoom;
         s = {Boolean(v, 0), Fraction(v, 1), Fraction(v, 2)};
         // First must exceed 1 and Second must exceed First. With 0.5 and 1.2, First becomes 1.6,
         // and since 1.6 >= 1.2, Second becomes 3.2.
         if (s.First <= 1.0f) s.First = 1.6f;
         if (s.First >= s.Second) s.Second = 2.0f * s.First;
     }},
    {"MsWheelScrollDir", 1,
     [](ViewerConfigRecord& c, StrList& v) {
         c.MsWheelScrollDir = Integer(v, 0);
         // Scrolling compares the wheel step with this value and its negative, so a 0 would match
         // a wheel at rest.
         if (c.MsWheelScrollDir != 1 && c.MsWheelScrollDir != -1) c.MsWheelScrollDir = 1;
     }},
    {"DefaultTypeOpen", 1,
     [](ViewerConfigRecord& c, StrList& v) {
         c.DefaultTypeOpen = Integer(v, 0);
         if (c.DefaultTypeOpen < 0 || c.DefaultTypeOpen > 7) c.DefaultTypeOpen = 0;
     }},
    {"EnableDefaultMultiLoad", 1,
     [](ViewerConfigRecord& c, StrList& v) { c.EnableDefaultMultiLoad = Boolean(v, 0); }},
    {"ImageDisplayMode", 1,
     [](ViewerConfigRecord& c, StrList& v) {
         c.ImageDisplayMode = Integer(v, 0);
         if (c.ImageDisplayMode < FitWidth || c.ImageDisplayMode > AsIs) c.ImageDisplayMode = FitWidth;
     }},
    {"CheckWinNT", 1,
     [](ViewerConfigRecord& c, StrList& v) { c.CheckWinNT = Boolean(v, 0); }},
};

// Drops the line end and everything from the first ';' on.
void CutLine(String& line) {
    line.TrimNewline();
    int32_t comment = line.FindChar(';', 0);
    if (comment >= 0) line.Text[comment] = 0;
}

void ApplyRecord(String& keyLine, String& valueLine) {
    std::unique_ptr<String> key(keyLine.Bracketed(0, '[', ']'));
    std::unique_ptr<StrList> values(valueLine.Split(','));
    for (const KeyRow& row : kKeys) {
        // A record with too few values is skipped and leaves its setting as it was.
        if (*key == row.Name && values->Count() >= row.Needed) row.Apply(ViewerConfig, *values);
    }
}

}  // namespace

int ReadConfigFile() {
    std::string path = dos::HostPath("REDIDAVA.CFG");
    // Only a regular file is read: opening a FIFO would wait for a writer.
    // (Binary and text reads are the same on this host.)
    std::FILE* f = path.empty() ? nullptr : OpenRegularFile(path.c_str());
    if (!f) return 0;
    String keyLine(kLineSize);
    String valueLine(kLineSize);
    for (;;) {
        if (!std::fgets(keyLine.Text, keyLine.Size, f)) break;
        if (!std::fgets(valueLine.Text, valueLine.Size, f)) break;
        CutLine(keyLine);
        CutLine(valueLine);
        // An empty line ends the reading, so whatever follows a blank line or a line holding only
        // a ';' comment is ignored.
        if (keyLine.Length() == 0 || valueLine.Length() == 0) break;
        ApplyRecord(keyLine, valueLine);
    }
    std::fclose(f);
    return 1;
}
