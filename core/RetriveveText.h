#pragma once
// A fixed label: it shows the localised text of its key before its first frame, and again at
// once whenever the player picks another language.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <string>

namespace engine
{
class Text;
}

namespace game
{

class RetriveveText final : public engine::Component
{
public:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the key's text in the current language.
    void Refresh();

    engine::Handle<engine::Text> textToTranslate; // taken from the own object at start
    std::string key;                              // set in the scene

private:
    uint64_t listener_ = 0;
};

} // namespace game
