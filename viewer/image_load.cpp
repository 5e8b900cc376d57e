#include "viewer/image_load.h"

#include "graphics/convert.h"
#include "gui/dos_dir.h"
#include "imagefiles/imagefiles.h"

#include <string>

#include <sys/stat.h>

Palette ImagePalette;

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
    // Only a regular file is handed to the readers: opening a FIFO would
    // wait for a writer, and a device would be read without end. The search
    // above lists only regular files, but the name may have been replaced
    // since (links are followed, as the readers' opens follow them).
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const char* path = host.c_str();

    if (LoadBmp24File(out, path) || LoadPngFile(out, path) || LoadJpegFile(out, path)) return true;
    *out = Surface{};

    using Reader8 = int (*)(Surface*, const char*, Palette*);
    static constexpr Reader8 kReaders8[] = {LoadBmp8File, LoadGifFile, LoadPcxFile};
    for (Reader8 read : kReaders8) {
        Surface image8{};
        if (!read(&image8, path, &ImagePalette)) continue;
        const bool made = CreateSurface(out, image8.Width, image8.Height, 16) != 0;
        if (made) ConvertSurface8To16Pal(out, &image8, &ImagePalette);
        DestroySurface(&image8);
        if (!made) *out = Surface{};
        return made;
    }
    *out = Surface{};
    return false;
}
