#pragma once
// The match chat on "ChatManager": the local player types (the ship takes no input meanwhile) and
// sends with Enter; every client shows the last three lines in the bubble and the chat line,
// which fades after a while.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class GameObject;
class Image;
class InputField;
class Text;
} // namespace engine

namespace game
{

class ChatManager final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "ChatManager";
    static constexpr int32_t VIEW_ID = 3;
    static constexpr std::size_t MAX_MESSAGE = 120; // characters of a typed line

    void OnCreate() override;
    void OnUpdate(float dt) override;

    // Closes the field and clears the bubble; called when the local ship spawns.
    void EnableChat();
    // Opens the field for typing (the Talk action).
    void OpenChatInput();
    // Sends the field's text when it holds two characters or more.
    void Send();
    // The text as it may be shown: no line breaks or control characters, no markup, at most
    // MAX_MESSAGE characters.
    static std::string Clean(const std::string& text);

    engine::Handle<engine::GameObject> bubbleSpeech;
    engine::Handle<engine::Text> ChatText;
    engine::Handle<engine::InputField> ChatInput;
    engine::Handle<engine::Image> chatBackground;

private:
    void OnSendMsg(const std::string& userId, const std::string& msg, bool own);
    void CloseField();
    void SetLocalShipInputs(bool disabled);
    bool wasTyping_ = false;
};

} // namespace game
