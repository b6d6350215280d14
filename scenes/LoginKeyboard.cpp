/*
 * Registers a template whose builder fills a panel with five key layouts: English and French
 * letters, each in lower and upper case, and one set of symbols. Box places objects, Key makes
 * buttons, Letters and AddSpecials lay out the rows, and KeyboardScript holds the resulting
 * layouts and carries out the special keys. Clicks reach the script through a handle that is
 * checked on each click. Captions are collected while the keys are made and drawn at the end,
 * because they must lie over keys that already exist.
 */
#include "scenes/LoginKeyboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/KeyboardScript.h"
#include "scenes/AccountUiKit.h"

#include <functional>
#include <string>
#include <vector>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 KEY{78.0f, 52.0f};
constexpr float GAP = 6.0f;
constexpr Vec2 PANEL{860.0f, 300.0f};

// Anchor and pivot are both the top left corner of the parent, so x grows to the right and a
// position further down has a more negative y.
GameObject& Box(GameObject& parent, const std::string& name, Vec2 at, Vec2 size)
{
    GameObject& o = parent.GetScene().CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, at, size, {0.0f, 1.0f});
    return o;
}

engine::Text& Label(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text)
{
    GameObject& o = Box(parent, name, at, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = 24.0f;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = Color::Rgba8(240, 236, 220);
    // The label lies over a key, so it must not take the pointer; otherwise the key under it would
    // miss the click.
    t.raycastTarget = false;
    return t;
}

// A key types the text under it; a key that does something else carries no text of its own (its
// caption is a sibling drawn over it), so it never types its caption.
engine::Button& Key(GameObject& layout, const std::string& name, Vec2 at, Vec2 size, const std::string& types)
{
    GameObject& key = Box(layout, name, at, size);
    engine::Image& image = key.AddComponent<engine::Image>();
    engine::Button& button = key.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // The focused key shows gold, as every widget of these screens does.
    image.color = Color::White();
    button.colors.normalColor = Color::Rgba8(46, 72, 110);
    button.colors.highlightedColor = Color::Rgba8(60, 92, 140);
    button.colors.selectedColor = Color::Rgba8(196, 146, 40);
    button.colors.pressedColor = Color::Rgba8(150, 110, 30);
    if (!types.empty())
    {
        // The text stretches over the whole key and lets the pointer through, so the button
        // beneath still gets the press.
        GameObject& text = key.GetScene().CreateObject("Text", &key);
        text.AddComponent<engine::RectTransform>().Stretch();
        engine::Text& t = text.AddComponent<engine::Text>();
        t.text = types;
        t.fontSize = 24.0f;
        t.alignment = engine::TextAnchor::MiddleCenter;
        t.color = Color::Rgba8(240, 236, 220);
        t.raycastTarget = false;
    }
    return button;
}

// Gives the top left corner of a grid cell inside the 12-unit margin. With these sizes a column
// step is 84 and a row step 58, so column 2 of row 1 with indent 20 lands at (200, -70). Column 9
// ends at 846, just inside the 860-wide panel.
Vec2 At(int column, int row, float indent = 0.0f)
{
    return {12.0f + indent + column * (KEY.x + GAP), -12.0f - row * (KEY.y + GAP)};
}

// One key of the bottom row that runs an action. The name is used to find the object, the caption
// is what the player reads, and column counts single-key cells from the left.
struct Special
{
    const char* name;
    const char* caption;
    int column;
    int width; // in keys
    std::function<void(KeyboardScript&)> action;
};

// Makes the bottom-row keys of one layout and adds each key with its caption to the shared list.
// The captions are not drawn here; the builder does that once all layouts are finished.
void AddSpecials(GameObject& layout, engine::Handle<KeyboardScript> board, const std::vector<Special>& specials,
                 std::vector<std::pair<GameObject*, std::string>>& captions)
{
    for (const Special& s : specials)
    {
        // A wide key also covers the gaps it spans: width 2 gives 78 * 2 + 6 = 162, so its right
        // edge lines up with the single keys above.
        const Vec2 size{KEY.x * s.width + GAP * (s.width - 1), KEY.y};
        engine::Button& button = Key(layout, s.name, At(s.column, 3), size, "");
        // The action is copied into the listener because the list of specials is a temporary that
        // is gone by the time of a click.
        auto action = s.action;
        button.onClick.AddListener(
            [board, action]
            {
                if (KeyboardScript* k = board.Get())
                    action(*k);
            });
        captions.emplace_back(&button.GetObject(), s.caption);
    }
}

// Builds one letter layout and returns its root. Popups made for accents are appended to the
// caller's list, which gathers them across all four letter layouts.
GameObject& Letters(GameObject& panel, const std::string& name, const std::string& prefix, bool upper, bool french,
                    std::vector<GameObject*>& popups)
{
    GameObject& layout = Box(panel, name, {0.0f, 0.0f}, PANEL);
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const std::vector<std::pair<char, std::vector<std::string>>> accents = {
        {'e', {"\xC3\xA9", "\xC3\xA8", "\xC3\xAA", "\xC3\xAB"}},
        {'a', {"\xC3\xA0", "\xC3\xA2"}},
        {'c', {"\xC3\xA7"}},
        {'u', {"\xC3\xB9", "\xC3\xBB"}},
        {'i', {"\xC3\xAE", "\xC3\xAF"}},
        {'o', {"\xC3\xB4"}}};
    for (int r = 0; r < 3; ++r)
    {
        const std::string letters = rows[r];
        for (int c = 0; c < static_cast<int>(letters.size()); ++c)
        {
            const char lower = letters[static_cast<std::size_t>(c)];
            // The upper-case letter is found by offset, so 'q' becomes 'Q'. The object name keeps
            // the lower-case letter in both cases.
            const std::string typed(1, upper ? static_cast<char>(lower - 'a' + 'A') : lower);
            // Each row starts 20 units further right than the one above, giving the stagger of a
            // real keyboard.
            engine::Button& key =
                Key(layout, prefix + "_Key_" + std::string(1, lower), At(c, r, r * 20.0f), KEY, typed);
            // Only the lower-case French layout goes on to get accent popups.
            if (!french || upper)
                continue;
            for (const auto& [letter, list] : accents)
                if (letter == lower)
                {
                    // A long press opens the accents above the key.
                    GameObject& popup =
                        Box(key.GetObject(), "Accents", {0.0f, KEY.y + GAP}, {list.size() * (KEY.x + GAP), KEY.y});
                    // An accent takes more than one byte in UTF-8, so it is typed as a string and
                    // the object name carries its index instead.
                    for (std::size_t i = 0; i < list.size(); ++i)
                        Key(popup, prefix + "_Key_" + std::string(1, lower) + "_" + std::to_string(i),
                            {i * (KEY.x + GAP), 0.0f}, KEY, list[i]);
                    popup.SetActive(false);
                    popups.push_back(&popup);
                }
        }
    }
    return layout;
}
} // namespace

