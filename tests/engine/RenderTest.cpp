/*
 * Checks the path from scene objects to pixels: renderables are gathered into a sorted list of
 * draw commands, a camera maps the world to a viewport, and the frame is read back as an image.
 * Some tests stop at the command list, where order and culling compare exactly; others render in
 * software or through a window and probe chosen pixels. Pixel tests add a camera first, since its
 * size and the frame height fix the scale behind the probed coordinates. Display tests cover
 * stored settings and their fallbacks, and window tests run frames on a driver without a screen.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/WindowRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderable.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Display.h"
#include "engine/services/Resources.h"
#include "tests/support/HeadlessFixture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::DrawSpace;
using engine::FrameCapture;
using engine::FrameImage;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using engine::Vec2;

// The four colours differ from one another by far more than the tolerance in Shows, so a probe
// can't mistake one for another.
constexpr Color BACKGROUND = Color::Rgba8(10, 20, 30);
constexpr Color RED = Color::Rgba8(220, 30, 30);
constexpr Color GREEN = Color::Rgba8(30, 200, 40);
constexpr Color BLUE = Color::Rgba8(30, 40, 220);

// Channels within a small tolerance, alpha ignored (the software target is opaque).
::testing::AssertionResult Shows(const FrameImage& image, int x, int y, Color want)
{
    const uint32_t got = image.At(x, y);
    const uint32_t w = want.ToRgba8();
    // Red sits in the top byte, then green, then blue; stopping at shift 8 leaves out the alpha
    // byte at the bottom.
    for (int shift : {24, 16, 8})
    {
        const int a = static_cast<int>((got >> shift) & 0xff);
        const int b = static_cast<int>((w >> shift) & 0xff);
        // A difference of 3 still passes: against a wanted red of 220, a pixel of 223 matches and
        // 224 fails.
        if (std::abs(a - b) > 3)
        {
            // The longest text, with two 11-character integers and two 8-digit hex values, takes
            // 61 characters and the terminator, so 64 bytes hold it.
            char text[64];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is %08x, wanted %08x", x, y, got, w);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Emits one command per call, tagged by its colour, in the space asked for.
class Emitter : public engine::Renderable
{
public:
    Emitter(Color tag, DrawSpace space = DrawSpace::World) : tag_(tag), space_(space) {}
    void Draw(DrawList& list) override
    {
        DrawCommand c;
        c.kind = DrawKind::Circle;
        c.space = space_;
        // The sorting fields are read when drawing, so a test may set them at any time between
        // adding the component and gathering.
        c.sortingLayer = sortingLayer;
        c.order = sortingOrder;
        c.color = tag_;
        c.radius = 1.0f;
        list.Add(c);
    }

private:
    Color tag_;
    DrawSpace space_;
};

// Adds a command before it throws, so a test can tell whether the half-finished output of a failed
// Draw is taken back out of the list.
class ThrowingRenderable : public engine::Renderable
{
public:
    void Draw(DrawList& list) override
    {
        list.Add(DrawCommand{});
        throw std::runtime_error("broken drawing");
    }
};

class RenderFixture : public testing_support::HeadlessFixture
{
protected:
    // A camera at the origin showing 20 units of height.
    engine::Camera& AddCamera(float size = 10.0f)
    {
        // The size is half the visible height: 10 shows 20 units, so a frame 100 pixels high gets
        // 5 pixels a unit and one 200 high gets 10.
        GameObject& o = GetScene().CreateObject("Camera");
        auto& camera = o.AddComponent<engine::Camera>();
        camera.orthographicSize = size;
        camera.backgroundColor = BACKGROUND;
        return camera;
    }

    // The half argument is half the side length. The corners are local to the object and run
    // counter-clockwise from the lower left, so index 1 is the lower right one; tests that
    // overwrite or check single points rely on this order.
    ShapeRenderer& AddSquare(Vec2 center, float half, Color color, int sortingLayer = 0, int order = 0)
    {
        GameObject& o = GetScene().CreateObject("Square");
        o.GetTransform().SetPosition(center);
        auto& shape = o.AddComponent<ShapeRenderer>();
        shape.points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        shape.color = color;
        shape.sortingLayer = sortingLayer;
        shape.sortingOrder = order;
        return shape;
    }

    // Runs only the gathering step and returns its commands in drawing order. It needs no camera:
    // tests that add none still get their world commands.
    std::vector<DrawCommand> Gathered()
    {
        DrawList list;
        Game().Service<engine::RenderSystem>().Gather(list);
        return list.Commands();
    }

    FrameImage Render(int width, int height)
    {
        std::optional<FrameImage> image = FrameCapture::RenderSoftware(Game(), width, height);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns an image. A failed render is recorded here and the caller goes on
        // with an empty image.
        EXPECT_TRUE(image.has_value());
        return image.value_or(FrameImage{});
    }
};

// ---- gathering ----

TEST_F(RenderFixture, GathersOnlyActiveEnabledRenderables)
{
    AddSquare({0, 0}, 1, RED);
    // Three ways to be hidden are tried: a disabled component, an inactive object, and an active
    // object below an inactive parent. Just the plain red square may remain.
    AddSquare({0, 0}, 1, GREEN).SetEnabled(false);
    AddSquare({0, 0}, 1, BLUE).GetObject().SetActive(false);
    GameObject& parent = GetScene().CreateObject("Parent");
    GameObject& child = GetScene().CreateObject("Child", &parent);
    child.AddComponent<Emitter>(BLUE);
    parent.SetActive(false); // inactive in hierarchy hides the child's renderer too

    const std::vector<DrawCommand> commands = Gathered();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].color, RED);
    EXPECT_EQ(commands[0].kind, DrawKind::Polygon);
}

TEST_F(RenderFixture, SortsBySpaceThenSortingLayerThenOrderThenSubmission)
{
    // One row for each emitter. Rows 1 and 3 are equal in every field, so their order in the
    // result can come from submission alone.
    struct Case
    {
        int sortingLayer;
        int order;
        DrawSpace space;
    };
    // Submitted in this order; the expected drawing order is by index into this table.
    const Case cases[] = {{2, 0, DrawSpace::World}, {0, 5, DrawSpace::World},   {0, -1, DrawSpace::World},
                          {0, 5, DrawSpace::World}, {-1, 9, DrawSpace::Screen}, {1, 0, DrawSpace::World}};
    // World comes before screen, so row 4 is last in spite of its sorting layer of -1. Within the
    // world, layer 0 gives row 2 (order -1), then the tied rows 1 and 3, followed by row 5 in
    // layer 1 and row 0 in layer 2.
    const int expected[] = {2, 1, 3, 5, 0, 4};
    for (int i = 0; i < 6; ++i)
    {
        // The row index travels in the red channel, which lets the sorted commands be traced back
        // to the table.
        auto& e = GetScene()
                      .CreateObject("E" + std::to_string(i))
                      .AddComponent<Emitter>(Color::Rgba8(i, 0, 0), cases[i].space);
        e.sortingLayer = cases[i].sortingLayer;
        e.sortingOrder = cases[i].order;
    }
    const std::vector<DrawCommand> commands = Gathered();
    ASSERT_EQ(commands.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].color, Color::Rgba8(expected[i], 0, 0));
    }
}

TEST_F(RenderFixture, CameraMaskCullsWorldCommandsByObjectLayer)
{
    engine::Camera& camera = AddCamera();
    // The mask holds one bit per object layer. Clearing the Minimap bit should drop the green
    // square, while the overlay on that same layer stays because it draws in screen space.
    camera.cullingMask = engine::ALL_LAYERS & ~engine::MaskOf(engine::layer::Minimap);
    AddSquare({0, 0}, 1, RED).GetObject().SetLayer(engine::layer::Land);
    AddSquare({0, 0}, 1, GREEN).GetObject().SetLayer(engine::layer::Minimap);
    GameObject& overlay = GetScene().CreateObject("Overlay");
    overlay.SetLayer(engine::layer::Minimap);
    overlay.AddComponent<Emitter>(BLUE, DrawSpace::Screen);

    std::vector<DrawCommand> commands = Gathered();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].color, RED);
    EXPECT_EQ(commands[0].layer, engine::layer::Land);
    EXPECT_EQ(commands[1].color, BLUE); // overlays are not seen through the camera
    EXPECT_EQ(commands[1].space, DrawSpace::Screen);

    // With the mask turned round the two squares change places. The count stays at 2 because the
    // screen command is there under either mask.
    camera.cullingMask = engine::MaskOf(engine::layer::Minimap);
    commands = Gathered();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].color, GREEN);
}

TEST_F(RenderFixture, ThrowingDrawIsDisabledAndLeavesNothingBehind)
{
    ExpectErrors("engine");
    // The broken object is created before the square, so the square also shows that gathering
    // carries on after an exception.
    auto& broken = GetScene().CreateObject("Broken").AddComponent<ThrowingRenderable>();
    AddSquare({0, 0}, 1, RED);
    const std::vector<DrawCommand> commands = Gathered();
    // A count of 2 would mean that the command added just before the throw was left in the list.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].color, RED);
    EXPECT_FALSE(broken.IsEnabled());
    // The log entry has to carry the text of the exception, not just the fact that drawing failed.
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "engine", "broken drawing"), 1u);
}

TEST_F(RenderFixture, ShapesFollowTheirTransform)
{
    ShapeRenderer& shape = AddSquare({3, 2}, 1, RED);
    // An uneven scale together with a rotation makes the order of the two visible. Turning first
    // would take (1, -1) to (1, 1), scale it to (2, 1) and end at (5, 3) instead of (4, 4).
    shape.GetTransform().SetRotation(90.0f);
    shape.GetTransform().SetLocalScale({2.0f, 1.0f});
    const std::vector<DrawCommand> commands = Gathered();
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0].points.size(), 4u);
    // Local (1, -1) scaled to (2, -1), turned a quarter counter-clockwise to (1, 2), then moved.
    EXPECT_NEAR(commands[0].points[1].x, 4.0f, 1e-4f);
    EXPECT_NEAR(commands[0].points[1].y, 4.0f, 1e-4f);
}

// ---- world and screen ----

TEST_F(RenderFixture, WorldToScreenMatchesCameraAndRoundTrips)
{
    struct Case
    {
        Vec2 cameraAt;
        float rotation;
        float size;
        Vec2 world;
        Vec2 screen; // in a 200 x 100 viewport
    };
    // The scale is the viewport height over twice the size: 100 / 20 = 5 pixels a unit for size
    // 10, and 10 for size 5. So (-2, -1) in the zoomed row lands 20 pixels left of and 10 below
    // the centre (100, 50), at (80, 60).
    const Case cases[] = {
        {{0, 0}, 0, 10, {0, 0}, {100, 50}},   // centre of the view
        {{0, 0}, 0, 10, {10, 10}, {150, 0}},  // 5 pixels a unit, y up in the world, down on screen
        {{4, -2}, 0, 10, {4, -2}, {100, 50}}, // the camera's own position is the centre
        {{0, 0}, 0, 5, {-2, -1}, {80, 60}},   // a smaller size zooms in
        {{0, 0}, 90, 10, {0, 4}, {120, 50}},  // a turned camera turns the world the other way
    };
    engine::Camera& camera = AddCamera();
    const Vec2 viewport{200, 100};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << " rot " << c.rotation);
        camera.GetTransform().SetPosition(c.cameraAt);
        camera.GetTransform().SetRotation(c.rotation);
        camera.orthographicSize = c.size;
        // The view is made anew in each pass, after the camera has been moved, turned and resized,
        // so that it reflects the current row.
        const engine::RenderView view = Game().Service<engine::RenderSystem>().MakeView(viewport);
        const Vec2 s = view.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        // The camera has its own conversion beside that of the render view. The two must agree, or
        // positions worked out through the camera would not match what is drawn.
        const Vec2 fromCamera = camera.WorldToScreen(c.world, viewport);
        EXPECT_NEAR(fromCamera.x, s.x, 1e-3f);
        EXPECT_NEAR(fromCamera.y, s.y, 1e-3f);
        const Vec2 back = view.ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }
}

// ---- software path ----

TEST_F(RenderFixture, PngHasTheFrameSizeAndShowsShapesWhereDrawn)
{
    AddCamera(); // 200 x 100 pixels: 5 pixels a unit, origin at (100, 50)
    // The centre lands at 100 - 8 * 5 = 60, and a half side of 1 unit is 5 pixels, so the square
    // covers about 55 to 65 across and 45 to 55 down.
    AddSquare({-8, 0}, 1, RED);
    GameObject& disc = GetScene().CreateObject("Disc");
    disc.GetTransform().SetPosition({8, 0});
    auto& circle = disc.AddComponent<ShapeRenderer>();
    circle.kind = ShapeKind::Circle;
    // The disc is centred on pixel (140, 50) with a radius of 10 pixels, so row 43 is inside it
    // and row 35 is outside.
    circle.radius = 2.0f;
    circle.color = GREEN;

    const std::filesystem::path file = DataFolder() / "frames" / "shapes.png";
    // The frame goes to disk and back rather than being read from memory, so the probes below
    // cover writing and loading the PNG as well as drawing.
    ASSERT_TRUE(FrameCapture::SaveHeadless(Game(), file, 200, 100));
    const std::optional<FrameImage> image = FrameCapture::LoadPng(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 200);
    EXPECT_EQ(image->height, 100);
    EXPECT_TRUE(Shows(*image, 60, 50, RED));
    EXPECT_TRUE(Shows(*image, 140, 50, GREEN));
    EXPECT_TRUE(Shows(*image, 140, 43, GREEN)); // inside the radius of 10 pixels
    EXPECT_TRUE(Shows(*image, 100, 50, BACKGROUND));
    EXPECT_TRUE(Shows(*image, 60, 40, BACKGROUND)); // above the 10-pixel square
    EXPECT_TRUE(Shows(*image, 140, 35, BACKGROUND));
}

TEST_F(RenderFixture, ConcaveCoastIsFilledOutsideItsBayOnly)
{
    AddCamera();
    // A "U" opening upwards: the bay between the arms stays water.
    GameObject& land = GetScene().CreateObject("Land");
    auto& coast = land.AddComponent<ShapeRenderer>();
    // Eight corners, counter-clockwise, with two inward ones at (2, -2) and (-2, -2). A fill that
    // took the outline as convex would also paint the bay, which the probe at (0, 1) would catch.
    coast.points = {{-6, -6}, {6, -6}, {6, 6}, {2, 6}, {2, -2}, {-2, -2}, {-2, 6}, {-6, 6}};
    coast.color = GREEN;
    const FrameImage image = Render(200, 200);      // 10 pixels a unit, origin at (100, 100)
    EXPECT_TRUE(Shows(image, 100, 90, BACKGROUND)); // (0, 1): the bay
    EXPECT_TRUE(Shows(image, 100, 140, GREEN));     // (0, -4): the bottom of the U
    EXPECT_TRUE(Shows(image, 60, 60, GREEN));       // (-4, 4): left arm
    EXPECT_TRUE(Shows(image, 140, 60, GREEN));      // (4, 4): right arm
    EXPECT_TRUE(Shows(image, 100, 30, BACKGROUND)); // (0, 7): above the land
}

TEST_F(RenderFixture, LaterSortingDrawsOnTop)
{
    AddCamera();
    // Blue covers columns 90 to 110 and green 100 to 110. Column 95 therefore compares blue with
    // red across sorting layers, and column 105 compares green with blue by order within one
    // layer.
    AddSquare({0, 0}, 2, BLUE, 1, 0);
    AddSquare({0, 0}, 2, RED, 0, 50); // higher order, lower sorting layer: underneath
    AddSquare({1, 0}, 1, GREEN, 1, 1);
    const FrameImage image = Render(200, 100);
    EXPECT_TRUE(Shows(image, 95, 50, BLUE));
    EXPECT_TRUE(Shows(image, 105, 50, GREEN));
}

TEST_F(RenderFixture, SpriteIsTintedFlippedAndPlacedAtItsPivot)
{
    AddCamera();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "TwoTone";
    sprite->width = 2;
    sprite->height = 1;
    // The pixels are packed like the frame's, with alpha in the low byte, so the second one is
    // opaque black and not transparent.
    sprite->pixels = {0xffffffffu, 0x000000ffu}; // white left half, black right half
    // Size in units is pixels divided by this value: 2 / 0.5 = 4 wide and 1 / 0.5 = 2 high, which
    // at 5 pixels a unit covers columns 90 to 110 and rows 45 to 55.
    sprite->pixelsPerUnit = 0.5f;                // 4 by 2 units, 20 by 10 pixels
    Game().GetResources().RegisterSprite("Test/TwoTone", sprite);

    GameObject& o = GetScene().CreateObject("Sprite");
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite("test/twotone"); // paths ignore case
    // The tint is multiplied in, so white turns into the tint itself and black stays black. That
    // is why the two halves remain easy to tell apart.
    r.color = GREEN;
    FrameImage image = Render(200, 100);
    // Columns 94 and 106 lie 6 pixels either side of the middle, clear of the seam between the
    // halves, so after the flip the same two probes must swap colours.
    EXPECT_TRUE(Shows(image, 94, 50, GREEN)); // white times the tint
    EXPECT_TRUE(Shows(image, 106, 50, Color::Black()));
    EXPECT_TRUE(Shows(image, 100, 40, BACKGROUND)); // 10 pixels tall round the centre

    r.flipX = true;
    image = Render(200, 100);
    EXPECT_TRUE(Shows(image, 94, 50, Color::Black()));
    EXPECT_TRUE(Shows(image, 106, 50, GREEN));
}

TEST_F(RenderFixture, MissingSpriteLogsAndDrawsNothing)
{
    ExpectErrors("resources");
    AddCamera();
    GameObject& o = GetScene().CreateObject("Ghost");
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    // The failed lookup is logged when the sprite is set, before a frame is drawn, and the
    // renderer is left with a null sprite.
    r.SetSprite("Ships/NoSuchHull");
    EXPECT_EQ(r.sprite, nullptr);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "resources", "Ships/NoSuchHull"), 1u);
    EXPECT_TRUE(Gathered().empty());
    // Stepping and rendering with the null sprite must work too and leave the background
    // untouched.
    Step(3);
    const FrameImage image = Render(64, 64);
    EXPECT_TRUE(Shows(image, 32, 32, BACKGROUND));
}

TEST_F(RenderFixture, DamagedSpriteIsReportedOnceAndSkipped)
{
    ExpectErrors("render");
    AddCamera();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "Torn";
    sprite->width = 16;
    sprite->height = 16;
    // A 16 by 16 sprite needs 256 pixels. Copying by its stated size would read past the end of
    // these 10, so the mismatch has to be noticed before the pixels are used.
    sprite->pixels.assign(10, 0xff0000ffu); // far fewer pixels than its size says
    // Both renderers share one sprite, so the single log entry expected below means one report for
    // the sprite, not one for each object that shows it.
    for (const char* name : {"TornA", "TornB"})
        GetScene().CreateObject(name).AddComponent<engine::SpriteRenderer>().SetSprite(sprite);
    const FrameImage image = Render(64, 64);
    EXPECT_TRUE(Shows(image, 32, 32, BACKGROUND));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "render", "Torn"), 1u);
}

TEST_F(RenderFixture, TextAndPostProcessingChangePixels)
{
    engine::Camera& camera = AddCamera();
    GameObject& label = GetScene().CreateObject("Label");
    auto& text = label.AddComponent<engine::TextRenderer>();
    text.text = "MMMM";
    // The font size is in world units: 4 units at 5 pixels a unit make 20 pixels.
    text.fontSize = 4.0f; // 20 pixels
    text.color = Color::White();
    FrameImage image = Render(200, 100);
    // White pixels are counted along the middle row instead of being probed at fixed places,
    // because the exact glyph shapes and spacing depend on the font.
    int lit = 0;
    for (int x = 70; x < 130; ++x)
        lit += Shows(image, x, 50, Color::White()) ? 1 : 0;
    EXPECT_GT(lit, 5) << "the text left no white pixels on its line";
    // Row 10 is 40 pixels above the centre line, well clear of the 20-pixel text, so it still
    // shows bare background.
    EXPECT_TRUE(Shows(image, 100, 10, BACKGROUND));

    camera.postProcessing = true;
    // Alpha 128 is about half strength. Mixed evenly, the background's red of 10 and the tint's
    // 255 give about 133, so the limit of 100 below leaves room for rounding.
    camera.postProcessTint = Color::Rgba8(255, 0, 0, 128);
    image = Render(200, 100);
    EXPECT_FALSE(Shows(image, 100, 10, BACKGROUND));
    EXPECT_GT(image.At(100, 10) >> 24, 100u); // reddened
}

TEST_F(RenderFixture, BadFrameSizesAndFilesGiveErrorsNotCrashes)
{
    ExpectErrors("render");
    AddCamera();
    // A zero side, a negative side and one just over the limit. Rendering must answer with an
    // empty optional and saving with false.
    const int sizes[][2] = {{0, 10}, {10, -1}, {FrameCapture::MAX_SIDE + 1, 10}};
    for (const auto& s : sizes)
    {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        EXPECT_FALSE(FrameCapture::RenderSoftware(Game(), s[0], s[1]).has_value());
        EXPECT_FALSE(FrameCapture::SaveHeadless(Game(), DataFolder() / "bad.png", s[0], s[1]));
    }
    EXPECT_FALSE(FrameCapture::LoadPng(DataFolder() / "missing.png").has_value());
    const std::filesystem::path junk = DataFolder() / "junk.png";
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the file is loaded.
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(FrameCapture::LoadPng(junk).has_value());
    // An image without any pixels is refused as well, rather than written as an empty picture.
    EXPECT_FALSE(FrameCapture::SavePng(FrameImage{}, DataFolder() / "empty.png"));
}

TEST_F(RenderFixture, ShapesWithNonFinitePointsAreSkipped)
{
    AddCamera();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad corner is enough to drop the whole shape. Any blue at the centre pixel would mean
    // that one of the three broken shapes was drawn.
    AddSquare({0, 0}, 3, BLUE).points[2] = {nan, 1.0f};
    AddSquare({0, 0}, 3, BLUE, 1).points[0] = {inf, 0.0f};
    // Here the bad number is in the object's position instead of its points, and as a circle the
    // shape takes another path through the renderer than the polygons above.
    ShapeRenderer& ring = AddSquare({nan, 0}, 3, BLUE, 2);
    ring.kind = ShapeKind::Circle;
    // Sorting layer 3 puts this square behind the three broken shapes in drawing order, so it
    // appears only if skipping them doesn't end the frame.
    AddSquare({-8, 0}, 1, RED, 3);
    const FrameImage image = Render(200, 100);
    EXPECT_TRUE(Shows(image, 100, 50, BACKGROUND));
    EXPECT_TRUE(Shows(image, 60, 50, RED)); // what comes after is still drawn
}

// ---- display ----

TEST_F(RenderFixture, HeadlessDisplayKeepsItsValues)
{
    engine::Display& display = Game().Service<engine::Display>();
    EXPECT_TRUE(display.SetResolution(1600, 900, engine::FullScreenMode::FullScreenWindow, 75));
    display.SetVSync(false);
    display.SetTargetFrameRate(30);
    display.SetMobile(true);
    EXPECT_EQ(display.Width(), 1600);
    EXPECT_EQ(display.Height(), 900);
    EXPECT_EQ(display.GetFullScreenMode(), engine::FullScreenMode::FullScreenWindow);
    EXPECT_FALSE(display.VSync());
    EXPECT_EQ(display.TargetFrameRate(), 30);
    EXPECT_TRUE(display.IsMobile());
    // The rate is only checked to be positive; the 75 asked for above is not required to come
    // back.
    EXPECT_GT(display.RefreshRate(), 0);

    const std::vector<engine::DisplayMode> modes = display.SupportedModes();
    ASSERT_FALSE(modes.empty());
    // Modes are sorted by width and then height. Equal neighbours are allowed, since one size may
    // be listed with several refresh rates.
    for (std::size_t i = 1; i < modes.size(); ++i)
        EXPECT_TRUE(modes[i - 1].width < modes[i].width ||
                    (modes[i - 1].width == modes[i].width && modes[i - 1].height <= modes[i].height));

    // Refused sizes change nothing.
    const int bad[][2] = {{0, 900}, {1600, -5}, {100000, 900}};
    // These calls ask for Windowed while the display is in FullScreenWindow, so a refusal that had
    // already stored the mode would show up below.
    for (const auto& b : bad)
        EXPECT_FALSE(display.SetResolution(b[0], b[1], engine::FullScreenMode::Windowed));
    EXPECT_EQ(display.Width(), 1600);
    EXPECT_EQ(display.GetFullScreenMode(), engine::FullScreenMode::FullScreenWindow);
}

TEST_F(RenderFixture, DisplayNumbersAndFrameRateFallBack)
{
    struct ModeCase
    {
        int number;
        engine::FullScreenMode want;
    };
    // Numbers 0 to 3 each have a mode of their own; a number outside that range, above or below,
    // falls back to Windowed.
    const ModeCase modes[] = {{0, engine::FullScreenMode::ExclusiveFullScreen},
                              {1, engine::FullScreenMode::FullScreenWindow},
                              {2, engine::FullScreenMode::MaximizedWindow},
                              {3, engine::FullScreenMode::Windowed},
                              {7, engine::FullScreenMode::Windowed},
                              {-1, engine::FullScreenMode::Windowed}};
    for (const ModeCase& c : modes)
    {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(engine::Display::FullScreenModeFromNumber(c.number), c.want);
    }
    EXPECT_EQ(engine::Display::OrientationFromNumber(1), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(engine::Display::OrientationFromNumber(3), engine::ScreenOrientation::Landscape);
    EXPECT_EQ(engine::Display::OrientationFromNumber(2), engine::ScreenOrientation::Landscape);

    engine::Display& display = Game().Service<engine::Display>();
    // Pairs of the rate asked for and the rate kept. Positive rates are kept as they are, down to
    // 1, while 0 and negative ones become -1.
    const int rates[][2] = {{60, 60}, {144, 144}, {-1, -1}, {0, -1}, {-30, -1}, {1, 1}};
    for (const auto& r : rates)
    {
        display.SetTargetFrameRate(r[0]);
        EXPECT_EQ(display.TargetFrameRate(), r[1]) << r[0];
    }
}

TEST_F(RenderFixture, OrientationSwapsTheWindowAspect)
{
    engine::Display& display = Game().Service<engine::Display>();
    ASSERT_TRUE(display.SetResolution(1280, 720, engine::FullScreenMode::Windowed));
    // The window is wide, so asking for Portrait swaps 1280 x 720 to 720 x 1280. The swap depends
    // on the present shape, which is why repeating the request changes nothing.
    display.SetOrientation(engine::ScreenOrientation::Portrait);
    EXPECT_EQ(display.Width(), 720);
    EXPECT_EQ(display.Height(), 1280);
    display.SetOrientation(engine::ScreenOrientation::Portrait); // already tall: no second swap
    EXPECT_EQ(display.Width(), 720);
    display.SetOrientation(engine::ScreenOrientation::Landscape);
    EXPECT_EQ(display.Width(), 1280);
    EXPECT_EQ(display.Height(), 720);
    EXPECT_EQ(display.Orientation(), engine::ScreenOrientation::Landscape);
}

TEST_F(RenderFixture, HeadlessScreenshotUsesTheDisplaySize)
{
    AddCamera();
    AddSquare({0, 0}, 2, RED);
    engine::Display& display = Game().Service<engine::Display>();
    // The capture call takes no size, so the picture's size has to come from here. At 180 / 20 = 9
    // pixels a unit the square reaches 18 pixels from the centre (160, 90).
    ASSERT_TRUE(display.SetResolution(320, 180, engine::FullScreenMode::Windowed));
    const std::filesystem::path file = DataFolder() / "shot.png";
    ASSERT_TRUE(display.CaptureScreenshot(file));
    const std::optional<FrameImage> image = FrameCapture::LoadPng(file);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 180);
    EXPECT_TRUE(Shows(*image, 160, 90, RED));
}

// ---- window ----

// SDL's dummy video driver gives a real window runner with no screen, so the window path is
// tested anywhere.
class WindowFixture : public RenderFixture
{
protected:
    // SDL reads the variable when its video part starts, so it is set before the base fixture does
    // any work. The last argument replaces a value already present, and nothing here resets it
    // afterwards.
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        RenderFixture::SetUp();
    }
};

TEST_F(WindowFixture, RunsTheAskedFramesAndSavesTheLastOne)
{
    AddCamera();
    AddSquare({0, 0}, 2, RED);
    engine::WindowRunnerDef def;
    def.width = 320;
    def.height = 180;
    def.frames = 3;
    def.screenshot = DataFolder() / "window.png";
    ASSERT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
    // Exactly the three frames asked for may count; an extra one for start-up or for the
    // screenshot would make this 4.
    EXPECT_EQ(Game().GetTime().frameCount, 3u);
    EXPECT_EQ(Game().Service<engine::Display>().Device(), nullptr); // detached when the window closed

    const std::optional<FrameImage> image = FrameCapture::LoadPng(def.screenshot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 180);
    EXPECT_TRUE(Shows(*image, 160, 90, RED));
    EXPECT_TRUE(Shows(*image, 10, 10, BACKGROUND));
}

TEST_F(WindowFixture, TheDisplayReportsTheSizeTheWindowReallyDraws)
{
    // What the game lays its canvases out for, seen from inside the last frame.
    class SizeProbe : public engine::Component
    {
    public:
        // Overwrites the size in each update, so after the run it holds what the last frame saw.
        void OnUpdate(float) override
        {
            const engine::Display& display = Instance().Service<engine::Display>();
            width = display.Width();
            height = display.Height();
        }
        int width = 0;
        int height = 0;
    };
    AddCamera();
    const engine::FullScreenMode modes[] = {engine::FullScreenMode::Windowed, engine::FullScreenMode::FullScreenWindow,
                                            engine::FullScreenMode::ExclusiveFullScreen,
                                            engine::FullScreenMode::MaximizedWindow};
    // The game and its display carry over from one pass to the next, so the mode is set afresh
    // each time before the window opens.
    for (engine::FullScreenMode mode : modes)
    {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::Display& display = Game().Service<engine::Display>();
        display.SetFullScreenMode(mode);
        auto& probe = GetScene().CreateObject("Probe").AddComponent<SizeProbe>();
        engine::WindowRunnerDef def;
        def.width = 320; // smaller than the dummy desktop, so a full-screen mode changes the size
        def.height = 180;
        def.frames = 3;
        def.screenshot = DataFolder() / "sized.png";
        ASSERT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
        const std::optional<FrameImage> image = FrameCapture::LoadPng(def.screenshot);
        ASSERT_TRUE(image.has_value());
        // Compared with the saved picture and not with 320 x 180, because the modes may give the
        // window another size. What matters is that game and picture agree.
        EXPECT_EQ(probe.width, image->width);
        EXPECT_EQ(probe.height, image->height);
        // The old probe is destroyed and a frame stepped before the next pass, so that a single
        // probe is in the scene during each run.
        GetScene().Destroy(probe.GetObject());
        Step();
    }
}

TEST_F(WindowFixture, ExclusiveFullScreenWithoutAModeOfTheAskedSizeStaysAWindowOfThatSize)
{
    AddCamera();
    AddSquare({0, 0}, 2, RED);
    engine::Display& display = Game().Service<engine::Display>();
    display.SetFullScreenMode(engine::FullScreenMode::ExclusiveFullScreen);
    engine::WindowRunnerDef def;
    def.width = 320; // the dummy screen has one mode, larger than this
    def.height = 180;
    def.frames = 3;
    def.screenshot = DataFolder() / "exclusive.png";
    ASSERT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
    // The display must report the mode it ended up in, not the one asked for, while the size asked
    // for is kept.
    EXPECT_EQ(display.GetFullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(display.Width(), 320);
    EXPECT_EQ(display.Height(), 180);
    const std::optional<FrameImage> image = FrameCapture::LoadPng(def.screenshot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 180);
    EXPECT_TRUE(Shows(*image, 160, 90, RED)) << "the square in the middle, as laid out";
}

TEST(DisplayModes, AModeOfTheSizeIsOnlyAnExactOne)
{
    // The size 1280 x 720 is listed twice with different refresh rates, which play no part in the
    // match.
    const std::vector<engine::DisplayMode> modes = {{1920, 1080, 60}, {1280, 720, 60}, {1280, 720, 144}};
    struct Case
    {
        int width;
        int height;
        bool has;
    };
    // Near misses must fail: 1280 x 800 fits inside a larger mode and 720 x 1280 is a listed size
    // turned on its side, yet neither is in the list.
    for (const Case& c : {Case{1280, 720, true}, Case{1920, 1080, true}, Case{1280, 800, false}, Case{720, 1280, false},
                          Case{0, 0, false}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(engine::Display::HasModeOfSize(modes, c.width, c.height), c.has);
    }
    EXPECT_FALSE(engine::Display::HasModeOfSize({}, 1280, 720));
}

TEST_F(WindowFixture, QuitDuringAFrameEndsTheRun)
{
    class Quitter : public engine::Component
    {
    public:
        void OnUpdate(float) override
        {
            // Asks to quit from within the second update, while the runner is still in the middle
            // of that frame.
            if (++frames == 2)
                Instance().Quit();
        }
        int frames = 0;
    };
    auto& quitter = GetScene().CreateObject("Quitter").AddComponent<Quitter>();
    // No frame count is set, so the run is left to end through Quit. The runner must still return
    // 0, and a counter of 2 shows that no third update followed.
    engine::WindowRunnerDef def;
    def.width = 64;
    def.height = 64;
    EXPECT_EQ(engine::WindowRunner(Game(), def).Run(), 0);
    EXPECT_EQ(quitter.frames, 2);
}

} // namespace
