// Internal state of the virtual PC shared by the device files of platform/.
// Nothing outside platform/ includes this header.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vpc {

constexpr uint64_t kPitHz = 1193180;
constexpr uint32_t kPitMaxCount = 65536;
// Where the virtual PC keeps its own things in conventional memory.
constexpr uint16_t kTransferSegment = 0x1000;     // real-mode transfer buffer
constexpr size_t kTransferSize = 0x4000;
constexpr uint16_t kDriverStackSegment = 0x0800;  // stack of the mouse driver's far calls
constexpr uint16_t kDriverStackTop = 0x0400;
constexpr uint16_t kVideoRomSegment = 0xC000;     // video BIOS strings, mode list, table
constexpr uint16_t kHostCodeSegment = 0xF000;     // callbacks and driver return points
constexpr uint16_t kCallbackOffsetBase = 0x1000;  // callback i sits at F000:1000 + 16 i
constexpr uint16_t kMouseReturnOffset = 0x2000;   // where the driver's far call returns
constexpr int kCallbackCount = 16;
constexpr int kDescriptorCount = 1024;
constexpr int kMouseIrq = 12;

struct Descriptor {
    bool Used = false;
    uintptr_t Base = 0;
    uint64_t Limit = 0;
    int Segment = -1;  // the real-mode segment it maps (0002h), else -1
};

struct Callback {
    bool Used = false;
    RealModeCallback Routine = nullptr;
    RealModeRegs* Regs = nullptr;
};

struct Mapping {
    uintptr_t Linear;
    uint32_t Physical;
    uint32_t Size;
};

struct PitState {
    uint32_t Reload = kPitMaxCount;  // the count now running (0 written means 65536)
    uint8_t Access = 3;              // 1 low byte, 2 high byte, 3 low then high
    bool HighNext = false;
    uint8_t LowByte = 0;
    uint64_t NextIrq = kPitMaxCount; // clock at which the next IRQ0 falls due
};

struct KeyboardState {
    std::deque<uint8_t> Fifo;        // bytes the keyboard still has to send
    uint8_t Output = 0;              // controller output buffer (port 60h)
    bool OutputFull = false;
    uint8_t Expect = 0;              // command awaiting its argument (EDh, F3h)
    std::vector<uint8_t> CommandLog;
    uint8_t Leds = 0;
    uint8_t Typematic = 0x2B;        // 500 ms delay, 10.9 per second
    int RepeatKey = -1;              // key that repeats while held
    uint64_t NextRepeat = UINT64_MAX;
    uint64_t RepeatFrame = 0;        // program frames marked when that key last sent its bytes
};

struct MouseEventRecord {
    uint16_t Mask;
    uint8_t Buttons;
    int8_t Wheel;
    uint16_t MickeyX, MickeyY;
    uint16_t X, Y;
};

// Mouse input waiting for the program's next frame boundary.
struct PendingMouseInput {
    enum Kind { Place, Buttons, Wheel } What;
    int A = 0, B = 0;  // Place: mode pixel x, y from the top-left; Buttons: bits; Wheel: steps
};

struct MouseDevice {
    uint16_t Mask = 0;
    uint16_t HandlerSegment = 0, HandlerOffset = 0;
    uint16_t MickeyX = 0, MickeyY = 0;
    int X = 0, Y = 0;
    int Buttons = 0;
    std::deque<MouseEventRecord> Events;
    int BadReturns = 0;
    bool FreshHandler = false;       // set by 0Ch until the handler is first called
    std::deque<PendingMouseInput> Pending;
    int PendingButtons = 0;          // the buttons once everything pending is delivered
};

struct VideoState {
    bool TextMode = true;
    VirtualMode Mode{};
    uint32_t DisplayStart = 0;
    int DacBits = 6;
    uint8_t Dac[768] = {};
    uint8_t DacIndex = 0;
    uint8_t DacComponent = 0;
    std::vector<uint8_t> Memory;
};

struct CpuState {
    std::vector<std::pair<uint32_t, uint64_t>> Msrs;
    std::vector<MsrWrite> Writes;
    int PrivilegeFaults = 0;
    int CacheWriteBacks = 0;
};

struct MachineState {
    MachineProfile Profile;
    std::vector<Descriptor> Descriptors;
    InterruptHandler Vectors[256] = {};
    Callback Callbacks[kCallbackCount];
    std::vector<LockedRange> Locks;
    std::vector<Mapping> Mappings;
    PitState Pit;
    KeyboardState Keyboard;
    MouseDevice Mouse;
    VideoState Video;
    CpuState Cpu;
    uint64_t Clocks = 0;
    uint64_t Frames = 0;             // frames the program marked (PlatformFrame)
    bool NearPointers = false;
    std::deque<PortWrite> PortLog;
};

