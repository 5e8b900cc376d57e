/*
 * Copies colour tables between palette entries and packed byte triples in red, green, blue order,
 * touching only those three fields of an entry.
 */
#include "imagefiles/rgb_triples.h"

void PaletteFromRgbTriples(const uint8_t* rgb, Palette* P) {
    for (int i = 0; i < 256; ++i, rgb += 3) {
        P->Entries[i].Red = rgb[0];
        P->Entries[i].Green = rgb[1];
        P->Entries[i].Blue = rgb[2];
    }
}

void PaletteToRgbTriples(const Palette* P, int count, uint8_t* rgb) {
    for (int i = 0; i < count; ++i, rgb += 3) {
        rgb[0] = P->Entries[i].Red;
        rgb[1] = P->Entries[i].Green;
        rgb[2] = P->Entries[i].Blue;
    }
}
