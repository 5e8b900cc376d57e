// The viewer program showing images end to end: files of every format in
// the run directory, opened through the Open dialog with the pointer and the
// keys, fitted, scrolled, panned and stepped through, each state captured
// and compared with the picture the image and its fit call for, built here
// with the viewer's own fitting, smoothing and scaling. Each session runs a
// second time with every frame presenting and copying the whole screen,
// and captures the same pictures.
#include "program_run.h"

#include "../imagefiles/image_fixtures.h"
#include "graphics/convert.h"
#include "viewer/about_text.h"
#include "viewer/config.h"
#include "viewer/image_fit.h"
#include "viewer/image_load.h"
#include "viewer/show_image.h"
#include "viewer/stretch.h"

#include <sys/stat.h>

#include <map>

namespace {

constexpr int W = 640, H = 480;
// The image area's inner view on a 640 x 480 screen, top-row coordinates.
constexpr int kViewX = 5, kViewY = 48, kViewW = 629, kViewH = 427;
constexpr uint16_t kDarkGrey = 0x630C;

// ---- image files ---------------------------------------------------------

// A colour that differs between neighbours in both directions and does not
// repeat over short distances, so that a shift by one pixel shows.
uint16_t PatternColour(int x, int y) {
    const int r = (x * 7 + y * 3 + (x * y >> 5)) & 31;
    const int g = (x ^ (y * 5)) & 63;
    const int b = ((x >> 2) + (y >> 1) * 3) & 31;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

uint16_t* Row16(Surface& s, int yTop) { return reinterpret_cast<uint16_t*>(s.Pixels + static_cast<size_t>(yTop) * s.Pitch); }

Surface Pattern16(int w, int h) {
    Surface s{};
    CreateSurface(&s, w, h, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Row16(s, y)[x] = PatternColour(x, y);
    return s;
}

Surface Pattern8(int w, int h, Palette* pal) {
    for (int i = 0; i < 256; ++i)
        pal->Entries[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 11), 0};
    Surface s{};
    CreateSurface(&s, w, h, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Pixels[static_cast<size_t>(y) * s.Pitch + x] = static_cast<uint8_t>((x * 5 + y * 9 + (x * y >> 4)) & 255);
    return s;
}

void WriteBmp24(const std::string& path, int w, int h) {
    Surface s = Pattern16(w, h);
    ASSERT_TRUE(SaveBmp24File(&s, path.c_str()));
    DestroySurface(&s);
}

void WriteBmp8(const std::string& path, int w, int h) {
    Palette pal{};
    Surface s = Pattern8(w, h, &pal);
    ASSERT_TRUE(SaveBmp8File(&s, path.c_str(), &pal));
    DestroySurface(&s);
}

void WritePcx(const std::string& path, int w, int h) {
    Palette pal{};
    Surface s = Pattern8(w, h, &pal);
    ASSERT_TRUE(SavePcxFile(&s, path.c_str(), &pal));
    DestroySurface(&s);
}

void WriteJpeg(const std::string& path, int w, int h) {
    Surface s = Pattern16(w, h);
    ASSERT_TRUE(SaveJpegFile(&s, path.c_str(), 90));
    DestroySurface(&s);
}

void WritePng(const std::string& path, int w, int h) {
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    PngImage p;
    p.width = w;
    p.height = h;
    p.colorType = PNG_COLOR_TYPE_RGB;
    p.row = [&](int y) {
        for (int x = 0; x < w; ++x) {
            const uint16_t c = PatternColour(x, y);
            row[3 * x] = static_cast<png_byte>((c >> 11) << 3);
            row[3 * x + 1] = static_cast<png_byte>(((c >> 5) & 63) << 2);
            row[3 * x + 2] = static_cast<png_byte>((c & 31) << 3);
        }
        return row.data();
    };
    ASSERT_TRUE(WritePngFile(path, p));
}

// An 8-bit GIF whose codes are all literals, with a clear code before the
// table would grow past 9-bit codes.
void WriteGif(const std::string& path, int w, int h) {
    Palette pal{};
    Surface s = Pattern8(w, h, &pal);
    GifParts g;
    g.screenWidth = static_cast<uint16_t>(w);
    g.screenHeight = static_cast<uint16_t>(h);
    for (const PaletteEntry& e : pal.Entries) g.globalTable.insert(g.globalTable.end(), {e.Red, e.Green, e.Blue});
    g.width = static_cast<uint16_t>(w);
    g.height = static_cast<uint16_t>(h);
    std::vector<int> codes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((y * w + x) % 250 == 0) codes.push_back(256);
            codes.push_back(s.Pixels[static_cast<size_t>(y) * s.Pitch + x]);
        }
    codes.push_back(257);
    g.codes = PackCodes9(codes);
    ASSERT_TRUE(WriteFileBytes(path, GifFile(g)));
    DestroySurface(&s);
}

// ---- expected pictures ---------------------------------------------------

// The image area as the viewer should show `file` in `mode`: the fit of the
// image, `downPasses` smoothing passes at full size before the scaling and
// `zoomPasses` after it, scrolled by `scroll` (fit modes) or with the origin
// (ox, oy) (As Is; the fit's own origin when not given).
struct Expected {
    std::vector<uint16_t> Pixels;  // kViewW x kViewH, top row first
    ImageFit Fit;
};

Expected ExpectedArea(const std::string& file, int mode, int downPasses, int zoomPasses, int scroll = 0,
                      const int* origin = nullptr) {
    Expected e{};
    Surface loaded{};
    EXPECT_TRUE(LoadImageByContent(file.c_str(), &loaded)) << file;
    if (!loaded.Pixels) return e;
    e.Fit = FitImage(mode, loaded.Width, loaded.Height, kViewW, kViewH);
    Surface shown{};
    if (mode == AsIs) {
        shown = loaded;
    } else {
        for (int i = 0; i < downPasses; ++i) SmoothSurface16(&loaded, &loaded);
        CreateSurface(&shown, e.Fit.Width, e.Fit.Height, 16);
        StretchSurface(&shown, &loaded);
        DestroySurface(&loaded);
        if (zoomPasses > 0) {
            Surface smooth{};
            CreateSurface(&smooth, shown.Width, shown.Height, 16);
            SmoothSurface16(&smooth, &shown);
            if (zoomPasses == 2) SmoothSurface16(&smooth, &smooth);
            DestroySurface(&shown);
            shown = smooth;
        }
    }
    const int ox = origin ? origin[0] : e.Fit.OrgX, oy = origin ? origin[1] : e.Fit.OrgY;
    e.Pixels.assign(static_cast<size_t>(kViewW) * kViewH, kDarkGrey);
    for (int vy = 0; vy < kViewH; ++vy) {
        const int row = vy + scroll - oy;
        if (row < 0 || row >= shown.Height) continue;
        for (int vx = 0; vx < kViewW; ++vx) {
            const int col = vx + ox;
            if (col >= 0 && col < shown.Width) e.Pixels[static_cast<size_t>(vy) * kViewW + vx] = Row16(shown, row)[col];
        }
    }
    DestroySurface(&shown);
    return e;
}

// The number of image-area pixels of the capture that differ from expected.
int AreaDifferences(const Picture& shot, const std::vector<uint16_t>& expected) {
    int n = 0;
    for (int vy = 0; vy < kViewH; ++vy)
        for (int vx = 0; vx < kViewW; ++vx)
            n += shot.At(kViewX + vx, kViewY + vy) != expected[static_cast<size_t>(vy) * kViewW + vx];
    return n;
}

// The scroll position in 0..max at which the capture shows the image, -1
// when none matches.
int FindScroll(const Picture& shot, const std::string& file, int mode, int max) {
    for (int s = 0; s <= max; ++s)
        if (AreaDifferences(shot, ExpectedArea(file, mode, 0, 0, s).Pixels) == 0) return s;
    return -1;
}

// ---- text on the screen --------------------------------------------------

// The title text of the main window, white while it is active, light grey
// while another window is.
std::vector<std::string> TitleMask(const Picture& p, int fontHeight, uint16_t ink) {
    return InkMask(p, 4, 3, W - 5, 5 + fontHeight, [ink](uint16_t c) { return c == ink; });
}

// The About window's text area on a 640 x 480 screen, drawn here with the
// viewer's own lines into a surface of its size.
constexpr int kAboutX = 129, kAboutY = 127, kAboutW = 384, kAboutH = 209;

std::vector<uint16_t> ExpectedAboutText(const std::string& fontPath, const char* info) {
    Font font{};
    EXPECT_TRUE(LoadFontFile(&font, fontPath.c_str()));
    Surface canvas{};
    CreateSurface(&canvas, kAboutW, kAboutH, 16);
    Surface keep;
    GetCurrentSurface(&keep);
    SetCurrentSurface(&canvas);
    SetFont(&font);
    ImageShown = info != nullptr;
    InfoText = info ? info : "";
    DrawAboutLines(0x0000, 0xFFFF);
    ImageShown = false;
    SetCurrentSurface(&keep);
    std::vector<uint16_t> pixels = PictureOf(canvas).Pixels;
    DestroySurface(&canvas);
    FreeFont(&font);
    return pixels;
}

int AboutDifferences(const Picture& shot, const std::vector<uint16_t>& expected) {
    int n = 0;
    for (int y = 0; y < kAboutH; ++y)
        for (int x = 0; x < kAboutW; ++x) n += shot.At(kAboutX + x, kAboutY + y) != expected[static_cast<size_t>(y) * kAboutW + x];
    return n;
}

// True when the ink of `text` drawn with the font (colour `ink`) appears in
// the picture somewhere inside the rectangle (top-row coordinates).
bool ShowsText(const Picture& p, const std::string& fontPath, const char* text, uint16_t ink, int x1, int y1, int x2,
               int y2) {
    const auto mask = TextMask(fontPath, text);
    if (mask.empty()) return false;
    const int mh = static_cast<int>(mask.size()), mw = static_cast<int>(mask[0].size());
    for (int y = y1; y + mh - 1 <= y2; ++y)
        for (int x = x1; x + mw - 1 <= x2; ++x) {
            bool same = true;
            for (int r = 0; r < mh && same; ++r)
                for (int c = 0; c < mw && same; ++c) same = (p.At(x + c, y + r) == ink) == (mask[r][c] == '#');
            if (same) return true;
        }
    return false;
}

// ---- the script ----------------------------------------------------------

// Builds a script, keeping track of the pointer (screen pixels, y upward,
// as the mouse driver counts them).
struct Script {
    std::string Text = "wait 200 ms\nmove 1 0\nwait 30 ms\n";  // the first event sets the count
    int X = W / 2, Y = H / 2;
    int Shots = 0;
    std::map<std::string, std::string> Names;

    Script& Line(const std::string& line) {
        Text += line + "\n";
        return *this;
    }
    Script& MoveTo(int x, int y) {
        Line("move " + std::to_string(x - X) + " " + std::to_string(Y - y)).Line("wait 30 ms");
        X = x, Y = y;
        return *this;
    }
    Script& Click(int x, int y) {
        return MoveTo(x, y).Line("buttons 1").Line("wait 40 ms").Line("buttons 0").Line("wait 60 ms");
    }
    // The pointer on the toolbar's empty stretch, off the image area.
    Script& Park() { return MoveTo(400, 455); }
    Script& Capture(const std::string& name) {
        return Line("wait 60 ms").Line("capture shots/" + name + ".bmp");
    }
};

// The Open dialog on a 640 x 480 screen: its client area's bottom-left
// corner and the places clicked in it (font height fh).
constexpr int kDialogX = 112, kDialogY = 82;
int FileRowY(int index, int fh) { return kDialogY + 240 - 3 - index * (fh + 1) - (fh + 1) / 2; }
int OpenButtonY(int fh) { return kDialogY + (3 * fh + 50) / 2; }

// Picks the file at `index` of the dialog's file list and confirms it with
// the dialog's Open button, then parks the pointer.
void ChooseFile(Script& s, int index, int fh) {
    s.Line("wait 100 ms").Click(kDialogX + 100, FileRowY(index, fh)).Click(kDialogX + 325, OpenButtonY(fh));
    s.Line("wait 100 ms").Park();
}

class ViewerImages : public ProgramDirectory {
protected:
    void SetUp() override {
        ProgramDirectory::SetUp();
        fs::create_directory(root_ / "shots");
        fh_ = FontHeight(Path("hello.chr"));
        ASSERT_GT(fh_, 0);
    }
    Picture Shot(const std::string& name) {
        Picture p;
        EXPECT_TRUE(ReadPicture(Path("shots/" + name + ".bmp"), &p)) << name;
        return p;
    }
    std::string File(const std::string& name) { return "c:" + Path(name); }
    void ExpectTitle(const Picture& p, const std::string& title, uint16_t ink = 0xFFFF) {
        EXPECT_EQ(TitleMask(p, fh_, ink), TextMask(Path("hello.chr"), title.c_str())) << title;
    }
    void ExpectArea(const Picture& p, const std::string& file, int mode, int down, int zoom, int scroll = 0,
                    const int* origin = nullptr) {
        EXPECT_EQ(AreaDifferences(p, ExpectedArea(File(file), mode, down, zoom, scroll, origin).Pixels), 0) << file;
    }
    int fh_ = 0;
};

// One run through every format and display mode, the multi-image list and
// its navigation, a broken file, scrolling, panning, paging at the bottom
// edge and the About box.
TEST_F(ViewerImages, OpensEveryFormatThroughTheDialogAndShowsItAsTheFitAsks) {
    // In the dialog's sorted list: 0 a.pcx, 1 b.gif, 2 c.jpg, 3 d.png,
    // 4 pic1.bmp, 5 pic10.bmp, 6 pic7.bmp, 7 picA.bmp.
    WritePcx(Path("a.pcx"), 320, 200);
    WriteGif(Path("b.gif"), 160, 100);
    WriteJpeg(Path("c.jpg"), 800, 600);
    WritePng(Path("d.png"), 500, 1000);
    WriteBmp24(Path("pic1.bmp"), 800, 600);
    WriteBmp8(Path("pic10.bmp"), 629, 427);
    WriteBmp24(Path("pic7.bmp"), 300, 200);
    Write("picA.bmp", "BM not really a bitmap");
    Write("REDIDAVA.CFG", "[ImageDisplayMode]\n0\n[KeyBWaitPageDOWN]\n1,0.5\n[SmoothDownSize]\n1,0.8,0.5\n"
                          "[SmoothZoom]\n1,1.5,3\n");

    Script s;
    const int inside[2] = {320, 250};
    s.Line("press F3");
    s.Capture("dialog");
    ChooseFile(s, 4, fh_);
    s.Capture("fitwidth");
    s.Line("press F6").Capture("fitview");
    s.Line("press F6").Capture("asis");
    s.Line("hold Right 700 ms").Capture("asis_right");
    s.Line("hold Up 200 ms").Capture("asis_up");
    s.Line("press F6").Capture("reused");
    // A tall image in Fit Width: wheel, held key, drag.
    s.Line("press F3");
    ChooseFile(s, 3, fh_);
    s.Capture("tall");
    s.MoveTo(inside[0], inside[1]).Line("wheel -1").Line("wait 30 ms").Park().Capture("tall_wheel");
    s.Line("hold Down 500 ms").Capture("tall_held");
    s.MoveTo(inside[0], inside[1]).Line("buttons 1").Line("wait 30 ms").Line("move 0 -30").Line("wait 30 ms");
    s.Line("buttons 0").Line("wait 30 ms");
    s.Y += 30;
    s.Park().Capture("tall_dragged");
    // Zoomed 8-bit images and a JPEG.
    s.Line("press F3");
    ChooseFile(s, 1, fh_);
    s.Capture("gif");
    s.Line("press F3");
    ChooseFile(s, 0, fh_);
    s.Capture("pcx");
    s.Line("press F3");
    ChooseFile(s, 2, fh_);
    s.Capture("jpeg");
    // The multi-image list, Alt held at the Open button's click.
    s.Line("down LAlt").Click(14, 445).Line("up LAlt");
    s.Capture("multidialog");
    ChooseFile(s, 6, fh_);
    s.Capture("multi1");
    s.Line("press PgDn").Capture("multi2");
    s.Line("press End").Capture("broken");
    s.Line("press Enter").Line("wait 60 ms");
    s.Line("press Home").Capture("home");
    s.Click(77, 445).Park().Capture("next");  // NextButton
    s.Click(77, 445).Park().Capture("next2");
    s.Click(56, 445).Park().Capture("back");  // BackButton
    s.Click(35, 445).Park().Capture("begin");  // BeginButton
    s.Line("press PgUp").Capture("first_pgup");
    // Held Down at the bottom of pic1 turns the page after half a second.
    s.Line("hold Down 1000 ms").Capture("paged");
    s.Click(593, 445).Park().Capture("about");  // AboutButton
    s.Line("press Enter").Line("wait 60 ms");
    s.Line("press PgDn").Line("wait 60 ms").Line("press LAlt+S").Capture("after_about");
    const ProgramRun r = RunAsWholeFramesToo(s.Line("down LAlt").Line("down X").Line("exit 0").Text, "shots");
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");

    const std::string font = Path("hello.chr");
    {
        const Picture p = Shot("dialog");
        EXPECT_TRUE(ShowsText(p, font, "Open image", 0xFFFF, 110, 78, 530, 104));
        EXPECT_TRUE(ShowsText(p, font, "all supported", 0x0000, 165, 365, 345, 390));
    }
    {
        // Fit Width of 800 x 600: 629 x 471 at 78 %, one smoothing pass
        // (0.786 <= 0.8), and not two.
        const Picture p = Shot("fitwidth");
        ExpectTitle(p, "ZOLT Viewer 0.4<pic1.bmp>800x600 78%");
        ExpectArea(p, "pic1.bmp", FitWidth, 1, 0);
        EXPECT_NE(AreaDifferences(p, ExpectedArea(File("pic1.bmp"), FitWidth, 0, 0).Pixels), 0);
        EXPECT_NE(AreaDifferences(p, ExpectedArea(File("pic1.bmp"), FitWidth, 2, 0).Pixels), 0);
        const ImageFit fit = ExpectedArea(File("pic1.bmp"), FitWidth, 1, 0).Fit;
        EXPECT_EQ(fit.Width, 629);
        EXPECT_EQ(fit.Height, 471);
    }
    {
        // Fit View: 569 x 426 at (-30, 0), 71 %: a dark band at both sides
        // and one row at the bottom.
        const Picture p = Shot("fitview");
        ExpectTitle(p, "ZOLT Viewer 0.4<pic1.bmp>800x600 71%");
        ExpectArea(p, "pic1.bmp", FitView, 1, 0);
        const ImageFit fit = ExpectedArea(File("pic1.bmp"), FitView, 1, 0).Fit;
        EXPECT_EQ(fit.Width, 569);
        EXPECT_EQ(fit.Height, 426);
        EXPECT_EQ(fit.OrgX, -30);
        EXPECT_EQ(fit.OrgY, 0);
        EXPECT_EQ(p.At(kViewX + 29, kViewY + 10), kDarkGrey);
        EXPECT_EQ(p.At(kViewX + 100, kViewY + 426), kDarkGrey);
    }
    {
        // As Is: origin (85, -86); panned right to the edge (170) and then
        // up by 17 and 106 pixels a second for the held part.
        const Picture p = Shot("asis");
        ExpectTitle(p, "ZOLT Viewer 0.4<pic1.bmp>800x600 100%");
        const int origin[2] = {85, -86};
        ExpectArea(p, "pic1.bmp", AsIs, 0, 0, 0, origin);
        const int right[2] = {170, -86};
        ExpectArea(Shot("asis_right"), "pic1.bmp", AsIs, 0, 0, 0, right);
        const int up[2] = {170, -86 + 17};
        ExpectArea(Shot("asis_up"), "pic1.bmp", AsIs, 0, 0, 0, up);
    }
    {
        // Back to Fit Width from As Is refits the image in memory.
        const Picture p = Shot("reused");
        ExpectTitle(p, "ZOLT Viewer 0.4<pic1.bmp>800x600 78%");
        ExpectArea(p, "pic1.bmp", FitWidth, 1, 0);
    }
    {
        // 500 x 1000 in Fit Width: 629 x 1258, scrollable by 831. A wheel
        // notch scrolls 17; holding Down 0.5 s scrolls 17 at once and 213 a
        // second after 0.25 s; a drag of 30 pixels up scrolls 30 more.
        ExpectTitle(Shot("tall"), "ZOLT Viewer 0.4<d.png>500x1000 125%");
        ExpectArea(Shot("tall"), "d.png", FitWidth, 0, 0);
        ExpectArea(Shot("tall_wheel"), "d.png", FitWidth, 0, 0, 17);
        const int held = FindScroll(Shot("tall_held"), File("d.png"), FitWidth, 831);
        EXPECT_GE(held, 17 + 17 + static_cast<int>((0.5 - 0.25 - 0.05) * 213));
        EXPECT_LE(held, 17 + 17 + static_cast<int>((0.5 - 0.25) * 213));
        ExpectArea(Shot("tall_dragged"), "d.png", FitWidth, 0, 0, held + 30);
    }
    {
        // 160 x 100 GIF: 629 x 393, zoom 3.93 >= 3 gives two zoom passes;
        // lower than the view, it stays at the top.
        const Picture p = Shot("gif");
        ExpectTitle(p, "ZOLT Viewer 0.4<b.gif>160x100 393%");
        ExpectArea(p, "b.gif", FitWidth, 0, 2);
        EXPECT_NE(AreaDifferences(p, ExpectedArea(File("b.gif"), FitWidth, 0, 1).Pixels), 0);
        // 320 x 200 PCX: zoom 1.97, one pass.
        const Picture q = Shot("pcx");
        ExpectTitle(q, "ZOLT Viewer 0.4<a.pcx>320x200 196%");
        ExpectArea(q, "a.pcx", FitWidth, 0, 1);
        EXPECT_NE(AreaDifferences(q, ExpectedArea(File("a.pcx"), FitWidth, 0, 2).Pixels), 0);
        const Picture j = Shot("jpeg");
        ExpectTitle(j, "ZOLT Viewer 0.4<c.jpg>800x600 78%");
        ExpectArea(j, "c.jpg", FitWidth, 1, 0);
    }
    {
        EXPECT_TRUE(ShowsText(Shot("multidialog"), font, "Open multi/images", 0xFFFF, 110, 78, 530, 104));
        // Chosen pic7.bmp; the list is pic1, pic10, pic7, picA and shows pic1.
        const Picture p = Shot("multi1");
        ExpectTitle(p, "ZOLT Viewer 0.4<pic1.bmp>Img 1/4 - 800x600 78%");
        ExpectArea(p, "pic1.bmp", FitWidth, 1, 0);
        // 629 x 427 at 100 %: exactly the view.
        const Picture q = Shot("multi2");
        ExpectTitle(q, "ZOLT Viewer 0.4<pic10.bmp>Img 2/4 - 629x427 100%");
        ExpectArea(q, "pic10.bmp", FitWidth, 0, 0);
    }
    {
        const Picture p = Shot("broken");
        ExpectTitle(p, "ZOLT Viewer 0.4", 0xA534);
        EXPECT_TRUE(ShowsText(p, font, "Error!", 0xFFFF, 0, 0, W - 1, H - 1));
        EXPECT_TRUE(ShowsText(p, font, "Error loading image File picA.bmp", 0x0000, 0, 0, W - 1, H - 1));
    }
    struct Step {
        const char* Shot;
        const char* Title;
        const char* File;
    };
    for (const Step& step : {Step{"home", "Img 1/4 - 800x600 78%", "pic1.bmp"},
                             Step{"next", "Img 2/4 - 629x427 100%", "pic10.bmp"},
                             Step{"next2", "Img 3/4 - 300x200 209%", "pic7.bmp"},
                             Step{"back", "Img 2/4 - 629x427 100%", "pic10.bmp"},
                             Step{"begin", "Img 1/4 - 800x600 78%", "pic1.bmp"},
                             Step{"first_pgup", "Img 1/4 - 800x600 78%", "pic1.bmp"},
                             Step{"paged", "Img 2/4 - 629x427 100%", "pic10.bmp"}}) {
        SCOPED_TRACE(step.Shot);
        const Picture p = Shot(step.Shot);
        ExpectTitle(p, std::string("ZOLT Viewer 0.4<") + step.File + ">" + step.Title);
        const int zoom = std::string(step.File) == "pic7.bmp" ? 1 : 0;
        const int down = std::string(step.File) == "pic1.bmp" ? 1 : 0;
        ExpectArea(p, step.File, FitWidth, down, zoom);
    }
    {
        const Picture p = Shot("about");
        EXPECT_TRUE(ShowsText(p, font, "About", 0xFFFF, 118, 95, 520, 115));
        EXPECT_EQ(AboutDifferences(p, ExpectedAboutText(font, "Img 2/4 - 629x427 100%")), 0);
        EXPECT_TRUE(ShowsText(p, font, "Current Image Inf: Img 2/4 - 629x427 100%", 0xFFFF, kAboutX, kAboutY,
                              kAboutX + kAboutW - 1, kAboutY + kAboutH - 1));
        // Closed, the main window has the keys again; the screenshot is the
        // frame shown.
        const Picture q = Shot("after_about");
        ExpectTitle(q, "ZOLT Viewer 0.4<pic7.bmp>Img 3/4 - 300x200 209%");
        Picture screenshot;
        ASSERT_TRUE(ReadPicture(Path("ZOLTVEWR.BMP"), &screenshot));
        EXPECT_EQ(AreaDifferences(screenshot, ExpectedArea(File("pic7.bmp"), FitWidth, 0, 1).Pixels), 0);
    }
}

// Long, thin images in every display mode, stepped by F6. 2 x 20000 fitted
// to the width would be 629 x 6290000 pixels: "No memory"; once the box is
// closed, F6 tries the image again in the next mode and shows it.
TEST_F(ViewerImages, ThinImagesInEveryModeAndF6AfterAFailedShow) {
    WriteBmp24(Path("strip1.bmp"), 20000, 2);
    WriteBmp24(Path("strip2.bmp"), 2, 20000);
    Write("REDIDAVA.CFG", "[ImageDisplayMode]\n0\n");

    Script s;
    s.Line("press F3");
    ChooseFile(s, 0, fh_);
    s.Capture("wide_fitwidth");
    s.Line("press F6").Capture("wide_fitview");
    s.Line("press F6").Capture("wide_asis");
    s.Line("press F6").Line("press F3");  // Fit Width again
    ChooseFile(s, 1, fh_);
    s.Capture("tall_fitwidth");
    s.Line("press Enter").Line("wait 60 ms");
    s.Line("press F6").Capture("tall_fitview");
    s.Line("press F6").Capture("tall_asis");
    const ProgramRun r = Run(s.Line("down LAlt").Line("down X").Line("exit 0").Text);
    ASSERT_EQ(r.Status, 0) << r.Err;

    struct Shown {
        const char* shot;
        const char* file;
        int mode;
        const char* title;
    };
    for (const Shown& c : {Shown{"wide_fitwidth", "strip1.bmp", FitWidth, "20000x2 3%"},
                           Shown{"wide_fitview", "strip1.bmp", FitView, "20000x2 3%"},
                           Shown{"wide_asis", "strip1.bmp", AsIs, "20000x2 100%"},
                           Shown{"tall_fitview", "strip2.bmp", FitView, "2x20000 2%"},
                           Shown{"tall_asis", "strip2.bmp", AsIs, "2x20000 100%"}}) {
        SCOPED_TRACE(c.shot);
        const Picture p = Shot(c.shot);
        ExpectTitle(p, std::string("ZOLT Viewer 0.4<") + c.file + ">" + c.title);
        ExpectArea(p, c.file, c.mode, 0, 0);
    }
    // A strip two rows high across the view; two columns high up the view.
    EXPECT_EQ(ExpectedArea(File("strip1.bmp"), FitView, 0, 0).Fit.Height, 2);
    EXPECT_EQ(ExpectedArea(File("strip2.bmp"), FitView, 0, 0).Fit.Width, 2);
    const Picture failed = Shot("tall_fitwidth");
    ExpectTitle(failed, "ZOLT Viewer 0.4", 0xA534);
    EXPECT_TRUE(ShowsText(failed, Path("hello.chr"), "No memory", 0x0000, 0, 0, W - 1, H - 1));
}

// File names holding control characters: each row of the dialog's list
// shows its own name (a line feed drawn as '?'), a click on a row opens
// that row's file, and the title stays on its line while the file opens
// by its real name. A directory more than 600 bytes deep is walked into
// through the dialog, listed, and its image opened.
TEST_F(ViewerImages, NamesWithLineFeedsAndADeepDirectory) {
    WriteBmp24(Path("a.bmp"), 300, 200);
    WriteBmp24(Path("b\nc.bmp"), 320, 240);
    WriteBmp24(Path("d.bmp"), 400, 300);
    const std::string deep = std::string(200, 'e') + "/" + std::string(200, 'f') + "/" + std::string(200, 'g');
    fs::create_directories(root_ / deep);
    WriteBmp24(Path(deep + "/deep.bmp"), 200, 100);
    ASSERT_GT(File(deep + "/deep.bmp").size(), 600u);

    // Rows and the directory list's rows on the screen, y upward.
    const int fileX = kDialogX + 100, dirX = kDialogX + 300;
    auto dirRowY = [&](int index) { return kDialogY + 220 - 3 - index * (fh_ + 1) - (fh_ + 1) / 2; };
    Script s;
    s.Line("press F3").Capture("dialog");
    s.Click(fileX, FileRowY(2, fh_)).Click(kDialogX + 325, OpenButtonY(fh_));
    s.Line("wait 100 ms").Park().Capture("third");
    s.Line("press F3");
    ChooseFile(s, 1, fh_);
    s.Capture("linefeed");
    // The dialog lists "..", "eee...", "gfx", "shots"; then each level
    // "..", and the next.
    s.Line("press F3").Line("wait 100 ms");
    for (int level = 0; level < 3; ++level)
        s.Click(dirX, dirRowY(1)).Click(dirX, dirRowY(1)).Line("wait 60 ms");
    // The dialog has moved the current directory: captures by full path.
    s.Line("wait 60 ms").Line("capture " + Path("shots/deepdialog.bmp"));
    ChooseFile(s, 0, fh_);
    s.Line("wait 60 ms").Line("capture " + Path("shots/deep.bmp"));
    const ProgramRun r = Run(s.Line("down LAlt").Line("down X").Line("exit 0").Text);
    ASSERT_EQ(r.Status, 0) << r.Err;

    const std::string font = Path("hello.chr");
    const Picture d = Shot("dialog");
    const char* rows[] = {"a.bmp", "b?c.bmp", "d.bmp"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i]);
        const int top = H - 1 - (FileRowY(i, fh_) + (fh_ + 1) / 2 + 1);
        const int bottom = H - 1 - (FileRowY(i, fh_) - (fh_ + 1) / 2 - 1);
        const uint16_t ink = i == 0 ? 0xFFFF : 0x0000;  // row 0 is selected
        EXPECT_TRUE(ShowsText(d, font, rows[i], ink, kDialogX + 10, top, kDialogX + 200, bottom));
    }
    ExpectTitle(Shot("third"), "ZOLT Viewer 0.4<d.bmp>400x300 " +
                                   std::to_string(ZoomPercent(ExpectedArea(File("d.bmp"), FitView, 0, 0).Fit.Scale)) + "%");
    const Picture lf = Shot("linefeed");
    const ImageFit fit = ExpectedArea(File("b\nc.bmp"), FitView, 0, 0).Fit;
    ExpectTitle(lf, "ZOLT Viewer 0.4<b?c.bmp>320x240 " + std::to_string(ZoomPercent(fit.Scale)) + "%");
    ExpectArea(lf, "b\nc.bmp", FitView, 0, 0);

