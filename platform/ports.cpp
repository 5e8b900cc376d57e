// The I/O port bus: timer, interrupt controllers, keyboard controller, VGA
// DAC and input status.
#include "platform/core.h"

namespace {

constexpr size_t kPortLogSize = 4096;

void Log(uint16_t port, uint8_t value) {
    vpc::Guard g(vpc::MachineLock());
    auto& log = vpc::M().PortLog;
    if (log.size() == kPortLogSize) log.pop_front();
    log.push_back(PortWrite{port, value});
}

}  // namespace

namespace vpc {

void DacWrite(uint16_t port, uint8_t value) {
    const VideoChangeNotice notice;  // after the lock is given back
    Guard g(MachineLock());
    VideoState& v = M().Video;
    if (port == 0x3C8) {
        v.DacIndex = value;
        v.DacComponent = 0;
        return;
    }
    uint8_t mask = v.DacBits == 8 ? 0xFF : 0x3F;
    v.Dac[v.DacIndex * 3 + v.DacComponent] = value & mask;
    if (++v.DacComponent == 3) {
        v.DacComponent = 0;
        ++v.DacIndex;  // wraps after 255
    }
}

}  // namespace vpc

uint8_t PortIn8(uint16_t port) {
    switch (port) {
    case 0x60: return vpc::KeyboardReadData();
    case 0x64: return vpc::KeyboardReadStatus();
    case 0x3DA: {
        // A status read takes a little time on the headless machine, so a
        // loop that polls for the retrace sees it come.
        if (vpc::CurrentFrontEnd() == vpc::FrontEnd::Headless) AdvanceClocks(64);
        bool retrace = vpc::RetraceActive(vpc::StatusClocks());
        return retrace ? 0x09 : 0x00;
    }
    default: return 0xFF;
    }
}

void PortOut8(uint16_t port, uint8_t value) {
    Log(port, value);
    switch (port) {
    case 0x20: vpc::PicEoi(false, value); break;
    case 0xA0: vpc::PicEoi(true, value); break;
    case 0x40:
    case 0x43: vpc::PitWrite(port, value); break;
    case 0x60: vpc::KeyboardWriteData(value); break;
    case 0x3C8:
    case 0x3C9: vpc::DacWrite(port, value); break;
    default: break;
    }
}

std::vector<PortWrite> PortWriteLog() {
    vpc::Guard g(vpc::MachineLock());
    return {vpc::M().PortLog.begin(), vpc::M().PortLog.end()};
}

void ClearPortWriteLog() {
    vpc::Guard g(vpc::MachineLock());
    vpc::M().PortLog.clear();
}

const uint8_t* DacPalette() { return vpc::M().Video.Dac; }
int DacWidthBits() {
    vpc::Guard g(vpc::MachineLock());
    return vpc::M().Video.DacBits;
}
