/*
 * Checks that UI elements take on the values stored for the current screen orientation. An element
 * carries a landscape and a portrait value for each property, and a manager on the canvas applies
 * the matching one to its transform, image, text and layout groups. In these tests 1 selects
 * portrait and 3 landscape, read from the shared game configuration. The tests set the
 * orientation, run a frame and read the components; later changes are made with and without the
 * configuration's screenChanged flag.
 */
#include "input/UIMobileManager.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "input/UIMobileElement.h"
#include "tests/input/ScopedFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using game::GameConfigurationManager;
using game::UIMobileElement;
using game::UIMobileManager;

class RelayoutFixture : public testing_support::ScopedFixture
{
protected:
    GameConfigurationManager& Config() { return GameConfigurationManager::Of(Game()); }
    // Changes the orientation without raising screenChanged; tests that want the flag set it
    // themselves.
    void Orient(int orientation) { Config().screenOrient = orientation; }

    // A canvas with a manager over one panel element (box, image, text, vertical group, grid).
    UIMobileManager& Panel(const std::string& name, const std::function<void(UIMobileElement&)>& authored)
    {
        engine::Scene& scene = GetScene();
        // The manager is added before its element exists. Both are created in one batch, and the
        // element's values are filled in before EndBatch, so the first Step works on a complete
        // panel.
        scene.BeginBatch();
        GameObject& root = scene.CreateObject(name);
        root.AddComponent<engine::Canvas>();
        UIMobileManager& manager = root.AddComponent<UIMobileManager>();
        GameObject& panel = scene.CreateObject("Element", &root);
        auto& rect = panel.AddComponent<engine::RectTransform>();
        // Position (100, 50) and size 200 by 80 are the authored values that the landscape test
        // expects to get back.
        rect.SetFixed({0.0f, 0.0f}, {100.0f, 50.0f}, {200.0f, 80.0f}, {0.0f, 0.0f});
        panel.AddComponent<engine::Image>().sprite = authoredSprite;
        panel.AddComponent<engine::Text>().fontSize = 20.0f;
        panel.AddComponent<engine::VerticalLayoutGroup>().spacing = 4.0f;
        // These starting values differ from what the cases switch to, so a property that was left
        // alone can be told from one that was applied.
        panel.AddComponent<engine::GridLayoutGroup>().constraint = engine::GridConstraint::Flexible;
        authored(panel.AddComponent<UIMobileElement>());
        scene.EndBatch();
        return manager;
    }
    GameObject& Element(UIMobileManager& manager) { return *manager.GetObject().FindChild("Element"); }

    // Three separate objects, because the tests compare sprites by pointer and have to tell the
    // authored one from both replacements.
    engine::SpritePtr authoredSprite = std::make_shared<engine::Sprite>();
    engine::SpritePtr wide = std::make_shared<engine::Sprite>();
    engine::SpritePtr tall = std::make_shared<engine::Sprite>();
};

