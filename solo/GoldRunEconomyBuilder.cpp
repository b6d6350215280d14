/*
 * Assembles the world marks and a widget tree under one canvas, and wires both to the components
 * that run them. BuildGoldRunEconomy creates the world objects, settles on a canvas, then adds
 * each canvas component and at once passes it to a helper that builds its widgets and stores them
 * in its fields. The small helpers place everything by top-left offsets with y pointing down.
 * Input flows back the other way: clicks and selections reach the components through handles
 * caught by Bind and ExplainOn. Several object names are put together from the shop tables, so
 * those strings are part of the wiring.
 */
#include "solo/GoldRunEconomyBuilder.h"

#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/RetriveveText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLoader.h"
#include "solo/GoldRunShopTables.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/GoldenEye.h"
#include "solo/InteractiveTutorial.h"
#include "solo/MoneyDialogue.h"
#include "solo/StoreItemInfo.h"
#include "solo/StoreManager.h"
#include "solo/names/GoldRunHudNames.h"
#include "solo/names/SoloHudNames.h"

#include <cmath>
#include <string>
#include <vector>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The fixed offsets below are laid out in these units: the money panel at x 340 with width 600
// leaves 340 on the right, so it is centred. It is applied only to a canvas created here; a given
// canvas keeps its own scaling.
constexpr Vec2 REFERENCE_SIZE{1280.0f, 720.0f};
// Twelve pictures in rows of four make three rows of 100, which fills the 300 height of their
// container.
constexpr int PICTURES = 12;
constexpr float GOLD_GAIN_SECONDS = 1.5f; // how long "+gold" stays on screen
constexpr int WORLD_MARKS = 20;           // sorting layer of the zones and guides drawn on the sea
const Color PANEL = Color::Rgba8(28, 22, 14, 235);
const Color PARCHMENT = Color::Rgba8(236, 220, 180);
const Color INK = Color::Rgba8(245, 238, 220);
const Color WIDGET = Color::Rgba8(120, 78, 36);
const Color FOCUS = Color::Rgba8(255, 200, 60);
const Color GOLD = Color::Rgba8(255, 205, 60);