// The machine and the lock that guards it. The lock is never held while a
// handler or callback of the program runs.
MachineState& M();
std::recursive_mutex& MachineLock();
using Guard = std::lock_guard<std::recursive_mutex>;

// Reset helpers, called by ResetMachine with the lock held (devices) or not
// (interrupts).
void ResetInterrupts();
void ResetMemory();
void ResetVideoRom();
void ResetCpu();

bool DpmiFails(uint16_t function);
bool VbeFails(uint16_t function);

// Interrupt controller.
void PicEoi(bool slave, uint8_t command);
void TryDeliver();
bool InHandler();

// Clock: advancing to a clock value delivers what falls due on the way.
void AdvanceTo(uint64_t target);
uint64_t StatusClocks();  // the clock the video status port follows
bool RetraceActive(uint64_t clocks);
void PitWrite(uint16_t port, uint8_t value);
// A hook of the front end: the next clock at which it wants to run, and the run.
struct TimedHook {
    uint64_t (*NextDue)() = nullptr;
    void (*Run)() = nullptr;
};
void SetTimedHook(TimedHook hook);
// Run after every headless frame.
void SetFrameHook(void (*hook)());
// The refresh rate (Hz) of the display the window is on; the window front
// end's frames are paced to it. Not positive: unknown, taken as 60.
void SetDisplayRefresh(int hz);
int DisplayRefresh();
// The window front end: the host window was closed (PlatformQuitRequested).
void SetQuitRequested(bool requested);

// Devices behind the ports.
uint8_t KeyboardReadData();
uint8_t KeyboardReadStatus();
void KeyboardWriteData(uint8_t value);
uint64_t KeyboardNextRepeat();
void KeyboardRunRepeat();  // lock not held; sends the repeat bytes
bool KeyExists(const std::string& name);
void DacWrite(uint16_t port, uint8_t value);

// BIOS services behind DPMI 0300h.
void VideoBios(RealModeRegs* regs);
void MouseBios(RealModeRegs* regs);
void MouseIrq();
// One frame boundary's share of the queued mouse input (QueueMouseButtons ...).
void DeliverQueuedMouseInput();

// Conventional memory helpers for the BIOS (bounds-checked).
bool ConventionalRange(uint32_t linear, size_t size);
const Callback* FindCallback(uint16_t segment, uint16_t offset);
const std::vector<VirtualMode>& CardModes();
const VirtualMode* FindMode(uint16_t number);

// Front end selection.
enum class FrontEnd { Headless, Window };
void SetFrontEnd(FrontEnd kind);
FrontEnd CurrentFrontEnd();
uint64_t RealClocks();  // window front end: PIT clocks since the machine started
// The window front end's device thread: sleeps until the real clock reaches
// the next IRQ0, keyboard repeat or timed hook, or until WakeDevices is
// called (the PIT was programmed, input arrived, the front end stops).
void SleepUntilDue();
void WakeDevices();
// The program's thread sleeps until the real clock reaches `clocks` (the
// device thread then leaves its timer ticks to it), and is awake again: it
// takes the ticks that fell due meanwhile.
void ProgramAsleepUntil(uint64_t clocks);
void ProgramAwake();

// The video change count: bumped when video memory is written
// (VideoMemoryWritten), a mode is set, the display start moves or the
// palette changes. The listener, when set, is called after each bump, from
// the thread that made the change, without the machine lock.
void NoteVideoChange();
uint64_t VideoChangeCount();
void SetVideoChangeListener(void (*listener)());
// Notes a video change when it goes out of scope: declared before a Guard,
// it runs after the lock is released.
struct VideoChangeNotice {
    VideoChangeNotice() = default;
    VideoChangeNotice(const VideoChangeNotice&) = delete;
    VideoChangeNotice& operator=(const VideoChangeNotice&) = delete;
    ~VideoChangeNotice() { NoteVideoChange(); }
};

// Visible picture as 0x00RRGGBB.
bool Visible(VisibleFrame* out);

// The visible page's bytes as the display last took them, with what their
// colours depend on.
struct RawPicture {
    VirtualMode Mode{};
    int DacBits = 6;
    uint8_t Dac[768] = {};
    std::vector<uint8_t> Bytes;
    size_t Valid = 0;  // bytes that lie in video memory; the rest shows black
};
// Takes the visible page into *out; false (nothing taken) in text mode.
bool TakeVisible(RawPicture* out);
void ConvertRaw(const RawPicture& raw, VisibleFrame* out);

}  // namespace vpc
