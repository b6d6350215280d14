/*
 * Carries a backend request from sending to answer and fills the ship displays of the screens
 * built on it. SendShopAction clears the last answer, sets requestStatus_ to 1 and starts the
 * upload; OnUpdate later finds requestReponseTreated set, has the answer translated, calls
 * OnFleetAnswer and returns the status to 0. OnFleetUpdate follows in the same frame, whether or
 * not an answer came. The display methods are static and share none of this state: they pick
 * widgets by object name, so renaming an object in the scene cuts its link here.
 */
#include "menu/FleetScreen.h"

#include "core/GameConfigurationManager.h"
#include "core/ShipDefinition.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/FleetArt.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game
{

namespace
{

constexpr const char* TAG = "fleet";

// The match is case-sensitive and may fall anywhere in the name.
bool Has(const std::string& name, std::string_view part)
{
    return name.find(part) != std::string::npos;
}

std::string OneDecimal(float v)
{
    char buffer[32];
    // 12.34 becomes "12.3". snprintf is bounded by the buffer, so a very large value is cut short
    // instead of overrunning it.
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

// Reads from position `from` to the end of the name: "Weapon03" with 6 gives 3. Nothing left to
// read, a trailing letter or a number too large for int gives no value.
std::optional<int> SlotNumber(const std::string& name, std::size_t from)
{
    if (name.size() <= from)
        return std::nullopt;
    int n = 0;
    const char* begin = name.data() + from;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(begin, end, n);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return n;
}

// Two numbers steer a slot: n, from its name, decides whether the ship has it, while index, its
// place in the storage list, decides what it holds.
void FillSlot(engine::GameObject& slot, int n, int half, int stack, const UpgradableShipDefinition::ItemStorage& list,
              int index, const GameConfigurationManager& config)
{
    const bool available = n <= half;
    // The object named "Image" holds the icon and is switched off here first, so a slot emptied
    // since the last call does not keep its old icon.
    for (engine::Image* image : slot.GetComponentsInChildren<engine::Image>(true))
        image->SetEnabled(available && image->GetObject().Name() != "Image");
    for (engine::Text* text : slot.GetComponentsInChildren<engine::Text>(true))
        text->SetEnabled(available);
    if (!available)
        return;
    int count = 0;
    // A slot past the end of the list keeps a count of 0 and, with a stack of 5, reads "0/5".
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
    {
        const auto& [itemId, itemCount] = list[static_cast<std::size_t>(index)];
        count = itemCount;
        // The icon comes back on when the count is above 0 and the configuration knows the item;
        // the count is shown either way.
        if (itemCount > 0)
            if (engine::GameObject* iconObject = slot.FindChild("Image"))
                if (auto* icon = iconObject->GetComponent<engine::Image>())
                    if (auto item = config.GetConsumableById(itemId))
                    {
                        icon->sprite = FleetArt::ItemIcon(slot.Instance(), item->spriteName, itemId);
                        icon->SetEnabled(true);
                    }
    }
    for (engine::Text* text : slot.GetComponentsInChildren<engine::Text>(true))
        text->text = std::to_string(count) + "/" + std::to_string(stack);
}

} // namespace

void FleetScreen::OnUpdate(float dt)
{
    // 1-2: the time-out counts real seconds and then stands for a failed answer.
    (void)ApplyRequestTimeOut(Instance().GetTime().unscaledDeltaTime, requestStatus_ != 0);
    if (requestReponseTreated)
    {
        // Translated before OnFleetAnswer, so the screen reads the fields of this answer. The flag
        // is lowered before that call too, so one answer is handled once.
        TranslateInformation();
        requestReponseTreated = false;
        if (requestStatus_ == 1)
        {
            OnFleetAnswer();
            // Cleared after OnFleetAnswer, which therefore still sees status 1. The status of a
            // request sent inside that call would be cleared here as well, so follow-up requests
            // belong in a later step.
            requestStatus_ = 0;
        }
        else
        {
            // With no request waiting, the answer is logged and not passed to the screen.
            Timer = -1;
            engine::Log::Info(TAG, "informationRequest  : " + informationRequest);
        }
    }
    OnFleetUpdate(dt);
}

// requestStatus_ is not tested here, so a caller must look at RequestStatus() first to keep to one
// request at a time.
void FleetScreen::SendShopAction(std::string_view action, Form form, bool emailInQuery)
{
    const std::string email = GameConfigurationManager::Of(Instance()).appUserLoginName;
    Form query;
    if (emailInQuery)
        query.emplace_back("AccountEmail", email);
    else
        form.insert(form.begin(), {"AccountEmail", email});
    const std::string url = BuildRequestUrl(Instance(), ShopTransactionSuffix, action, query);
    requestStatus_ = 1;
    // A failed answer without tags must not pass for the last purchase.
    statusRequest = false;
    IntegerValue = 0;
    informationRequest.clear();
    // The form is moved into the upload and must not be read after this line.
    StartRoutine(Upload(url, std::move(form)));
}

void FleetScreen::GetSlidersValue(engine::GameObject* panel, const ShipDefinition& ship)
{
    if (!panel)
        return;
    for (engine::Slider* s : panel->GetComponentsInChildren<engine::Slider>(true))
    {
        const std::string& n = s->GetObject().Name();
        // Stays empty when no name part matches, and such a slider keeps its old value.
        std::optional<float> v;
        if (Has(n, "_CurrentHP"))
            v = static_cast<float>(ship.MaxHealth());
        else if (Has(n, "_CurrentArmor"))
            v = static_cast<float>(ship.MaxShield());
        else if (Has(n, "_CurrentSpeed"))
            v = ship.speedForDisplay;
        else if (Has(n, "_CurrentRotate"))
            v = static_cast<float>(ship.TurningRadius());
        else if (Has(n, "_CurrentCannons"))
            v = static_cast<float>(ship.CannonNumber());
        else if (Has(n, "_CurrentReload"))
            v = ship.reloadSpeedForDisplay;
        else if (Has(n, "_CurrentRepair"))
            v = ship.repairSpeedForDisplay;
        else if (Has(n, "_CurrentInventory"))
            v = static_cast<float>(ship.ItemStackNumber());
        if (v)
            s->SetValueWithoutNotify(*v);
    }
}

// Names must match exactly here, unlike the sliders' partial match. Speed, reload and repair come
// from the ship's methods, while the sliders take the ForDisplay fields, so a bar and its text may
// show different figures.
void FleetScreen::GetIntValue(engine::GameObject* panel, const ShipDefinition& ship, std::string_view knots,
                              std::string_view seconds)
{
    if (!panel)
        return;
    for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>(true))
    {
        const std::string& n = t->GetObject().Name();
        if (n == "StatValue_HP")
            t->text = std::to_string(ship.MaxHealth());
        else if (n == "StatValue_Armor")
            t->text = std::to_string(ship.MaxShield());
        else if (n == "StatValue_Speed")
            t->text = OneDecimal(ship.Speed()) + std::string(knots);
        else if (n == "StatValue_Rotate")
            t->text = std::to_string(ship.TurningRadius());
        else if (n == "StatValue_Cannons")
            t->text = std::to_string(ship.CannonNumber());
        else if (n == "StatValue_Reload")
            t->text = OneDecimal(ship.ReloadSpeed()) + std::string(seconds);
        else if (n == "StatValue_Repair")
            t->text = OneDecimal(ship.RepairSpeed()) + std::string(seconds);
        else if (n == "StatValue_Inventory")
            t->text = std::to_string(ship.ItemStackNumber());
    }
}

void FleetScreen::GetMaxValueSliders(engine::GameObject* panel, const GameConfigurationManager& c, bool shopsRule)
{
    if (!panel)
        return;
    for (engine::Slider* s : panel->GetComponentsInChildren<engine::Slider>(true))
    {
        const std::string& n = s->GetObject().Name();
        const std::pair<const char*, float> maxima[] = {
            {"HP", c.MaxSliderHP},         {"Armor", c.MaxSliderArmor},        {"Speed", c.MaxSliderSpeed},
            {"Rotate", c.MaxSliderRotate}, {"Cannons", c.MaxSliderCannons},    {"Reload", c.MaxSliderReload},
            {"Repair", c.MaxSliderRepair}, {"Inventory", c.MaxSliderInventory}};
        // The first part found in the name wins, so the order of the table matters for a name
        // holding two of them.
        for (const auto& [part, max] : maxima)
            if (Has(n, part))
            {
                s->SetMaxValue(max);
                break;
            }
        // Comes after the table, so it overrides the maximum just set: under the shops' rule
        // "Speed_Max" ends at 0, not at MaxSliderSpeed.
        if (shopsRule && Has(n, "Max"))
            s->SetMaxValue(0.0f);
    }
}

void FleetScreen::LoadShipStackAvailable(engine::GameObject* slots, const UpgradableShipDefinition& ship,
                                         const GameConfigurationManager& config)
{
    if (!slots)
        return;
    // Integer division drops an odd slot: 7 slots give 3 for weapons and 3 for powers.
    const int half = ship.itemSlotNumber / 2;
    const int stack = ship.ItemStackNumber();
    // w and p are places in the two storage lists, counted in the order the slots are met, not
    // read from their names. They advance even for a slot that is unavailable or has no readable
    // number, so the slots after it keep their places. An image on a child object whose name held
    // "Weapon0" or "Bonus0" would be counted as well.
    int w = 0;
    int p = 0;
    for (engine::Image* image : slots->GetComponentsInChildren<engine::Image>(true))
    {
        engine::GameObject& slot = image->GetObject();
        const std::string& name = slot.Name();
        if (Has(name, "Weapon0"))
        {
            if (auto n = SlotNumber(name, 6))
                FillSlot(slot, *n, half, stack, ship.StorageWeaponItemList, w, config);
            ++w;
        }
        else if (Has(name, "Bonus0"))
        {
            if (auto n = SlotNumber(name, 5))
                FillSlot(slot, *n, half, stack, ship.StoragePowerItemList, p, config);
            ++p;
        }
    }
}

std::optional<std::pair<std::string, engine::Color>> FleetScreen::TierLabel(int tier, bool inLair)
{
    switch (tier)
    {
    case 1:
        return std::pair<std::string, engine::Color>{"i", {0.0f, 0.0f, 0.0f, 1.0f}};
    case 2:
        return std::pair<std::string, engine::Color>{"ii", {0.0f, 1.0f, 0.0f, 1.0f}};
    case 3:
        return std::pair<std::string, engine::Color>{"iii", {0.0f, 0.5f, 1.0f, 1.0f}};
    case 4:
        // Tier 4 is the one label that differs between the screens: the lair shows a darker shade.
        return std::pair<std::string, engine::Color>{"iv", inLair ? engine::Color{0.75f, 0.0f, 0.75f, 1.0f}
                                                                  : engine::Color{1.0f, 0.0f, 1.0f, 1.0f}};
    case 5:
        return std::pair<std::string, engine::Color>{"v", {1.0f, 0.325f, 0.0f, 1.0f}};
    default:
        return std::nullopt;
    }
}

void FleetScreen::ShowTier(engine::Text* text, int tier, bool inLair)
{
    if (!text)
        return;
    // A tier outside 1 to 5 has no label, and the text keeps whatever it showed before.
    if (auto label = TierLabel(tier, inLair))
    {
        text->text = label->first;
        text->color = label->second;
    }
}

// Takes the object that carries the slider, with its label in a child named "Text". The label is
// written even when the Slider component is missing, and the condition is printed as given,
// without a limit to 0..100.
void FleetScreen::ShowCondition(engine::GameObject* slider, int condition)
{
    if (!slider)
        return;
    if (auto* s = slider->GetComponent<engine::Slider>())
    {
        s->SetMaxValue(100.0f);
        s->SetValueWithoutNotify(static_cast<float>(condition));
    }
    if (engine::GameObject* label = slider->FindChild("Text"))
        if (auto* t = label->GetComponent<engine::Text>())
            t->text = std::to_string(condition) + "%";
}

} // namespace game