// Anchor and pivot are both the parent's upper-left corner, and y is negated because rect
// coordinates grow upward: an offset of {24, 98} becomes {24, -98}. A negative y therefore places
// the box above its parent's top edge.
GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f});
    return o;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size,
                    const std::string& text, float fontSize, engine::TextAnchor align = engine::TextAnchor::MiddleLeft)
{
    GameObject& o = Box(scene, name, parent, topLeft, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = INK;
    // Leaves the pointer to the graphic underneath, such as an item row that is itself a button.
    t.raycastTarget = false;
    return t;
}

// The image goes on the object itself. Callers use the returned reference to make it a button's
// target graphic or to switch off its raycast target when it is mere decoration.
engine::Image& Panel(GameObject& o, Color color)
{
    engine::Image& image = o.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Button& MakeButton(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size,
                           const std::string& caption)
{
    GameObject& o = Box(scene, name, parent, topLeft, size);
    engine::Image& image = Panel(o, WIDGET);
    engine::Button& b = o.AddComponent<engine::Button>();
    b.targetGraphic = &image;
    b.colors.selectedColor = FOCUS;
    b.colors.highlightedColor = Color::Rgba8(255, 230, 170);
    // The child's name matters: BuildMoneyPanel looks the caption up as "Text" to hand it to the
    // dialogue.
    GameObject& textObject = scene.CreateObject("Text", &o);
    textObject.AddComponent<engine::RectTransform>().Stretch();
    engine::Text& t = textObject.AddComponent<engine::Text>();
    t.text = caption;
    t.fontSize = 18.0f;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = INK;
    t.raycastTarget = false;
    return b;
}

// Builds a gauge rather than a control: the object's own image is the track, and the stretched
// child is the fill that the slider drives. No value is set here, so whoever owns the gauge has to
// find it by name and set it.
engine::Slider& MakeSlider(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size,
                           Color fillColor)
{
    GameObject& o = Box(scene, name, parent, topLeft, size);
    Panel(o, Color::Rgba8(40, 30, 20));
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    // Players must not drag it; it only displays a value.
    slider.SetInteractable(false);
    GameObject& fill = scene.CreateObject("Fill", &o);
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    fillRect.Stretch();
    Panel(fill, fillColor).raycastTarget = false;
    slider.fillRect = &fillRect;
    return slider;
}

// Connects a click to a member function that takes no arguments. The listener keeps a handle and
// resolves it at each click, so a click whose target no longer resolves does nothing instead of
// calling through a stale pointer.
template <class T, class F> void Bind(engine::Button& button, T& target, F method)
{
    engine::Handle<T> handle(&target);
    button.onClick.AddListener(
        [handle, method]
        {
            if (T* t = handle.Get())
                (t->*method)();
        });
}

// Creates a circle at the scene root, in world units. The drawn radius and the collider radius are
// the same value, so what the player sees is exactly the area that reacts.
GameObject& WorldZone(engine::Scene& scene, const char* name, Vec2 at, float radius, Color fill, bool trigger)
{
    GameObject& zone = scene.CreateObject(name);
    zone.GetTransform().SetPosition(at);
    auto& shape = zone.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Circle;
    shape.radius = radius;
    shape.color = fill;
    // The fill is mostly transparent (alpha 60 of 255 for both zones), so the rim repeats its
    // colour at full opacity to keep the edge readable.
    shape.outlineColor = Color{fill.r, fill.g, fill.b, 1.0f};
    shape.outlineWidth = 2.0f;
    shape.sortingLayer = WORLD_MARKS;
    if (trigger)
    {
        auto& collider = zone.AddComponent<engine::CircleCollider2D>(radius);
        // A trigger reports overlaps without blocking movement, so a ship can sail into the zone.
        collider.SetTrigger(true);
    }
    return zone;
}

// A guide over a zone: a gold chevron that says "come here".
void Guide(engine::Scene& scene, const char* name, Vec2 at, Color color, bool active)
{
    GameObject& guide = scene.CreateObject(name);
    guide.GetTransform().SetPosition(at);
    auto& shape = guide.AddComponent<engine::ShapeRenderer>();
    // The lower tip is the local origin, so the position passed in is the point being indicated
    // and the arms rise 1.4 units above it.
    shape.points = {{-1.2f, 1.4f}, {0.0f, 0.0f}, {1.2f, 1.4f}, {0.0f, 0.7f}};
    shape.color = color;
    shape.outlineColor = Color::Rgba8(60, 40, 10);
    shape.outlineWidth = 1.5f;
    shape.sortingLayer = WORLD_MARKS + 1;
    guide.SetActive(active);
}

// Fills the tracker's two gold texts from the loaded purse layout and gives the gain text its
// small state machine. Each lookup is guarded, so a missing layout or child leaves that handle
// unset while the rest is still built.
void BuildHud(engine::Scene& scene, GameObject& canvas, GoldTracker& tracker)
{
    namespace hud = named::goldrun_hud;
    // The solo HUD's panel when the canvas holds it; a bare one for a canvas of the economy alone.
    GameObject* panel = canvas.FindChild(named::solo_hud::GAME_PANEL);
    if (!panel)
    {
        panel = &scene.CreateObject(named::solo_hud::GAME_PANEL, &canvas);
        panel->AddComponent<engine::RectTransform>().Stretch();
    }
    engine::UiLoader loader(scene.Instance());
    if (GameObject* purse = loader.LoadOne(scene, hud::PURSE_FILE, panel))
    {
        if (GameObject* gold = purse->FindChild(hud::GOLD_TEXT))
            tracker.GoldText = gold->GetComponent<engine::Text>();
        if (GameObject* lair = purse->FindChild(hud::GOLD_LAIR_TEXT))
            tracker.GoldLairText = lair->GetComponent<engine::Text>();
    }
    GameObject* gainObject = loader.LoadOne(scene, hud::GAIN_FILE, &canvas);
    // Without the gain layout there is nothing to animate; the purse texts found above stay
    // assigned.
    if (!gainObject)
        return;
    GameObject& goldAnim = *gainObject;
    // "+gold" shows for a moment each time the "Gold" trigger is set, then hides again.
    auto showGain = [](bool shown)
    {
        return [shown](GameObject& o)
        {
            // Switches the text component, not its object, so the object carrying the Animator
            // stays active and can show the text again.
            if (auto* text = o.GetComponentInChildren<engine::Text>(true))
                text->SetEnabled(shown);
        };
    };
    engine::AnimatorController gain;
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.onEnter = showGain(false);
    engine::AnimatorState shown;
    shown.name = "Gold";
    shown.duration = GOLD_GAIN_SECONDS;
    shown.onEnter = showGain(true);
    gain.states = {idle, shown};
    engine::AnimatorTransition toShown;
    // The wildcard source covers Idle and Gold alike, so a new gain is not tied to the previous
    // one having finished.
    toShown.from = "*";
    toShown.to = "Gold";
    toShown.trigger = "Gold";
    engine::AnimatorTransition back;
    back.from = "Gold";
    back.to = "Idle";
    // Leaves the state by time instead of by a trigger: after the 1.5 seconds of its duration Idle
    // is entered, and its onEnter hides the text.
    back.onExitTime = true;
    gain.transitions = {toShown, back};
    goldAnim.AddComponent<engine::Animator>().SetController(gain);
}

// Builds the banking dialogue and shares its texts between the tracker, which receives the button
// clicks, and the MoneyDialogue on the panel.
void BuildMoneyPanel(engine::Scene& scene, GameObject& canvas, GoldTracker& tracker)
{
    GameObject& money = Box(scene, named::goldrun_hud::MONEY_PANEL, canvas, {340, 170}, {600, 380});
    Panel(money, PANEL);
    Label(scene, "Title", money, {24, 16}, {552, 40}, "The Lair", 28.0f, engine::TextAnchor::MiddleCenter).color = GOLD;
    tracker.charaName =
        &Label(scene, "BankerName", money, {24, 64}, {552, 30}, goldrun::Tr(scene, "GoldenRun.Banker"), 20.0f);
    tracker.charaName->color = PARCHMENT;
    // This one label goes to both the tracker and the dialogue, so whatever either writes replaces
    // the other's line.
    engine::Text& line =
        Label(scene, "BankerText", money, {24, 98}, {552, 120}, "", 20.0f, engine::TextAnchor::UpperLeft);
    tracker.charaText = &line;
    engine::Text& multiplier =
        Label(scene, "Multiplier", money, {24, 222}, {552, 40}, "", 24.0f, engine::TextAnchor::MiddleCenter);
    // Both captions start empty and are reached through the dialogue's depositText and
    // noDepositText.
    engine::Button& deposit = MakeButton(scene, "DepositButton", money, {40, 290}, {240, 60}, "");
    engine::Button& refuse = MakeButton(scene, "NoDepositButton", money, {320, 290}, {240, 60}, "");
    // Spans x 180 to 420 on the same row as the deposit button (40 to 280) and the refusal (320 to
    // 560). It overlaps both, so it is meant to take their place, not to stand beside them.
    engine::Button& next = MakeButton(scene, "DepositContinueButton", money, {180, 290}, {240, 60}, "Continue");
    Bind(deposit, tracker, &GoldTracker::Deposit);
    Bind(refuse, tracker, &GoldTracker::NoDeposit);
    Bind(next, tracker, &GoldTracker::ContinueDeposit);

    MoneyDialogue& dialogue = money.AddComponent<MoneyDialogue>();
    dialogue.charaText = &line;
    dialogue.depositText = deposit.GetObject().FindChild("Text")->GetComponent<engine::Text>();
    dialogue.noDepositText = refuse.GetObject().FindChild("Text")->GetComponent<engine::Text>();
    dialogue.goldMultiplier = &multiplier;
    tracker.moneyDial = &dialogue;
    // Hidden last, once the children exist and the handles are filled. The dialogue component sits
    // on this object, so it is inactive along with it.
    money.SetActive(false);
}

// One price per level, shared by all eight upgrades. The length also sets each row's maxLevel,
// here 5, so adding a price adds a level.
const std::vector<int> UPGRADE_PRICES = {1000, 2500, 5000, 9000, 9000};

// One flat price for all twelve items, whatever their column.
constexpr int ITEM_PRICE = 800;

// The row's explanation follows the selection and the pointer; entry 2 buys on a click.
void ExplainOn(engine::GameObject& target, StoreManager& store, std::string explainName)
{
    // The name is captured by value, so the callbacks own their copy and do not depend on the
    // caller's string.
    auto& trigger = target.AddComponent<engine::EventTrigger>();
    engine::Handle<StoreManager> shop(&store);
    auto explain = [shop, explainName](const engine::UiEventData&)
    {
        if (StoreManager* s = shop.Get())
            s->BonusExplain(explainName);
    };
    // Select covers focus moved by keyboard or gamepad, PointerEnter covers the mouse, and both
    // lead to the same explanation.
    trigger.AddEntry(engine::UiEventType::Select, explain);
    trigger.AddEntry(engine::UiEventType::PointerEnter, explain);
    trigger.AddEntry(engine::UiEventType::PointerClick,
                     [shop, explainName](const engine::UiEventData&)
                     {
                         if (StoreManager* s = shop.Get())
                         {
                             // Buy takes no argument, so the row's name has to go in first;
                             // swapping the two calls would buy before the store was told about
                             // this row.
                             s->BonusExplain(explainName);
                             s->Buy();
                         }
                     });
}

// Builds the entry question and the shop itself, and fills the store's text and tab handles. Rows
// carry their data in StoreItemInfo, while their clicks go straight to the store by name.
void BuildStore(engine::Scene& scene, GameObject& canvas, StoreManager& store)
{
    GameObject& enter = Box(scene, named::goldrun_hud::SHOP_ENTER_PANEL, canvas, {390, 240}, {500, 220});
    Panel(enter, PANEL);
    Label(scene, "Question", enter, {24, 20}, {452, 90}, "Trade with the merchant?", 24.0f,
          engine::TextAnchor::MiddleCenter);
    Bind(MakeButton(scene, "YesButton", enter, {40, 130}, {190, 60}, "Yes"), store, &StoreManager::EnterShop);
    Bind(MakeButton(scene, "NoButton", enter, {270, 130}, {190, 60}, "No"), store, &StoreManager::NoEnterShop);
    enter.SetActive(false);

    // A full-canvas parent that stays active; opening and closing concerns the shop panel inside
    // it.
    GameObject& storePanel = scene.CreateObject("StorePanel", &canvas);
    storePanel.AddComponent<engine::RectTransform>().Stretch();
    GameObject& shop = Box(scene, named::goldrun_hud::SHOP_PANEL, storePanel, {80, 60}, {1120, 600});
    Panel(shop, PANEL);
    store.charaName = &Label(scene, "MerchantName", shop, {24, 12}, {400, 36}, "Merchant", 24.0f);
    store.charaName->color = GOLD;
    // Every upgrade and item row below receives this same label, so it must be created before the
    // rows.
    store.charaText =
        &Label(scene, "MerchantText", shop, {24, 470}, {760, 110}, "", 18.0f, engine::TextAnchor::UpperLeft);
    store.goldLairText = &Label(scene, "ShopGold", shop, {820, 12}, {280, 36}, "0", 24.0f);
    store.goldLairText->color = GOLD;
    store.upgradeButton = &MakeButton(scene, "UpgradesTab", shop, {24, 56}, {200, 44}, "Upgrades");
    store.itemsButton = &MakeButton(scene, "ItemsTab", shop, {234, 56}, {200, 44}, "Items");
    // The handle was assigned just above, so dereferencing it here is sound; Bind needs the button
    // by reference.
    Bind(*store.upgradeButton.Get(), store, &StoreManager::SwitchToUpgrades);
    Bind(*store.itemsButton.Get(), store, &StoreManager::SwitchToItems);
    // Unlike the row buttons, this one passes no name, so the purchase depends on what the store
    // already holds as its choice.
    Bind(MakeButton(scene, "BuyButton", shop, {820, 480}, {130, 50}, "Buy"), store, &StoreManager::Buy);
    Bind(MakeButton(scene, "BackButton", shop, {966, 480}, {130, 50}, "Leave"), store, &StoreManager::Back);

    GameObject& upgrades = Box(scene, "Shop_UpgradePanel", shop, {24, 110}, {1072, 350});
    GameObject& upgradeMenu = Box(scene, "CentralMenu", upgrades, {0, 0}, {1072, 350});
    // The count must match SHOP_UPGRADES, since a larger one would read past the table. Rows fill
    // two columns from left to right: i = 5 gives x 536 and y 172. The fourth row ends at 338,
    // within the panel's 350.
    for (int i = 0; i < 8; ++i)
    {
        const goldrun::ShopUpgrade& r = goldrun::SHOP_UPGRADES[i];
        const float x = static_cast<float>(i % 2) * 536.0f;
        const float y = static_cast<float>(i / 2) * 86.0f;
        GameObject& rowObject = Box(scene, std::string(r.id) + "Upgrade", upgradeMenu, {x, y}, {526, 80});
        Panel(rowObject, Color::Rgba8(60, 44, 26, 220));
        StoreItemInfo& row = rowObject.AddComponent<StoreItemInfo>();
        row.ID = r.id;
        row.maxLevel = static_cast<int>(UPGRADE_PRICES.size());
        row.Price = UPGRADE_PRICES;
        row.charaText = store.charaText;
        Label(scene, "Name", rowObject, {10, 4}, {180, 30}, r.caption, 18.0f);
        row.priceText = &Label(scene, "Price", rowObject, {200, 4}, {120, 30}, "", 18.0f);
        // Slider names use stat, while the row and its button use id, and the two can differ: the
        // "Turn" row holds "Slider_UpdateRotate" and "Slider_CurrentRotate".
        MakeSlider(scene, std::string("Slider_Update") + r.stat, rowObject, {10, 44}, {300, 12},
                   Color::Rgba8(120, 200, 120));
        MakeSlider(scene, std::string("Slider_Current") + r.stat, rowObject, {10, 60}, {300, 12}, GOLD);
        engine::Button& buy =
            MakeButton(scene, std::string("BuyUpgrade_") + r.id, rowObject, {400, 16}, {110, 48}, "Buy");
        row.buyBtn = &buy;
        // The click is handled by the event trigger, so no Bind is needed. The name passed is the
        // table's third string, such as "TurnUp", not the row's ID "Turn".
        ExplainOn(buy.GetObject(), store, r.name);
    }

    GameObject& items = Box(scene, "Shop_ItemsPanel", shop, {24, 110}, {1072, 350});
    GameObject& itemMenu = Box(scene, "CentralMenu", items, {0, 0}, {1072, 350});
    GameObject& itemPanel = Box(scene, "ItemPanel", itemMenu, {0, 0}, {760, 350});
    GameObject& weapons = Box(scene, "Weapons", itemPanel, {0, 0}, {370, 350});
    GameObject& powers = Box(scene, "Bonus", itemPanel, {380, 0}, {370, 350});
    // Each column counts its own rows, so both start at the top: HolyHammer is the seventh table
    // entry but the first power, and lands at y 0. A sixth row starts at 280 and ends at 330, so a
    // seventh would not fit in 350.
    int weaponIndex = 0;
    int powerIndex = 0;
    for (const goldrun::ShopItem& r : goldrun::SHOP_ITEMS)
    {
        GameObject& column = r.weapon ? weapons : powers;
        const int index = r.weapon ? weaponIndex++ : powerIndex++;
        GameObject& rowObject = Box(scene, r.name, column, {0, static_cast<float>(index) * 56.0f}, {370, 50});
        engine::Image& back = Panel(rowObject, Color::Rgba8(60, 44, 26, 220));
        // The whole row is the button here, unlike the upgrades with their separate buy button;
        // the focus colour therefore tints the row's background.
        engine::Button& rowButton = rowObject.AddComponent<engine::Button>();
        rowButton.targetGraphic = &back;
        rowButton.colors.selectedColor = FOCUS;
        StoreItemInfo& row = rowObject.AddComponent<StoreItemInfo>();
        row.ID = r.id;
        row.entityID = r.entityID;
        // One level with one price, the same pairing of maxLevel and Price that the upgrade rows
        // keep.
        row.maxLevel = 1;
        row.Price = {ITEM_PRICE};
        row.charaText = store.charaText;
        // The item's own name in the player's language, from the item table or the built-in one.
        engine::Text& itemName = Label(scene, "Name", rowObject, {10, 0}, {240, 50}, r.name, 18.0f);
        // When the lookup finds nothing, the label keeps the table's name and gets no
        // RetriveveText. When it succeeds, the key is the item's keyword with ".Name" appended.
        if (auto item = GameConfigurationManager::Of(scene.Instance()).GetConsumableById(r.entityID))
        {
            itemName.text = item->EntityName();
            itemName.GetObject().AddComponent<RetriveveText>().key = item->entityKeyword + ".Name";
        }
        row.priceText = &Label(scene, "Price", rowObject, {260, 0}, {100, 50}, "", 18.0f);
        ExplainOn(rowObject, store, r.name);
    }
    GameObject& stack = Box(scene, "StackPanel", itemMenu, {780, 0}, {292, 350});
    Panel(stack, Color::Rgba8(40, 30, 20, 200)).raycastTarget = false;
    // The first three slots are weapons at y 40 and the next three are powers at y 190, numbered
    // from 1 in each group: k = 4 becomes "Bonus02" at x 104.
    for (int k = 0; k < 6; ++k)
    {
        const bool weapon = k < 3;
        const std::string name = (weapon ? "Weapon0" : "Bonus0") + std::to_string(k % 3 + 1);
        GameObject& slot =
            Box(scene, name, stack, {static_cast<float>(k % 3) * 96.0f + 8.0f, weapon ? 40.0f : 190.0f}, {84, 110});
        Panel(slot, Color::Rgba8(90, 70, 45)).raycastTarget = false;
        GameObject& icon = Box(scene, "Image", slot, {10, 10}, {64, 64});
        Panel(icon, Color::White()).raycastTarget = false;
        Label(scene, "Text", slot, {0, 78}, {84, 28}, "0/0", 16.0f, engine::TextAnchor::MiddleCenter);
    }

    // Two boxes at the same place, with the same child names and handlers; only their own names
    // tell them apart.
    for (const char* confirmName : {"Upgrade_ConfirmBuy", "Item_ConfirmBuy"})
    {
        GameObject& confirm = Box(scene, confirmName, shop, {360, 200}, {400, 180});
        Panel(confirm, Color::Rgba8(16, 12, 8, 245));
        Label(scene, "Question", confirm, {20, 16}, {360, 60}, "Seal the deal?", 22.0f,
              engine::TextAnchor::MiddleCenter);
        Bind(MakeButton(scene, "Buy", confirm, {30, 100}, {160, 56}, "Buy"), store, &StoreManager::ConfirmBuy);
        Bind(MakeButton(scene, "Cancel", confirm, {210, 100}, {160, 56}, "Cancel"), store, &StoreManager::CancelBuy);
    }
    // Also hides the rows, the tabs and both confirmation boxes, since all of them are below this
    // object.
    shop.SetActive(false);
}

// Builds the lesson dialogue with its pictures and hands the pieces to the tutorial. The pictures
// start hidden; the dialogue panel is left active here.
void BuildTutorialPanel(engine::Scene& scene, GameObject& canvas, InteractiveTutorial& tutorial)
{
    GameObject& panel = Box(scene, "TutorialPanel", canvas, {240, 440}, {800, 260});
    Panel(panel, PANEL);
    tutorial.tutorialPanel = &panel;
    tutorial.charaName = &Label(scene, "CharaName", panel, {24, 12}, {500, 34}, "", 22.0f);
    tutorial.charaName->color = GOLD;
    tutorial.charaText =
        &Label(scene, "CharaText", panel, {24, 52}, {560, 140}, "", 19.0f, engine::TextAnchor::UpperLeft);
    engine::Button& next = MakeButton(scene, "ContinueTutoButton", panel, {600, 190}, {176, 52}, "Continue");
    // The tutorial gets the button's object, not the Button component, and no click listener is
    // attached here.
    tutorial.continueBtn = &next.GetObject();
    // The pictures sit above the dialogue; each lesson shows the ones it talks about.
    GameObject& pictures = Box(scene, "Pictures", panel, {200, -320}, {400, 300});
    for (int i = 0; i < PICTURES; ++i)
    {
        // Column is i % 4 and row is i / 4, so picture 6 sits at {200, 100}.
        GameObject& picture = Box(scene, "TutoPicture" + std::to_string(i), pictures,
                                  {static_cast<float>(i % 4) * 100.0f, static_cast<float>(i / 4) * 100.0f}, {90, 90});
        Panel(picture, Color::Rgba8(230, 220, 190, 220)).raycastTarget = false;
        // What the picture shows, in words, until drawn pictures exist.
        const std::string key = "Tuto.Picture" + std::to_string(i);
        engine::Text& caption = Label(scene, "Caption", picture, {4, 4}, {82, 60}, goldrun::Tr(scene, key), 13.0f,
                                      engine::TextAnchor::MiddleCenter);
        caption.color = Color::Rgba8(40, 28, 16);
        // The caption already holds the translated text; the key is kept with it so that the text
        // can be looked up again.
        caption.GetObject().AddComponent<RetriveveText>().key = key;
        // Only these pictures carry a gauge, placed in the strip below the caption, which ends at
        // y 64.
        if (i == 1 || i == 5 || i == 8)
            MakeSlider(scene, "Slider", picture, {6, 70}, {78, 12}, GOLD);
        if (i == 8)
        {
            GameObject& bertha = Box(scene, "Tuto_BerthaButton", picture, {20, 10}, {50, 50});
            Panel(bertha, Color::White()).raycastTarget = false;
        }
        picture.SetActive(false);
        // Appended in index order, so entry i of the list is "TutoPicture" plus i; reordering the
        // loop would shift which lesson shows which picture.
        tutorial.mobileTutoButtons.push_back(&picture);
    }
}

} // namespace

engine::GameObject& BuildGoldRunEconomy(engine::Scene& scene, const GoldRunEconomyDef& def)
{
    // Opens a batch of its own inside the caller's, closed only after the last handle is set.
    scene.BeginBatch();
    // Both checks are needed: an object of that name may already be in the scene without its
    // system being the current one yet, and a second event system must not be added then.
    if (!engine::EventSystem::Current(scene.Instance()) && !scene.Find("EventSystem"))
        scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();

    // The world side first: the HUD components find these by name when they are created.
    WorldZone(scene, "PlayerLair", def.lair, def.lairRadius, Color::Rgba8(255, 200, 60, 60), true);
    // The tip sits 1.5 units above the rim: with the default radius of 6 it is 7.5 above the
    // lair's centre.
    Guide(scene, "InfoGoldDrop", def.lair + Vec2{0.0f, def.lairRadius + 1.5f}, GOLD, false);
    WorldZone(scene, "StoreZone", def.store, def.storeRadius, Color::Rgba8(120, 200, 255, 60), true);
    Guide(scene, "InfoShopDrop", def.store + Vec2{0.0f, def.storeRadius + 1.5f}, Color::Rgba8(150, 220, 255), false);
    // Has a collider but no shape, so it is invisible. By default it shares the lair's centre with
    // radius 9 against 6, so a ship touches it before the lair itself.
    GameObject& tutorialLair = scene.CreateObject("PlayerLairTutorial");
    tutorialLair.GetTransform().SetPosition(def.tutorialLair);
    tutorialLair.AddComponent<engine::CircleCollider2D>(def.tutorialLairRadius).SetTrigger(true);

    GameObject& arrow = scene.CreateObject("goldPointer", def.arrowParent);
    // Without a parent the arrow stands 4 units above the rim; with the default radius that is y
    // 10, and its tip, 4.2 lower, just crosses the rim at 5.8. With a parent it is centred on it
    // and moves along.
    if (!def.arrowParent)
        arrow.GetTransform().SetPosition(def.lair + Vec2{0.0f, def.lairRadius + 4.0f});
    else
        arrow.GetTransform().SetLocalPosition({0.0f, 0.0f});
    auto& arrowShape = arrow.AddComponent<engine::ShapeRenderer>();
    // Drawn pointing down its own -y: the eye turns +y away from the lair, so the tip faces it.
    arrowShape.points = {{0.0f, -4.2f},   {0.9f, -2.8f},   {0.35f, -2.8f}, {0.35f, -1.6f},
                         {-0.35f, -1.6f}, {-0.35f, -2.8f}, {-0.9f, -2.8f}};
    // Alpha 0 makes the arrow start invisible while its object stays active, so the GoldenEye on
    // it is not switched off as well.
    arrowShape.color = Color{1.0f, 0.85f, 0.2f, 0.0f};
    // One layer above the guides and two above the zones, so the three keep a fixed order where
    // they overlap.
    arrowShape.sortingLayer = WORLD_MARKS + 2;
    GoldenEye& eye = arrow.AddComponent<GoldenEye>();
    eye.goldPointer = &arrow;

    GameObject* given = def.canvas;
    if (!given)
    {
        given = &scene.CreateObject("Canvas");
        // Only a new canvas is tagged here; a caller passing its own must have tagged it already
        // to keep the header's promise.
        given->SetTag("Canvas");
        given->SetLayer(engine::layer::UI);
        engine::Canvas& canvas = given->AddComponent<engine::Canvas>();
        canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = REFERENCE_SIZE;
    }
    GameObject& canvasObject = *given;

    // Each component is added before its builder runs, because the builder writes into its fields
    // and binds buttons to it.
    GoldTracker& tracker = canvasObject.AddComponent<GoldTracker>();
    BuildHud(scene, canvasObject, tracker);
    BuildMoneyPanel(scene, canvasObject, tracker);
    StoreManager& store = canvasObject.AddComponent<StoreManager>();
    BuildStore(scene, canvasObject, store);
    InteractiveTutorial& tutorial = canvasObject.AddComponent<InteractiveTutorial>();
    BuildTutorialPanel(scene, canvasObject, tutorial);
    // The tutorial and the GoldenEye share this one arrow object, so a change made by either shows
    // in both.
    tutorial.goldPointer = &arrow;
    scene.EndBatch();
    return canvasObject;
}

} // namespace game
