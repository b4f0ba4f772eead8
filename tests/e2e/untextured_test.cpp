// kendo_plain and kendo_poser run for real in a private X server: banner, window, outlines and
// filled surfaces, the walk of kendo_plain through its walls and the posing keys of kendo_poser.
#include "e2e.h"
#include "programs.h"

#include <memory>
#include <string>

using namespace e2e;

namespace {

class ServerTest : public PictureTest {
  protected:
    void SetUp() override {
        E2E_NEED_XVFB();
        server = std::make_unique<Server>();
    }
    std::unique_ptr<Server> server;
    Scratch dir; // no images: these builds read no file
};

// What both programs share, run once for each.
class Untextured : public ServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Untextured, PrintsTheBannerOpensTheWindowAndQuitsOnQ) {
    ProgramRun run(*server, GetParam(), dir);
    keep("first", run.open());
    std::string out = run.program().stdoutText();
    EXPECT_EQ(out, bannerText(kUntexturedBanner));
    EXPECT_EQ(xdrive::windowTitle(run.display(), run.window()), kTitle);
    xdrive::Size size = xdrive::clientSize(run.display(), run.window());
    EXPECT_EQ(size.width, kWidth);
    EXPECT_EQ(size.height, kHeight);
    EXPECT_EQ(run.quit(), std::optional<int>(0));
}

TEST_P(Untextured, OutlinesAtStartAndWSwitchesToFilledAndBack) {
    ProgramRun run(*server, GetParam(), dir);
    Image outlines = keep("outlines", run.open());
    const long all = long(kWidth) * kHeight;
    // Thin lines on the black background; filled, the figure and the walls cover much more.
    EXPECT_GT(litPixels(outlines), 0) << "nothing drawn";
    EXPECT_LT(litPixels(outlines), all / 10);
    Image filled = keep("filled", run.press("w"));
    EXPECT_GT(litPixels(filled), 3 * litPixels(outlines));
    EXPECT_GT(litPixels(filled), all / 5);
    Image again = keep("outlines-again", run.press("w"));
    EXPECT_EQ(again.differingPixels(outlines), 0);
}

INSTANTIATE_TEST_SUITE_P(, Untextured, ::testing::Values("kendo_plain", "kendo_poser"),
                         [](const auto& p) { return std::string(p.param); });

using Plain = ServerTest;

// Under the keys that walk kendo_scene's figure into its wall and hold him there, this build's
// figure keeps going: a walk cycle later his pose is the same, but the camera has followed him
// past the room's walls.
TEST_F(Plain, WalksOnThroughTheWalls) {
    const std::string cycle = "n*" + std::to_string(cycleCalls(*kPlain.motions->walk));
    ProgramRun run(*server, "kendo_plain", dir);
    keep("start", run.open());
    play(run, {
                  {"n*200", "n200", Expect::Differs, "start"},
                  {cycle.c_str(), "a-cycle-on", Expect::Differs, "n200"},
              });
}

using Poser = ServerTest;

TEST_F(Poser, PosingKeysMoveTheLegAndTheSwordArmAndTheWalkCycleRepeats) {
    const std::string rest = "space*" + std::to_string(cycleCalls(*kPoser.motions->walk) - 1);
    ProgramRun run(*server, "kendo_poser", dir);
    keep("start", run.open());
    play(run, {
                  {"h", "thigh-up", Expect::Differs, "start"},
                  {"j", "thigh-down", Expect::Same, "start"},
                  {"y", "upper-arm-up", Expect::Differs, "start"},
                  {"u", "forearm-up", Expect::Differs, "upper-arm-up"},
                  // the last step of a cycle wraps the phase to 0, and the next is the first again
                  {"space", "walk-1", Expect::Differs, "forearm-up"},
                  {rest.c_str(), "a-cycle", Expect::Differs, "walk-1"},
                  {"space", "a-cycle-and-1", Expect::Same, "walk-1"},
              });
}

} // namespace