    EXPECT_TRUE(ShowsText(Shot("deepdialog"), font, "deep.bmp", 0xFFFF, kDialogX + 10, 0, kDialogX + 200, H - 1));
    const Picture p = Shot("deep");
    const ImageFit deepFit = ExpectedArea(File(deep + "/deep.bmp"), FitView, 0, 0).Fit;
    ExpectTitle(p, "ZOLT Viewer 0.4<deep.bmp>200x100 " + std::to_string(ZoomPercent(deepFit.Scale)) + "%");
    ExpectArea(p, deep + "/deep.bmp", FitView, 0, 0);
}

// Multi mode from the configuration (Alt then opens one image), the
// configured filter in the type box, and a typed name that is a FIFO: the
// loader never opens it, reports it and the viewer goes on.
TEST_F(ViewerImages, ConfiguredMultiModeAndATypedFifo) {
    WriteBmp24(Path("pic1.bmp"), 320, 240);
    WriteBmp24(Path("pic2.bmp"), 640, 480);
    Write("notes.txt", "text");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    Write("REDIDAVA.CFG", "[EnableDefaultMultiLoad]\n1\n[DefaultTypeOpen]\n6\n");

    Script s;
    s.Line("press F3").Capture("dialog");
    // REDIDAVA.CFG, azertfr.map, err.txt, hello.chr, notes.txt, out.txt,
    // pic1.bmp, pic2.bmp, run.script; the FIFO is not listed.
    ChooseFile(s, 7, fh_);
    s.Capture("multi");
    s.Line("down LAlt").Line("wait 30 ms").Line("press F3").Line("wait 30 ms").Line("up LAlt").Capture("single");
    // The type box's list, "bitmap 8/24bpp" picked; then the name box:
    // focused by a click, emptied, "fifo" typed, Open.
    s.Line("wait 100 ms").Click(335, 103).Click(220, 42);
    s.Click(kDialogX + 140, kDialogY + 40 + fh_ / 2 + 3);
    for (int i = 0; i < 14; ++i) s.Line("press Backspace");
    s.Line("press F").Line("press I").Line("press F").Line("press O").Line("wait 60 ms");
    s.Click(kDialogX + 325, OpenButtonY(fh_)).Park().Capture("fifo");
    // The filter the file was chosen with is the next opening's.
    s.Line("press Enter").Line("wait 60 ms").Line("press F3").Capture("reopened");
    const ProgramRun r = RunAsWholeFramesToo(s.Line("down LAlt").Line("down X").Line("exit 0").Text, "shots");
    ASSERT_EQ(r.Status, 0) << r.Err;

    const std::string font = Path("hello.chr");
    const Picture d = Shot("dialog");
    EXPECT_TRUE(ShowsText(d, font, "Open multi/images", 0xFFFF, 110, 78, 530, 104));
    EXPECT_TRUE(ShowsText(d, font, "All Files(*.*)", 0x0000, 165, 365, 345, 390));
    EXPECT_TRUE(ShowsText(d, font, "notes.txt", 0x0000, 120, 155, 310, 330));
    EXPECT_FALSE(ShowsText(d, font, "fifo", 0x0000, 120, 155, 310, 330));
    const Picture m = Shot("multi");
    const ImageFit fit = ExpectedArea(File("pic1.bmp"), FitView, 0, 0).Fit;
    ExpectTitle(m, "ZOLT Viewer 0.4<pic1.bmp>Img 1/2 - 320x240 " + std::to_string(ZoomPercent(fit.Scale)) + "%");
    ExpectArea(m, "pic1.bmp", FitView, 0, 0);
    EXPECT_TRUE(ShowsText(Shot("single"), font, "Open image", 0xFFFF, 110, 78, 530, 104));
    const Picture f = Shot("fifo");
    ExpectTitle(f, "ZOLT Viewer 0.4", 0xA534);
    EXPECT_TRUE(ShowsText(f, font, "Error!", 0xFFFF, 0, 0, W - 1, H - 1));
    EXPECT_TRUE(ShowsText(f, font, ("Error loading image File " + File("fifo")).c_str(), 0x0000, 0, 0, W - 1, H - 1));
    const Picture again = Shot("reopened");
    EXPECT_TRUE(ShowsText(again, font, "Open multi/images", 0xFFFF, 110, 78, 530, 104));
    EXPECT_TRUE(ShowsText(again, font, "bitmap 8/24bpp", 0x0000, 165, 365, 345, 390));
}

// The loader takes regular files only: a FIFO or a device is refused at
// once, without being opened (opening a FIFO would wait for a writer).
TEST_F(ViewerImages, TheLoaderRefusesFifosAndDevices) {
    ASSERT_EQ(::mkfifo(Path("pipe.bmp").c_str(), 0600), 0);
    for (const std::string& name : {File("pipe.bmp"), std::string("c:/dev/zero"), std::string("c:/dev/null")}) {
        SCOPED_TRACE(name);
        Surface out{};
        EXPECT_FALSE(LoadImageByContent(name.c_str(), &out));
        EXPECT_EQ(out.Pixels, nullptr);
    }
}

}  // namespace