TEST_F(RelayoutFixture, EachPropertyTakesItsOrientationsValue)
{
    // One row of the table: author stores the values in a fresh element, and check reads the
    // components after one frame in the given orientation.
    struct Case
    {
        const char* what;
        int orientation;
        std::function<void(UIMobileElement&)> author;
        std::function<void(GameObject&)> check;
    };
    const std::vector<Case> cases = {
        {"portrait scale", 1,
         [](UIMobileElement& e) {
             // The landscape value comes first and the portrait value second, as in the other
             // setters. Orientation 1 therefore gives 0.8.
             e.Scales({1, 1, 1}, {0.8f, 0.8f, 1});
         },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 0.8f); }},
        {"a scale of two values is skipped", 1,
         [](UIMobileElement& e) {
             // A scale needs three values. With two the whole scale is skipped, so x stays 1
             // instead of taking the 0.8 that is present.
             e.Scales({1, 1, 1}, {0.8f, 0.8f});
         },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f); }},
        {"upper-left alignment is not switched", 1, [](UIMobileElement& e) { e.TextSizes(20, 30).Alignments(4, 0); },
         [](GameObject& o)
         {
             // Portrait alignment 0 is not applied, and the landscape 4 must not be used in its
             // place. The text size of 30 shows that the rest of the element was still switched.
             EXPECT_EQ(o.GetComponent<engine::Text>()->alignment, engine::TextAnchor::UpperLeft);
             EXPECT_FLOAT_EQ(o.GetComponent<engine::Text>()->fontSize, 30.0f);
         }},
        {"middle-centre alignment is", 1, [](UIMobileElement& e) { e.TextSizes(20, 30).Alignments(0, 4); },
         [](GameObject& o) { EXPECT_EQ(o.GetComponent<engine::Text>()->alignment, engine::TextAnchor::MiddleCenter); }},
        {"grid constraint type 0 is kept", 1, [](UIMobileElement& e) { e.GridConstraints(0, 3, 0, 3); },
         [](GameObject& o)
         { EXPECT_EQ(o.GetComponent<engine::GridLayoutGroup>()->constraint, engine::GridConstraint::Flexible); }},
        {"grid type 2 with 3 rows", 1, [](UIMobileElement& e) { e.GridConstraints(1, 5, 2, 3); },
         [](GameObject& o)
         {
             // The arguments are type and count for landscape, then type and count for portrait.
             // Portrait reads (2, 3), which is a fixed number of rows, three of them.
             const auto* grid = o.GetComponent<engine::GridLayoutGroup>();
             EXPECT_EQ(grid->constraint, engine::GridConstraint::FixedRowCount);
             EXPECT_EQ(grid->constraintCount, 3);
         }},
        {"grid in landscape, cells and corner", 3,
         [](UIMobileElement& e) {
             e.GridConstraints(1, 5, 2, 3).CellSizes({64, 48}, {32, 32}).StartCorners(3, -1);
         },
         [](GameObject& o)
         {
             // The same four numbers read for landscape give (1, 5): five fixed columns. Corner 3
             // is the lower right, and the cell width comes from the first pair.
             const auto* grid = o.GetComponent<engine::GridLayoutGroup>();
             EXPECT_EQ(grid->constraint, engine::GridConstraint::FixedColumnCount);
             EXPECT_EQ(grid->constraintCount, 5);
             EXPECT_FLOAT_EQ(grid->cellSize.x, 64.0f);
             EXPECT_EQ(grid->startCorner, engine::GridCorner::LowerRight);
         }},
        {"a negative corner is no corner", 1, [](UIMobileElement& e) { e.StartCorners(3, -1); },
         [](GameObject& o)
         { EXPECT_EQ(o.GetComponent<engine::GridLayoutGroup>()->startCorner, engine::GridCorner::UpperLeft); }},
        {"vertical group spacing and padding", 1,
         [](UIMobileElement& e) {
             e.Spacings("Vertical", 4, 12).Paddings("Vertical", {0, 0, 0, 0}, {1, 2, 3, 4});
         },
         [](GameObject& o)
         {
             // The name "Vertical" selects which group gets the values. Padding is a list of four
             // whose third entry is the top, hence 3.
             const auto* group = o.GetComponent<engine::VerticalLayoutGroup>();
             EXPECT_FLOAT_EQ(group->spacing, 12.0f);
             EXPECT_FLOAT_EQ(group->padding.top, 3.0f);
         }},
        {"position, size and rotation", 1,
         [](UIMobileElement& e) {
             // Of the rotation's three values the third is the one read back, as the turn within
             // the screen plane. The empty landscape list plays no part in portrait.
             e.Positions({0, 0}, {40, 60}).Sizes({200, 80}, {120, 160}).Rotations({}, {0, 0, 90});
         },
         [](GameObject& o)
         {
             EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 40.0f);
             EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().y, 60.0f);
             EXPECT_FLOAT_EQ(o.GetComponent<engine::RectTransform>()->sizeDelta.y, 160.0f);
             EXPECT_FLOAT_EQ(o.GetTransform().Rotation(), 90.0f);
         }},
        {"orientation 2 changes nothing", 2,
         [](UIMobileElement& e) {
             // Neither the landscape 2 nor the portrait 0.5 may be used: orientation 2 counts as
             // neither of the two.
             e.Scales({2, 2, 1}, {0.5f, 0.5f, 1});
         },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f); }},
        {"orientation 4 changes nothing", 4, [](UIMobileElement& e) { e.TextSizes(40, 10); },
         [](GameObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<engine::Text>()->fontSize, 20.0f); }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set before the panel is created, so the first layout already uses this orientation and
        // no change has to be signalled.
        Orient(c.orientation);
        UIMobileManager& manager = Panel("Panel" + std::to_string(n++), c.author);
        Step();
        c.check(Element(manager));
        // The panel is removed and a frame run before the next case, so a manager from an earlier
        // case does not take part in a later one.
        GetScene().Destroy(manager.GetObject());
        Step();
    }
}

