/*
 * Writes the key's text into the sibling text widget on enabling, on a new key and on each
 * language change heard while enabled.
 */
#include "engine/ui/LocalisedText.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine
{

void LocalisedText::OnEnable()
{
    Apply(false);
    Localisation& loc = Instance().Service<Localisation>();
    // The listener holds a handle, so a call after this component is gone finds null.
    Handle<LocalisedText> self(this);
    listener_ = loc.AddLanguageListener(
        [self](const std::string&)
        {
            if (LocalisedText* t = self.Get())
                t->Apply(false);
        });
}

void LocalisedText::OnDisable()
{
    if (listener_ != 0)
        Instance().Service<Localisation>().RemoveLanguageListener(listener_);
    listener_ = 0;
}

void LocalisedText::SetKey(std::string key)
{
    key_ = std::move(key);
    Apply(true);
}

void LocalisedText::Apply(bool force)
{
    Text* text = GetComponent<Text>();
    if (!text || key_.empty())
        return;
    // Before the first write shown_ is empty, so an unforced call fills only an empty widget.
    if (!force && text->text != shown_)
        return;
    shown_ = Instance().Service<Localisation>().Text(key_);
    text->text = shown_;
}

} // namespace engine
