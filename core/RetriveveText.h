#pragma once
// A fixed label: before its first frame it shows the localised text of its key.
#include "engine/Component.h"
#include "engine/Handle.h"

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

    engine::Handle<engine::Text> textToTranslate; // taken from the own object at start
    std::string key;                              // set in the scene
};

} // namespace game
