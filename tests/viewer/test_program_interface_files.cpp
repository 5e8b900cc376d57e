// The real program with an interface file that is not a regular file: a
// FIFO in its place ends the start-up with that file's error line and
// status -1 at once, instead of waiting for a writer.
#include "program_run.h"

#include <sys/stat.h>

namespace {

class InterfaceFiles : public ProgramDirectory {};

TEST_F(InterfaceFiles, AFifoInPlaceOfEachEndsTheStartUpWithItsLine) {
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"hello.chr", "Error loading hello.chr"},       {"azertfr.map", "Error loading azertfr.map"},
        {"gfx/mouseimg.gif", "Error loading mouseimg.gif"}, {"gfx/open.bmp", "Error loading open.bmp"},
        {"gfx/next.bmp", "Error loading next.bmp"},     {"gfx/about.bmp", "Error loading about.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove(root_ / c.file);
        ASSERT_EQ(::mkfifo((root_ / c.file).c_str(), 0600), 0);
        // A start-up that blocked in an open would be ended by the timeout
        // (status 124) rather than hang the run.
        const ProgramRun r = Run("exit -1\n", "exec timeout 30 env");
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, std::string(c.line) + "\n");
        fs::remove(root_ / c.file);
        fs::copy_file(build_ / c.file, root_ / c.file);
    }
}

}  // namespace
