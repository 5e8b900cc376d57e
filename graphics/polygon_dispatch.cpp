// The four dispatch tables from fill type to span filler.
#include "graphics/polygon.h"
#include "graphics/polygon_fillers.h"

// Fills the slots of types that have no 16 bpp form, so that a call through the table needs no
// null test. The fill type is the index into each table, and a clipped table must keep the order
// of its unclipped twin.
void FillNothing() {}

// These fillers rely on the edge tables' x values lying inside the clip window. Position is the
// contract: type 5 is FillTextureFlatLight8 and type 11 FillRemap8.
const PolyFiller PolyFillers8[kPolyTypes8] = {
    FillSolid8,           FillTexture8,          FillTextureMasked8,          FillFlatLight8,
    FillGouraudLight8,    FillTextureFlatLight8, FillTextureFlatLightMasked8, FillTextureGouraud8,
    FillTextureGouraudMasked8, FillShadeFlat8,   FillShadeGouraud8,           FillRemap8,
};

const PolyFiller PolyFillersClip8[kPolyTypes8] = {
    FillSolidClip8,        FillTextureClip8,          FillTextureMaskedClip8,
    FillFlatLightClip8,    FillGouraudLightClip8,     FillTextureFlatLightClip8,
    FillTextureFlatLightMaskedClip8, FillTextureGouraudClip8, FillTextureGouraudMaskedClip8,
    FillShadeFlatClip8,    FillShadeGouraudClip8,     FillRemapClip8,
};

// Types 3-11 exist for 8 bpp targets only; on 16 bpp they draw nothing.
const PolyFiller PolyFillers16[kPolyTypes16] = {
    FillSolid16, FillTexture16, FillTextureMasked16,
    FillNothing, FillNothing,   FillNothing, FillNothing, FillNothing, FillNothing,
    FillNothing, FillNothing,   FillNothing,
    FillGouraudRgb16, FillTranslucent16, FillTextureTinted16, FillTextureTintedMasked16,
};

// The nine FillNothing entries hold slots 3 to 11, which keeps FillGouraudRgbClip16 at index 12.
const PolyFiller PolyFillersClip16[kPolyTypes16] = {
    FillSolidClip16, FillTextureClip16, FillTextureMaskedClip16,
    FillNothing,     FillNothing,       FillNothing, FillNothing, FillNothing, FillNothing,
    FillNothing,     FillNothing,       FillNothing,
    FillGouraudRgbClip16, FillTranslucentClip16, FillTextureTintedClip16,
    FillTextureTintedMaskedClip16,
};
