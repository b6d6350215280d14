#pragma once
// Sets the interface language when the game starts: the language saved in the record, else the
// device's (French gives French, anything else English, which is then saved).
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace game
{

class LangageLoader final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "ApplicationLang";

    void OnCreate() override;

    void CheckLangage();
    void SaveLangageAtStart(std::string lang);

    // "French" -> "fr", "Spanish" -> "es", anything else -> "en".
    static std::string CodeOfLanguageName(std::string_view name);

    // The device's language code; empty uses the system's. Tests script it.
    std::function<std::string()> systemLanguage;
};

} // namespace game
