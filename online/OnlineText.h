#pragma once
// Small text and widget helpers the online screens share.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game::online_text
{

// Every occurrence of `from` replaced; an empty `from` changes nothing.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The pieces between separators; an empty text is one empty piece.
inline std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;)
    {
        const auto at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

inline void Show(const engine::Handle<engine::GameObject>& o, bool on)
{
    if (engine::GameObject* g = o.Get())
        g->SetActive(on);
}

inline bool Shown(const engine::Handle<engine::GameObject>& o)
{
    const engine::GameObject* g = o.Get();
    return g && g->ActiveSelf();
}

inline void SetText(const engine::Handle<engine::Text>& t, std::string text)
{
    if (engine::Text* w = t.Get())
        w->text = std::move(text);
}

} // namespace game::online_text