TEST_F(RelayoutFixture, AuthoredLandscapeComesBackAfterPortrait)
{
    Orient(1);
    UIMobileManager& manager =
        Panel("Panel",
              [this](UIMobileElement& e) {
                  // LandscapeAsAuthored stands in for the landscape values given here as zeros:
                  // the position and text size come from the components. The landscape image is
                  // given explicitly, so it is wide and not the authored sprite.
                  e.LandscapeAsAuthored().Positions({0, 0}, {10, 20}).TextSizes(0, 12).Images(wide, tall);
              });
    Step();
    GameObject& element = Element(manager);
    EXPECT_FLOAT_EQ(element.GetTransform().LocalPosition().x, 10.0f);
    EXPECT_EQ(element.GetComponent<engine::Image>()->sprite, tall);
    const UIMobileElement& values = *element.GetComponent<UIMobileElement>();
    // The element already shows portrait values at this point, yet the stored landscape ones are
    // still 20 and 100. They have to be taken from the components before portrait overwrites them,
    // or there would be nothing to go back to.
    EXPECT_EQ(values.H_TextSize, 20);
    EXPECT_FLOAT_EQ(values.H_Pos[0], 100.0f);

    Orient(3);
    Config().screenChanged = GameConfigurationManager::HasScreenChanged::Yes;
    Step();
    EXPECT_FLOAT_EQ(element.GetTransform().LocalPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(element.GetTransform().LocalPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(element.GetComponent<engine::Text>()->fontSize, 20.0f);
    EXPECT_EQ(element.GetComponent<engine::Image>()->sprite, wide);
}

TEST_F(RelayoutFixture, LiveOrientationChangeRelaysEveryManager)
{
    Orient(3);
    UIMobileManager& first = Panel("Top", [](UIMobileElement& e) { e.Scales({1, 1, 1}, {0.5f, 0.5f, 1}); });
    UIMobileManager& second = Panel("Hud", [](UIMobileElement& e) { e.TextSizes(20, 40); });
    // A few frames without any change, after which the landscape scale must still be in place.
    Step(3);
    EXPECT_FLOAT_EQ(Element(first).GetTransform().LocalScale().x, 1.0f);

    Orient(1);
    // One flag serves both managers. It must stay up until each has laid out its element, because
    // clearing it after the first would leave the second in landscape; afterwards it has to read
    // No.
    Config().screenChanged = GameConfigurationManager::HasScreenChanged::Yes;
    Step();
    EXPECT_FLOAT_EQ(Element(first).GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Element(second).GetComponent<engine::Text>()->fontSize, 40.0f);
    EXPECT_EQ(Config().screenChanged, GameConfigurationManager::HasScreenChanged::No);

    // A change made without the flag is still seen.
    Orient(3);
    Step();
    EXPECT_FLOAT_EQ(Element(first).GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Element(second).GetComponent<engine::Text>()->fontSize, 20.0f);
}

TEST_F(RelayoutFixture, ElementInactiveAtCreationIsNeverSwitched)
{
    Orient(1);
    engine::Scene& scene = GetScene();
    scene.BeginBatch();
    GameObject& root = scene.CreateObject("Panel");
    GameObject& hidden = scene.CreateObject("Hidden", &root);
    hidden.AddComponent<UIMobileElement>().Scales({1, 1, 1}, {0.5f, 0.5f, 1});
    // Hidden before the batch ends, so the element is already inactive when the manager looks for
    // its elements.
    hidden.SetActive(false);
    UIMobileManager& manager = root.AddComponent<UIMobileManager>();
    scene.EndBatch();
    Step();
    EXPECT_TRUE(manager.allElements.empty());
    // Showing the element later and signalling a change does not add it to the manager's list. Its
    // scale stays 1 although portrait asks for 0.5, so an element that needs switching must be
    // active when the panel is created.
    hidden.SetActive(true);
    Config().screenChanged = GameConfigurationManager::HasScreenChanged::Yes;
    Step();
    EXPECT_FLOAT_EQ(hidden.GetTransform().LocalScale().x, 1.0f);
}

} // namespace
