// The span fillers behind the polygon dispatch tables, an unclipped form and
// a clipped twin per fill type. They take no arguments: each reads the span
// state and edge tables that DrawPolygon8 or DrawPolygon16 has just filled.
#pragma once

// 16 bpp, RGB565 targets.
void FillSolid16();
void FillTexture16();
void FillTextureMasked16();
void FillGouraudRgb16();
void FillTranslucent16();
void FillTextureTinted16();
void FillTextureTintedMasked16();
void FillSolidClip16();
void FillTextureClip16();
void FillTextureMaskedClip16();
void FillGouraudRgbClip16();
void FillTranslucentClip16();
void FillTextureTintedClip16();
void FillTextureTintedMaskedClip16();

// 8 bpp, palette-index targets.
void FillSolid8();
void FillTexture8();
void FillTextureMasked8();
void FillFlatLight8();
void FillGouraudLight8();
void FillTextureFlatLight8();
void FillTextureFlatLightMasked8();
void FillTextureGouraud8();
void FillTextureGouraudMasked8();
void FillShadeFlat8();
void FillShadeGouraud8();
void FillRemap8();
void FillSolidClip8();
void FillTextureClip8();
void FillTextureMaskedClip8();
void FillFlatLightClip8();
void FillGouraudLightClip8();
void FillTextureFlatLightClip8();
void FillTextureFlatLightMaskedClip8();
void FillTextureGouraudClip8();
void FillTextureGouraudMaskedClip8();
void FillShadeFlatClip8();
void FillShadeGouraudClip8();
void FillRemapClip8();

// Stands in the 16 bpp slots of the 8 bpp-only types 3-11: draws nothing.
void FillNothing();
