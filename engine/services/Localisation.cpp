/*
 * Looks texts up by key, first in the current language's table and then in the English one. Text
 * calls Find, Find calls TableFor, and TableFor reads a language's files on first use and caches
 * the result. Changing the language only stores the new code and calls the listeners; files are
 * read at the next lookup. Lookups are const but fill the cache and the set of warned keys without
 * a lock, so calls from several threads need one outside.
 */
#include "engine/services/Localisation.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/services/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine
{
namespace
{

constexpr const char* TAG = "localisation";

std::string TablePath(const std::string& code)
{
    return "localisation/" + code + ".json";
}

} // namespace

Localisation::Localisation(GameInstance& instance) : Localisation(instance.GetResources()) {}

Localisation::Localisation(const Resources& resources) : resources_(&resources) {}

const std::vector<std::string>& Localisation::Languages()
{
    static const std::vector<std::string> languages = {"en", "fr", "es"}; // constant, never changed
    return languages;
}

// The first variable that is set and not empty decides, even when its language is not offered:
// LC_ALL "de_DE.UTF-8" with LANG "fr_FR" gives English. Only the first two characters count, so
// "fr_CA.UTF-8" gives "fr".
std::string Localisation::SystemLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string_view v(value);
        for (const std::string& code : Languages())
            if (v.substr(0, 2) == code)
                return code;
        return ENGLISH;
    }
    return ENGLISH;
}

namespace
{

// Adds one file's texts to a table; false when the file is not a table of texts.
bool MergeTable(const std::string& path, const std::string& text, std::map<std::string, std::string, std::less<>>& table)
{
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        Log::Error(TAG, path + " is not a table of texts");
        return false;
    }
    // emplace keeps an existing entry, so the order of files decides which text wins. An entry
    // that is not a text is skipped and the rest still load.
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        if (!it.value().is_string())
            Log::Warning(TAG, path + ": \"" + it.key() + "\" is not a text");
        else if (!table.emplace(it.key(), it.value().get<std::string>()).second)
            Log::Warning(TAG, path + ": \"" + it.key() + "\" is given twice; the first text is kept");
    }
    return true;
}

} // namespace

const Localisation::Table& Localisation::TableFor(const std::string& code) const
{
    if (auto it = tables_.find(code); it != tables_.end())
        return it->second;
    // Created before reading, so a missing file leaves an empty table and is not looked for again.
    // Map references survive later insertions, which Find relies on when it loads English while
    // holding the current table.
    Table& table = tables_[code];
    const auto text = resources_->TryReadText(TablePath(code));
    if (!text)
    {
        // English is the fallback for every key, so its absence is an error; others may be partial.
        if (code == ENGLISH)
            Log::Error(TAG, "no table " + TablePath(code));
        else
            Log::Warning(TAG, "no table " + TablePath(code) + "; English is used");
    }
    else
        (void)MergeTable(TablePath(code), *text, table);

    // Each part of the game may keep its texts in a file of its own: localisation/<code>/*.json.
    std::error_code error;
    const std::filesystem::path folder = resources_->PackagedFolder() / "localisation" / code;
    std::vector<std::filesystem::path> parts;
    // A missing folder sets the error code, which ends the loop with no parts.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json")
            parts.push_back(it->path());
    // Folder order is unspecified; sorting makes the same file win a repeated key on each machine.
    std::sort(parts.begin(), parts.end());
    for (const std::filesystem::path& part : parts)
    {
        const std::string relative = "localisation/" + code + "/" + part.filename().string();
        if (const auto partText = resources_->TryReadText(relative))
            (void)MergeTable(relative, *partText, table);
    }
    return table;
}

// An entry with an empty text counts as found and does not fall back to English.
std::optional<std::string> Localisation::Find(std::string_view key) const
{
    const Table& current = TableFor(language_);
    if (auto it = current.find(key); it != current.end())
        return it->second;
    if (language_ != ENGLISH)
    {
        const Table& english = TableFor(ENGLISH);
        if (auto it = english.find(key); it != english.end())
            return it->second;
    }
    return std::nullopt;
}

std::string Localisation::Text(std::string_view key) const
{
    if (auto text = Find(key))
        return *std::move(text);
    if (warned_.find(key) == warned_.end())
    {
        warned_.emplace(key);
        Log::Warning(TAG, "no text for key \"" + std::string(key) + "\"");
    }
    return missing_ == MissingText::Key ? std::string(key) : std::string();
}

bool Localisation::SetLanguage(std::string_view code)
{
    const auto& known = Languages();
    if (std::find(known.begin(), known.end(), code) == known.end())
    {
        Log::Warning(TAG, "unknown language \"" + std::string(code) + "\"; staying in " + language_);
        return false;
    }
    if (code == language_)
        return true;
    // Stored before the listeners run, so a lookup inside one already uses the new language.
    language_ = std::string(code);
    // Copied so that a listener may add or remove listeners while being called.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners)
    {
        // The live list is checked because an earlier listener may have removed this one.
        // Listeners added during the round wait for the next change.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [&](const Listener& current) { return current.id == l.id; });
        if (stillThere && l.fn)
            l.fn(language_);
    }
    return true;
}

Localisation::ListenerId Localisation::AddLanguageListener(std::function<void(const std::string&)> listener)
{
    // Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
    const ListenerId id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Localisation::RemoveLanguageListener(ListenerId id)
{
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

} // namespace engine
