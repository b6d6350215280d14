#pragma once
// The game's texts by key in the player's language ("en", "fr", "es"), read from
// "localisation/<language>.json" in the packaged resources. English is complete; another
// language falls back to English key by key.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameInstance;
class Resources;

enum class MissingText
{
    Empty, // what the screens expect: an unknown key such as "Time out" shows as nothing
    Key    // the key itself, handy while writing new screens
};

class Localisation
{
public:
    static constexpr const char* ENGLISH = "en";

    // Starts in English. Tables are read on first use of a language.
    explicit Localisation(GameInstance& instance);
    // Not owned; must outlive this object.
    explicit Localisation(const Resources& resources);

    // The text of the key in the current language, else in English, else the missing result
    // (with one warning per key).
    std::string Text(std::string_view key) const;
    // The text without the missing result: empty optional when neither language has the key.
    std::optional<std::string> Find(std::string_view key) const;
    bool HasKey(std::string_view key) const { return Find(key).has_value(); }

    // Switches the language and tells the listeners when it changed. An unknown code logs a
    // warning and changes nothing (returns false).
    bool SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }
    static const std::vector<std::string>& Languages();
    // The language of the user's system (LC_ALL, LC_MESSAGES, LANG): "fr" or "es" when it is one
    // of those, else "en".
    static std::string SystemLanguage();

    void SetMissingText(MissingText mode) { missing_ = mode; }

    using ListenerId = uint64_t;
    // Called with the new code after each change. A listener may remove itself while called.
    ListenerId AddLanguageListener(std::function<void(const std::string&)> listener);
    void RemoveLanguageListener(ListenerId id);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& TableFor(const std::string& code) const;

    const Resources* resources_;
    std::string language_ = ENGLISH;
    MissingText missing_ = MissingText::Empty;
    // Tables and warned keys fill in on lookup, which stays a const call for the game.
    mutable std::map<std::string, Table> tables_;
    mutable std::set<std::string, std::less<>> warned_;
    struct Listener
    {
        ListenerId id;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
};

} // namespace engine
