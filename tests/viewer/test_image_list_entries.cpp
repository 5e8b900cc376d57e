// Entries of the image list that cannot be read: files that are not
// regular, whether they were there when the list was built or were swapped
// in after it, and an image beyond the memory budget. Each show gives the
// error box at once and the viewer goes on with the next entry.
#include "viewer_fixture.h"

#include "graphics/image_budget.h"
#include "imagefiles/imagefiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

class ImageListEntries : public ViewerDirectory {};

void SaveImage(const char* name) {
    Surface s{};
    ASSERT_EQ(CreateSurface(&s, 40, 30, 16), 1);
    for (int i = 0; i < s.Size; ++i) s.Pixels[i] = static_cast<uint8_t>(i * 29);
    ASSERT_EQ(SaveBmp24File(&s, name), 1);
    DestroySurface(&s);
}

TEST_F(ImageListEntries, FifoDirectoryAndSwappedInFifoGiveTheErrorBox) {
    alarm(120);  // a show that waited on a FIFO would hang the run for good
    SaveImage("a.bmp");
    SaveImage("later.bmp");
    SaveImage("z.bmp");
    ASSERT_EQ(::mkfifo("pipe.bmp", 0600), 0);
    ASSERT_EQ(::mkdir("folder.bmp", 0700), 0);
    for (const char* name : {"a.bmp", "pipe.bmp", "folder.bmp", "later.bmp", "z.bmp"}) ImageList.Add(name);
    // The regular file of the list becomes a FIFO after the list was built.
    ASSERT_EQ(std::remove("later.bmp"), 0);
    ASSERT_EQ(::mkfifo("later.bmp", 0600), 0);

    struct Step {
        const char* name;
        bool shown;
    } steps[] = {{"a.bmp", true}, {"pipe.bmp", false}, {"folder.bmp", false}, {"later.bmp", false}, {"z.bmp", true}};
    size_t errors = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (std::string(s.name) == "a.bmp")
            ShowFirstImage();
        else
            ShowNextImage();
        EXPECT_EQ(ImageShown, s.shown);
        if (!s.shown) {
            ++errors;
            ASSERT_EQ(Glue.Messages.size(), errors);
            EXPECT_EQ(Glue.Messages.back(), std::string("Error!|Error loading image File ") + s.name + "\n");
            EXPECT_EQ(Glue.Title, "ZOLT Viewer 0.4");
        }
    }
    EXPECT_EQ(Glue.Messages.size(), 3u);
    alarm(0);
}

// An image whose decode would pass the memory budget is refused by its
// reader and reported as one that cannot be loaded.
TEST_F(ImageListEntries, AnImageBeyondTheBudgetGivesTheErrorBox) {
    SaveImage("a.bmp");
    ImageList.Add("a.bmp");
    SetImageMemoryBudget(40 * 30);  // below the 16-bit surface
    ShowFirstImage();
    SetImageMemoryBudget(0);
    EXPECT_FALSE(ImageShown);
    ASSERT_EQ(Glue.Messages.size(), 1u);
    EXPECT_EQ(Glue.Messages[0], "Error!|Error loading image File a.bmp\n");
    ShowFirstImage();
    EXPECT_TRUE(ImageShown);
}

}  // namespace
