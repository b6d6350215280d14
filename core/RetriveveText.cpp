/*
 * Fills a text component from a key and refills it when the language changes. The component
 * listens only between OnEnable and OnDisable, and each path ends in Refresh.
 */
#include "core/RetriveveText.h"

#include "core/StringExtensions.h"
#include "engine/core/GameInstance.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"

namespace game
{

void RetriveveText::OnStart()
{
    textToTranslate = GetComponent<engine::Text>();
    Refresh();
}

void RetriveveText::OnEnable()
{
    engine::Handle<RetriveveText> self(this);
    listener_ = Instance().Service<engine::Localisation>().AddLanguageListener(
        [self](const std::string&)
        {
            if (RetriveveText* label = self.Get())
                label->Refresh();
        });
    // A label shown again after a language change while it was hidden catches up.
    Refresh();
}

void RetriveveText::OnDisable()
{
    // Zero stands for no listener, so a second call removes nothing.
    if (listener_ != 0)
        Instance().Service<engine::Localisation>().RemoveLanguageListener(listener_);
    listener_ = 0;
}

void RetriveveText::Refresh()
{
    // OnEnable may call this before OnStart has taken the text, so it is looked up here when still
    // unset.
    if (!textToTranslate)
        textToTranslate = GetComponent<engine::Text>();
    if (engine::Text* text = textToTranslate.Get())
        text->text = StringExtensions::Localize(key);
}

} // namespace game
