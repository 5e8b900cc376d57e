#include "viewer/image_load.h"

#include "graphics/convert.h"
#include "graphics/image_budget.h"
#include "graphics/regular_file.h"
#include "gui/dos_dir.h"
#include "imagefiles/imagefiles.h"

#include <cstdio>
#include <string>

Palette ImagePalette;

namespace {

// The readers in their order on one open file; each reads it from its start.
bool LoadOpenImage(std::FILE* f, Surface* out) {
    if (LoadBmp24Stream(out, f) || LoadPngStream(out, f) || LoadJpegStream(out, f)) return true;
    *out = Surface{};

    using Reader8 = int (*)(Surface*, std::FILE*, Palette*);
    static constexpr Reader8 kReaders8[] = {LoadBmp8Stream, LoadGifStream, LoadPcxStream};
    for (Reader8 read : kReaders8) {
        Surface image8{};
        if (!read(&image8, f, &ImagePalette)) continue;
        // The 16-bit copy lives beside the 8-bit image until it is made.
        const uint64_t pixels = static_cast<uint64_t>(image8.Width) * static_cast<uint64_t>(image8.Height);
        const bool made =
            WithinImageBudget(pixels * 3) && CreateSurface(out, image8.Width, image8.Height, 16) != 0;
        if (made) ConvertSurface8To16Pal(out, &image8, &ImagePalette);
        DestroySurface(&image8);
        return made;
    }
    return false;
}

}  // namespace

bool FileExists(const char* name) {
    if (!name || !*name) return false;
    dos::SearchRecord found;
    if (dos::findfirst(name, dos::AttrHidden | dos::AttrSystem, &found) != 0) return false;
    return (found.Attrib & dos::AttrDirectory) == 0;
}

bool LoadImageByContent(const char* name, Surface* out) {
    *out = Surface{};
    if (!FileExists(name)) return false;
    const std::string host = dos::HostPath(name);
    if (host.empty()) return false;
    // The file is opened once, and only as a regular file: a FIFO would wait
    // for a writer and a device would be read without end. Every reader then
    // reads this one open file, so the entry checked is the entry read even
    // when the name is replaced meanwhile.
    std::FILE* f = OpenRegularFile(host.c_str());
    if (!f) return false;
    const bool loaded = LoadOpenImage(f, out);
    std::fclose(f);
    if (!loaded) *out = Surface{};
    return loaded;
}
