// kendo_scene run for real in a private X server: banner, window, textures read at start-up,
// and what the camera, light and walk keys show.
#include "e2e.h"
#include "programs.h"

#include <memory>
#include <string>

using namespace e2e;

namespace {

class Scene : public PictureTest {
  protected:
    void SetUp() override {
        E2E_NEED_XVFB();
        server = std::make_unique<Server>();
    }
    std::unique_ptr<Server> server;
};

// Share of the picture's pixels that are lit.
double litShare(const Image& img) {
    return double(litPixels(img)) / (img.width * img.height);
}

// The rows from `top` down to the bottom of the picture.
Image below(const Image& img, int top) {
    Image part;
    part.width = img.width;
    part.height = img.height - top;
    part.pixels.assign(img.pixels.begin() + 3l * img.width * top, img.pixels.end());
    return part;
}

TEST_F(Scene, PrintsTheBannerOpensTheWindowOnALitSceneAndQuitsOnQ) {
    Scratch dir;
    dir.addTextures();
    ProgramRun run(*server, "kendo_scene", dir);
    Image first = keep("first", run.open());

    // The window is open and the program still runs: the banner must already be out of the
    // program's buffer although stdout is a file.
    std::string out = run.program().stdoutText();
    EXPECT_EQ(out, bannerText(kSceneBanner));
    EXPECT_EQ(xdrive::windowTitle(run.display(), run.window()), kTitle);
    xdrive::Size size = xdrive::clientSize(run.display(), run.window());
    EXPECT_EQ(size.width, kWidth);
    EXPECT_EQ(size.height, kHeight);

    // The camera looks past the figure's back at the closed end of the dojo: no black sky. The
    // window shows to the pixel the frame the program's own calls make, the figure in his
    // style's colours included (the recorded frames and the figure's tests check those calls).
    EXPECT_GT(litShare(first), 0.95);
    EXPECT_GT(first.meanBrightness(), 0.2);
    EXPECT_TRUE(first == keep("recorded", recordedPicture("kendo_scene", "")))
        << "the window is not the picture of the program's recorded calls";

    EXPECT_EQ(run.quit(), std::optional<int>(0));
}

struct StartFailure {
    std::string what;
    std::string file;     // the image written in place of a generated one; none: the floor's gone
    std::string contents; // what is written
    std::string messages; // what follows the banner on stdout
    std::vector<std::string> opened, neverOpened;
};

TEST_F(Scene, AnImageThatCannotBeLoadedEndsStartUpWithStatusOne) {
    const StartFailure cases[] = {
        {kFloorImage + " missing",
         "",
         "",
         "No se encontro el archivo " + kFloorImage + "\nError cargando textura\n",
         {kWallsImage, kGardenImage},
         {kGardenWallsImage}},
        {kWallsImage + " of depth 16",
         kWallsImage,
         tgaFile(2, 256, 256, 16, 256 * 256 * 2),
         "Daton invalidos\nError cargando textura\n",
         {kWallsImage},
         {kGardenImage, kFloorImage, kGardenWallsImage}},
        {kWallsImage + " run-length encoded",
         kWallsImage,
         tgaFile(10, 256, 256, 24, 4096),
         "Error cargando textura\n",
         {kWallsImage},
         {kGardenImage, kFloorImage, kGardenWallsImage}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir;
        dir.addTextures();
        if (!c.file.empty())
            dir.write(c.file, c.contents);
        else
            fs::remove(dir.path / kFloorImage);
        xdrive::OpenWatcher watch(dir.path.string());
        ProgramRun run(*server, "kendo_scene", dir);
        EXPECT_EQ(run.program().waitExit(kWait), std::optional<int>(1));
        std::string out = run.program().stdoutText();
        EXPECT_EQ(out, bannerText(kSceneBanner) + c.messages);
        for (const std::string& name : c.opened)
            EXPECT_TRUE(watch.wasOpened(name)) << name;
        for (const std::string& name : c.neverOpened)
            EXPECT_FALSE(watch.wasOpened(name)) << name;
    }
}

// Turned round (21 presses of "b") the figure faces the open side, and the camera behind him
// looks through it at the garden ground, the bank beyond the water and the gate.
const char* const kFaceTheGarden = "b*21";

TEST_F(Scene, ShortGardenImageIsReportedAndOnlyItsSurfacesLoseTheImage) {
    struct Views {
        Image dojo, garden;
        std::string out;
    };
    // One program at a time: windows of the same title would cover each other.
    auto look = [&](const Scratch& dir, const std::string& tag) {
        ProgramRun run(*server, "kendo_scene", dir);
        Views v;
        v.dojo = keep("dojo-" + tag, run.open());
        v.garden = keep("garden-" + tag, run.press(kFaceTheGarden));
        v.out = run.program().stdoutText();
        EXPECT_EQ(run.quit(), std::optional<int>(0)) << tag;
        return v;
    };
    Scratch good, shortImage;
    good.addTextures();
    shortImage.addTextures();
    shortImage.write(kGardenImage, tgaFile(2, 256, 256, 24, 600));
    Views textured = look(good, "textured");
    Views shortened = look(shortImage, "short-garden-image");

    EXPECT_EQ(textured.out, bannerText(kSceneBanner));
    EXPECT_EQ(shortened.out, bannerText(kSceneBanner) + "Error leyendo imagen\n");
    EXPECT_EQ(shortened.dojo.differingPixels(textured.dojo), 0)
        << "the view into the dojo shows no surface of " << kGardenImage;
    EXPECT_GT(shortened.garden.differingPixels(textured.garden), 5000)
        << "the garden ground kept an image";
    // The garden lies beyond the open side, above the lowest 2/7 of the window (kWindow's height,
    // src/shell/programs.h): the dojo floor and the figure's legs below it are drawn as before.
    const int floor = kWindow.height * 5 / 7;
    EXPECT_EQ(below(shortened.garden, floor).differingPixels(below(textured.garden, floor)), 0)
        << "pixels below row " << floor << " of " << kWindow.height << " differ: the dojo floor "
        << "or the figure's legs lost their image with the garden's (see the pictures kept in "
           "build/tests/e2e/)";
}

TEST_F(Scene, LightCameraAndWalkKeysAndTheirOppositesGiveThePictureBack) {
    Scratch dir;
    dir.addTextures();
    ProgramRun run(*server, "kendo_scene", dir);
    keep("start", run.open());
    play(run, {
                  {"l", "lit", Expect::Brighter, "start"},
                  {"l", "unlit", Expect::Same, "start"},
                  {"z", "orbit-left", Expect::Differs, "start"},
                  {"x", "orbit-back", Expect::Same, "start"},
                  {"a", "closer", Expect::Differs, "start"},
                  {"s", "away-again", Expect::Same, "start"},
                  {"n*5", "walked", Expect::Differs, "start"},
              });
}

TEST_F(Scene, WalkingIntoTheWallHoldsTheFigureWhileItsLegsMove) {
    Scratch dir;
    dir.addTextures();
    ProgramRun run(*server, "kendo_scene", dir);
    // From the start he walks toward +z and reaches the bound z = 6.3 after about 140 steps; 200
    // steps and a walk cycle more show the same pose, and the same place if he is held there.
    const int cycle = cycleCalls(*kScene.motions->walk);
    const std::string half = "n*" + std::to_string(cycle / 2);
    const std::string rest = "n*" + std::to_string(cycle - cycle / 2);
    keep("start", run.open());
    play(run, {
                  {"n*200", "n200", Expect::Differs, "start"},
                  {half.c_str(), "half-a-cycle-on", Expect::Differs, "n200"},
                  {rest.c_str(), "a-cycle-on", Expect::Same, "n200"},
              });
}

} // namespace
