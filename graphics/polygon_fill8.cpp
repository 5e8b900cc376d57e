// Span fillers for 8 bpp targets. Every type draws nothing so far: the set-up
// and the dispatch of DrawPolygon8 stand, the spans are still to come.
#include "graphics/polygon_fillers.h"

void FillSolid8() {}
void FillTexture8() {}
void FillTextureMasked8() {}
void FillFlatLight8() {}
void FillGouraudLight8() {}
void FillTextureFlatLight8() {}
void FillTextureFlatLightMasked8() {}
void FillTextureGouraud8() {}
void FillTextureGouraudMasked8() {}
void FillShadeFlat8() {}
void FillShadeGouraud8() {}
void FillRemap8() {}
void FillSolidClip8() {}
void FillTextureClip8() {}
void FillTextureMaskedClip8() {}
void FillFlatLightClip8() {}
void FillGouraudLightClip8() {}
void FillTextureFlatLightClip8() {}
void FillTextureFlatLightMaskedClip8() {}
void FillTextureGouraudClip8() {}
void FillTextureGouraudMaskedClip8() {}
void FillShadeFlatClip8() {}
void FillShadeGouraudClip8() {}
void FillRemapClip8() {}
