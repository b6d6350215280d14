#pragma once
// Keeps a text widget in the player's language: shows the key's text, and again after each
// language change, unless game code has written something else into the widget meanwhile.
#include "engine/core/Component.h"
#include "engine/services/Localisation.h"

#include <string>

namespace engine
{

class LocalisedText final : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;

    // Sets the key and shows its text at once.
    void SetKey(std::string key);
    const std::string& Key() const { return key_; }

private:
    void Apply(bool force);

    std::string key_;
    std::string shown_; // the last text written, to tell game-written texts apart
    Localisation::ListenerId listener_ = 0;
};

} // namespace engine
