/*
 * Looks texts up by key, first in the current language's table and then in the English one. Tables
 * are read from resources when first needed and kept, so SetLanguage only switches the code and
 * calls the listeners. Find reports a missing key by nullopt, while Text always returns a string
 * and logs each missing key once.
 */
#include "engine/Localisation.h"

#include "engine/GameInstance.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cstdlib>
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

// The first variable that is set and not empty decides alone. LANG="fr_FR.UTF-8" gives "fr", but
// LC_ALL="de_DE" gives English even if LANG names French.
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

// Loads the table on first request; later calls return the kept one.
const Localisation::Table& Localisation::TableFor(const std::string& code) const
{
    if (auto it = tables_.find(code); it != tables_.end())
        return it->second;
    // The empty table is stored before reading, so a missing or broken file is tried and logged
    // once, and later lookups simply find nothing in it.
    Table& table = tables_[code];
    const auto text = resources_->TryReadText(TablePath(code));
    if (!text)
    {
        // English is the fallback for every key, so its absence is an error; others may be partial.
        if (code == ENGLISH)
            Log::Error(TAG, "no table " + TablePath(code));
        else
            Log::Warning(TAG, "no table " + TablePath(code) + "; English is used");
        return table;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        Log::Error(TAG, TablePath(code) + " is not a table of texts; English is used");
        return table;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        if (it.value().is_string())
            table.emplace(it.key(), it.value().get<std::string>());
        else
            Log::Warning(TAG, TablePath(code) + ": \"" + it.key() + "\" is not a text");
    }
    return table;
}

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
    // A key that is looked up every frame would otherwise flood the log.
    if (warned_.find(key) == warned_.end())
    {
        warned_.emplace(key);
        Log::Warning(TAG, "no text for key \"" + std::string(key) + "\"");
    }
    return missing_ == MissingText::Key ? std::string(key) : std::string();
}

// False means the code is unknown and nothing changed. Choosing the language already in use
// succeeds without calling the listeners.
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
    language_ = std::string(code);
    // Copied so that a listener may add or remove listeners while being called.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners)
    {
        // A listener removed by an earlier one in this round must not be called any more; one
        // added during the round waits for the next change. language_ is read at each call, so
        // after a nested SetLanguage the remaining listeners get the newest code.
        const bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                            [&](const Listener& current) { return current.id == l.id; });
        if (stillThere && l.fn)
            l.fn(language_);
    }
    return true;
}

// Ids count upwards and are not handed out again, so removing with an old id cannot hit a newer
// listener.
Localisation::ListenerId Localisation::AddLanguageListener(std::function<void(const std::string&)> listener)
{
    const ListenerId id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Localisation::RemoveLanguageListener(ListenerId id)
{
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

} // namespace engine
