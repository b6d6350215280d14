/*
 * Re-anchors the HUD once at start, then on each update rewrites the values that differ between
 * portrait and landscape. OnStart has to pin first and record positions afterwards, because
 * pinning changes the anchored positions that the updates start from. Updates compute from the
 * recorded values, not from the current ones, so turning the screen back and forth adds up no
 * offsets.
 */
#include "solo/SoloHudFit.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/services/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "solo/names/SoloHudNames.h"

#include <string>

namespace game
{
namespace
{
using engine::Vec2;
namespace hud = named::solo_hud;

constexpr float PORTRAIT_MATCH = 0.25f; // 720 x 1280 gives a 960-unit-wide canvas
constexpr float PORTRAIT_DROP = 90.0f;
constexpr float LAYOUT_WIDTH = 1280.0f;
constexpr float LAYOUT_HEIGHT = 720.0f;
// Half the width of the middle zone: centres above 480 and up to 800 across, or above 200 and up
// to 520 down, count as central.
constexpr float CENTRE_BAND = 160.0f;
// Goes with PORTRAIT_MATCH: if one changes alone, the shrunk panels no longer fit the canvas.
constexpr float PORTRAIT_WIDTH = 960.0f; // the canvas width in portrait
constexpr float PORTRAIT_MARGIN = 20.0f; // around a shrunk panel
constexpr float PORTRAIT_RAISE = 190.0f; // the tutorial's dialogue over the fire buttons
constexpr const char* TUTORIAL_PANEL = "TutorialPanel";
} // namespace

void SoloHudFit::OnStart()
{
    for (engine::GameObject* top : GetObject().Children())
    {
        Pin(*top);
        if (top->Name() == hud::GAME_PANEL)
            for (engine::GameObject* child : top->Children())
                Pin(*child);
    }
    for (const char* path : {hud::TIME_BOX, hud::MULTIPLIER_BOX})
        if (engine::GameObject* o = GetObject().FindChild(path))
            drop_.emplace_back(o->GetComponent<engine::RectTransform>());
    if (engine::GameObject* texts = GetObject().FindChild(hud::LEFT_COLUMN))
        for (const char* name : {hud::HEALTH_TEXT, hud::ARMOR_TEXT})
            if (engine::GameObject* o = texts->FindChild(name))
                drop_.emplace_back(o->GetComponent<engine::RectTransform>());
    // dropFrom_ must match drop_ index for index, so an element without a RectTransform still gets
    // an entry, which OnUpdate then skips.
    for (auto& rect : drop_)
        if (rect)
            dropFrom_.push_back(rect->anchoredPosition.y);
        else
            dropFrom_.push_back(0.0f);
    // The canvas's panels, and those in a full-screen holder (the shop sits in one).
    auto keepIfWide = [this](engine::GameObject& o)
    {
        auto* rect = o.GetComponent<engine::RectTransform>();
        // False means a stretched holder, or no rect at all, and sends the caller on to the
        // children. A panel with a single anchor point returns true even when it is narrow, so its
        // children are left alone.
        if (!rect || rect->anchorMin != rect->anchorMax)
            return false;
        if (rect->sizeDelta.x > PORTRAIT_WIDTH)
            wide_.push_back({rect, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition});
        return true;
    };
    for (engine::GameObject* top : GetObject().Children())
        if (!keepIfWide(*top))
            for (engine::GameObject* child : top->Children())
                keepIfWide(*child);
    if (engine::GameObject* dialogue = GetObject().FindChild(TUTORIAL_PANEL))
        if (auto* rect = dialogue->GetComponent<engine::RectTransform>())
        {
            tutorial_ = rect;
            tutorialFrom_ = rect->anchoredPosition.y;
        }
}

void SoloHudFit::OnUpdate(float)
{
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas)
        return;
    const engine::Display& display = Instance().Service<engine::Display>();
    // A square screen counts as landscape.
    const bool portrait = display.Height() > display.Width();
    canvas->matchWidthOrHeight = portrait ? PORTRAIT_MATCH : 0.5f;
    for (std::size_t i = 0; i < drop_.size(); ++i)
        if (engine::RectTransform* rect = drop_[i].Get())
            rect->anchoredPosition.y = dropFrom_[i] - (portrait ? PORTRAIT_DROP : 0.0f);
    for (const Wide& w : wide_)
        if (engine::RectTransform* rect = w.rect.Get())
        {
            // A panel 1150 units wide gets (960 - 40) / 1150 = 0.8 and so spans 920 units. Scaling
            // leaves sizeDelta as it is, so the same sum holds on the next update.
            const float scale = portrait ? (PORTRAIT_WIDTH - 2.0f * PORTRAIT_MARGIN) / rect->sizeDelta.x : 1.0f;
            rect->GetTransform().SetLocalScale({scale, scale});
            if (portrait)
            {
                // Only the horizontal place is centred; the vertical anchor, pivot and offset stay
                // as recorded.
                rect->anchorMin = rect->anchorMax = {0.5f, w.anchorMin.y};
                rect->pivot = {0.5f, w.pivot.y};
                rect->anchoredPosition = {0.0f, w.position.y};
            }
            else
            {
                rect->anchorMin = w.anchorMin;
                rect->anchorMax = w.anchorMax;
                rect->pivot = w.pivot;
                rect->anchoredPosition = w.position;
            }
        }
    if (engine::RectTransform* rect = tutorial_.Get())
        rect->anchoredPosition.y = tutorialFrom_ + (portrait ? PORTRAIT_RAISE : 0.0f);
}

// Moves only elements whose two anchors both sit at the top left corner. Calling it again changes
// nothing: an element that got another anchor is turned away, and one that kept the corner is
// shifted by zero.
void SoloHudFit::Pin(engine::GameObject& o)
{
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect || rect->anchorMin != rect->anchorMax || rect->anchorMin != Vec2{0.0f, 1.0f})
        return;
    const Vec2 size = rect->sizeDelta;
    // left and top are measured from the layout's top left corner, with top growing downwards,
    // while anchoredPosition.y grows upwards; hence the change of sign.
    const float left = rect->anchoredPosition.x - rect->pivot.x * size.x;
    const float top = -rect->anchoredPosition.y - (1.0f - rect->pivot.y) * size.y;
    const float centreX = left + size.x / 2.0f;
    const float centreY = top + size.y / 2.0f;
    Vec2 anchor{0.0f, 1.0f};
    if (centreX > LAYOUT_WIDTH / 2.0f + CENTRE_BAND)
        anchor.x = 1.0f;
    else if (centreX > LAYOUT_WIDTH / 2.0f - CENTRE_BAND)
        anchor.x = 0.5f;
    // Near the middle height only an element taller than 240 units is anchored to the centre; a
    // shorter one keeps the top.
    if (centreY > LAYOUT_HEIGHT / 2.0f + CENTRE_BAND)
        anchor.y = 0.0f;
    else if (centreY > LAYOUT_HEIGHT / 2.0f - CENTRE_BAND && size.y > LAYOUT_HEIGHT / 3.0f)
        anchor.y = 0.5f;
    rect->anchorMin = rect->anchorMax = anchor;
    // Takes the anchor's own shift back out of the offset, so that at 1280 x 720 nothing moves. An
    // element at (1200, -700) that goes to the bottom right ends up with the offset (-80, 20).
    rect->anchoredPosition.x -= anchor.x * LAYOUT_WIDTH;
    rect->anchoredPosition.y += (1.0f - anchor.y) * LAYOUT_HEIGHT;
}

} // namespace game
