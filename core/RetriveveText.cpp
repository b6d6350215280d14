#include "core/RetriveveText.h"

#include "core/StringExtensions.h"
#include "engine/Text.h"

namespace game
{

void RetriveveText::OnStart()
{
    textToTranslate = GetComponent<engine::Text>();
    if (engine::Text* text = textToTranslate.Get())
        text->text = StringExtensions::Localize(key);
}

} // namespace game
