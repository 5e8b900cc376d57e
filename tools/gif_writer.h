// Builds GIF files: a one-image GIF put together from its parts, and an LZW
// encoder for its code stream. The pointer generator, the tests, the
// benchmarks and the fuzz seeds share it; the system itself has no GIF
// writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The parts of a GIF with one image: header and screen descriptor, global
// table, optional empty graphic control extension, image descriptor, local
// table, code size 8 and the codes in sub-blocks of up to 255 bytes.
struct GifParts {
    uint16_t screenWidth = 256, screenHeight = 256;
    uint8_t screenFlags = 0x87;
    std::vector<uint8_t> globalTable;  // written as it is
    bool control = false;
    uint16_t width = 0, height = 0;
    uint8_t imageFlags = 0;
    std::vector<uint8_t> localTable;  // written as it is
    std::vector<uint8_t> codes;
};

inline std::vector<uint8_t> GifFile(const GifParts& g) {
    auto lo = [](unsigned v) { return static_cast<uint8_t>(v); };
    auto hi = [](unsigned v) { return static_cast<uint8_t>(v >> 8); };
    std::vector<uint8_t> b;
    auto put = [&b](std::initializer_list<uint8_t> bytes) {
        for (uint8_t v : bytes) b.push_back(v);
    };
    put({'G', 'I', 'F', '8', '9', 'a', lo(g.screenWidth), hi(g.screenWidth), lo(g.screenHeight),
         hi(g.screenHeight), g.screenFlags, 0, 0});
    b.insert(b.end(), g.globalTable.begin(), g.globalTable.end());
    if (g.control) put({0x21, 0xF9, 4, 0, 0, 0, 0, 0});
    put({',', 0, 0, 0, 0, lo(g.width), hi(g.width), lo(g.height), hi(g.height), g.imageFlags});
    b.insert(b.end(), g.localTable.begin(), g.localTable.end());
    b.push_back(8);
    for (size_t i = 0; i < g.codes.size(); i += 255) {
        const size_t n = g.codes.size() - i < 255 ? g.codes.size() - i : 255;
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), g.codes.begin() + static_cast<long>(i), g.codes.begin() + static_cast<long>(i + n));
    }
    b.push_back(0);
    b.push_back(';');
    return b;
}

// A GIF LZW encoder with 8-bit roots: codes least significant bit first, 9
// bits after each clear, one bit more whenever the next code no longer fits,
// and a table that stops growing at 4096 entries. clearEvery > 0 sends a clear code after
// that many data codes; clearWhenFull sends one when the table is full.
// leadingClear false leaves out the clear code that usually opens a stream.
class LzwEncoder {
public:
    explicit LzwEncoder(int clearEvery = 0, bool clearWhenFull = false, bool leadingClear = true)
        : clearEvery_(clearEvery), clearWhenFull_(clearWhenFull), leadingClear_(leadingClear),
          table_(4096 * 256, 0) {}

    std::vector<uint8_t> Encode(const std::vector<uint8_t>& data) {
        out_.clear();
        out_.reserve(data.size() / 2);
        if (leadingClear_) Put(256);
        Reset();
        int w = -1;
        for (uint8_t c : data) {
            if (w < 0) {
                w = c;
                continue;
            }
            const uint32_t e = table_[static_cast<size_t>(w) * 256 + c];
            if ((e >> 16) == generation_) {
                w = static_cast<int>(e & 0xFFFF);
                continue;
            }
            Emit(w);
            if (next_ < 4096) table_[static_cast<size_t>(w) * 256 + c] = (generation_ << 16) | next_++;
            if ((clearEvery_ && ++sinceClear_ == clearEvery_) || (clearWhenFull_ && next_ == 4096)) {
                sinceClear_ = 0;
                Put(256);
                Reset();
            }
            w = c;
        }
        if (w >= 0) Emit(w);
        Put(257);
        if (count_) out_.push_back(static_cast<uint8_t>(bits_));
        bits_ = 0;
        count_ = 0;
        return out_;
    }
    int MaxSize() const { return maxSize_; }

private:
    void Reset() {
        ++generation_;
        next_ = 258;
        size_ = 9;
    }
    void Put(uint32_t code) {
        bits_ |= code << count_;
        count_ += size_;
        while (count_ >= 8) {
            out_.push_back(static_cast<uint8_t>(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Emit(int code) {
        Put(static_cast<uint32_t>(code));
        if (next_ >= (1u << size_) && size_ < 12) ++size_;
        if (static_cast<int>(size_) > maxSize_) maxSize_ = static_cast<int>(size_);
    }

    int clearEvery_;
    bool clearWhenFull_;
    bool leadingClear_;
    std::vector<uint32_t> table_;  // (generation << 16) | code, by prefix x 256 + byte
    uint32_t generation_ = 0, next_ = 258, size_ = 9;
    int maxSize_ = 9, sinceClear_ = 0;
    uint32_t bits_ = 0;
    int count_ = 0;
    std::vector<uint8_t> out_;
};
