/*
 * Sums the hit points of a fort's segments once at creation and shows what is left on a slider.
 * CheckGlobalHealth recounts the damage when a segment reports a change. OnLateUpdate copies the
 * slider to the drawn bar each frame, since a segment under repair also moves the slider directly.
 */
#include "world/FortHealthController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Slider.h"
#include "world/FortressCollider.h"

namespace game
{
namespace
{
constexpr float HALF_TURN = 180.0f;
} // namespace

void FortHealthController::OnCreate()
{
    if (engine::GameObject* icon = spriteIcon.Get())
        icon->GetTransform().SetRotation(HALF_TURN);
    for (const auto& segment : fortresses)
        if (const FortressCollider* s = segment.Get())
            maxHealth += s->maxHits;
    health = maxHealth;
    if (engine::Slider* slider = healthSlider.Get())
    {
        slider->SetMaxValue(static_cast<float>(maxHealth));
        slider->SetValue(static_cast<float>(health));
    }
}

void FortHealthController::CheckGlobalHealth()
{
    // Counted afresh each time, so a rebuilt segment's 0 gives its share back.
    damage = 0;
    for (const auto& segment : fortresses)
        if (const FortressCollider* s = segment.Get())
            damage += s->hitNbr;
    if (engine::Slider* slider = healthSlider.Get())
        slider->SetValue(static_cast<float>(maxHealth - damage));
}

void FortHealthController::OnLateUpdate(float /*dt*/)
{
    engine::ShapeRenderer* fill = barFill.Get();
    const engine::Slider* slider = healthSlider.Get();
    if (!fill || !slider)
        return;
    const float part = slider->NormalizedValue();
    fill->GetTransform().SetLocalScale({part > 0.0f ? part : 0.0f, 1.0f});
    // Shifts the shortened bar so that its left end stays put: with barLength 4 and part 0.25 the
    // centre moves to -1.5 and the bar spans -2 to -1.
    fill->GetTransform().SetLocalPosition({-barLength * (1.0f - part) * 0.5f, 0.0f});
}

} // namespace game