void RegisterLoginKeyboard(engine::Resources& resources)
{
    resources.RegisterTemplate(
        LOGIN_KEYBOARD_TEMPLATE,
        [](GameObject& root)
        {
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.0f}, {0.0f, 10.0f}, PANEL, {0.5f, 0.0f});
            root.AddComponent<engine::Image>().color = Color::Rgba8(10, 16, 30, 240);
            auto& board = root.AddComponent<KeyboardScript>();
            // Every special key keeps this handle rather than the reference, so a click after the
            // board is gone does nothing.
            engine::Handle<KeyboardScript> h(&board);
            std::vector<GameObject*> popups;
            board.EngLayoutMin = &Letters(root, "English_Min", "EN", false, false, popups);
            board.EngLayoutMaj = &Letters(root, "English_Maj", "EN", true, false, popups);
            board.FrLayoutMin = &Letters(root, "French_Min", "FR", false, true, popups);
            board.FrLayoutMaj = &Letters(root, "French_Maj", "FR", true, true, popups);
            for (GameObject* popup : popups)
                board.specialLetters.emplace_back(popup);

            GameObject& symbols = Box(root, "Symbols", {0.0f, 0.0f}, PANEL);
            // The loop below reads exactly ten characters from each string, so every row must keep
            // that length.
            const char* rows[] = {"1234567890", "@._-+!#$%&", "*?/=:;'\"()"};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 10; ++c)
                    Key(symbols, "Key_" + std::to_string(r) + std::to_string(c), At(c, r), KEY,
                        std::string(1, rows[r][c]));

            std::vector<std::pair<GameObject*, std::string>> captions;
            auto toLanguage = [](bool french) {
                return [french](KeyboardScript& k)
                { k.ShowLayout(french ? k.FrLayoutMin.Get() : k.EngLayoutMin.Get()); };
            };
            // Takes the layout's own keys by value and adds erase and close in columns 6 to 9, so
            // own keys must stay within columns 0 to 5.
            auto common = [&](std::vector<Special> own)
            {
                own.push_back({"Key_Back", "<-", 6, 2, [](KeyboardScript& k) { k.BackSpace(); }});
                own.push_back({"Key_Close", "OK", 8, 2, [](KeyboardScript& k) { k.DestroyKeyboard(); }});
                return own;
            };
            // The loop runs over the addresses of the board's fields, which lets the next line
            // tell the French layouts by identity.
            for (auto* layout : {&board.EngLayoutMin, &board.EngLayoutMaj, &board.FrLayoutMin, &board.FrLayoutMaj})
            {
                const bool french = layout == &board.FrLayoutMin || layout == &board.FrLayoutMaj;
                AddSpecials(
                    *layout->Get(), h,
                    common({{"Key_Shift", "Shift", 0, 2, [](KeyboardScript& k) { k.ShiftLayout(); }},
                            {"Key_Symbols", "123", 2, 1, [](KeyboardScript& k) { k.ShowLayout(k.SymbLayout.Get()); }},
                            {french ? "Key_ToENG" : "Key_ToFR", french ? "EN" : "FR", 3, 1, toLanguage(!french)},
                            {"Key_Space", "", 4, 2, [](KeyboardScript&) {}}}),
                    captions);
                // The space bar types its space like a letter.
                if (GameObject* space = layout->Get()->FindChild("Key_Space"))
                {
                    // AddSpecials made this key without text and with an empty action; the child
                    // added here is what gives it something to type.
                    GameObject& text = space->GetScene().CreateObject("Text", space);
                    text.AddComponent<engine::RectTransform>().Stretch();
                    text.AddComponent<engine::Text>().text = " ";
                }
            }
            AddSpecials(symbols, h,
                        common({{"Key_Letters", "abc", 0, 2, [](KeyboardScript& k) { k.ToLetters(); }},
                                {"Key_Left", "<", 2, 1, [](KeyboardScript& k) { k.ShiftCaretPosition("Previous"); }},
                                {"Key_Right", ">", 3, 1, [](KeyboardScript& k) { k.ShiftCaretPosition("Next"); }}}),
                        captions);
            board.SymbLayout = &symbols;
            for (const auto& [key, caption] : captions)
            {
                const auto* rect = key->GetComponent<engine::RectTransform>();
                // The caption becomes a child of the key's parent, with the key's own position and
                // size, so it covers the key without being the key's text.
                Label(*key->Parent(), std::string(key->Name()) + "Caption", rect->anchoredPosition, rect->sizeDelta,
                      caption);
            }
            // This comes last, when all five layout fields have been set.
            board.CloseAllLayouts();
        });
}

} // namespace game
