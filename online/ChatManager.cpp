/*
 * Carries chat lines from the input field to the players in the match and shows the last few. A
 * submit runs Send, which calls SendMsg on all clients, the sender included; the handler there
 * checks the sender, cleans the text and hands it to OnSendMsg, which adds it to the bubble.
 * OnUpdate watches the field's focus and holds the local ship's controls while it lasts. The
 * bubble's own text is the only history: OnSendMsg splits it to find the earlier lines, so a
 * single message must not contain a line break.
 */
#include "online/ChatManager.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online/OnlineText.h"
#include "online_ship/OnlineShip.h"

namespace game
{
namespace
{

constexpr engine::Color TYPING{1.0f, 1.0f, 1.0f, 0.5f};
constexpr engine::Color CLOSED{0.0f, 0.0f, 0.0f, 0.0f};
// The SendMsg handler skips this by a fixed three characters, so its length and that number go
// together.
constexpr const char* SEPARATOR = " : ";

engine::Text* BubbleText(const engine::Handle<engine::GameObject>& bubble)
{
    engine::GameObject* b = bubble.Get();
    return b ? b->GetComponentInChildren<engine::Text>(true) : nullptr;
}

} // namespace

std::string ChatManager::Clean(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        // The unsigned cast matters: where char is signed, UTF-8 bytes from 0x80 up would be
        // negative, fall below 0x20 and be dropped.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '<' || c == '>')
            continue; // one line of plain text: no breaks, no markup
        out.push_back(c);
    }
    // Cut at a character boundary.
    std::size_t cut = out.size();
    std::size_t count = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so the letter é counts
    // once for its two bytes. The count stands at 120 when the 121st character starts, and the cut
    // falls on that character's first byte.
    for (std::size_t i = 0; i < out.size(); ++i)
        if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80 && count++ == MAX_MESSAGE)
        {
            cut = i;
            break;
        }
    out.resize(cut);
    return out;
}

void ChatManager::OnCreate()
{
    if (engine::InputField* field = ChatInput.Get())
    {
        engine::Handle<ChatManager> self(this);
        field->onSubmit.AddListener(
            [self](const std::string&)
            {
                if (ChatManager* c = self.Get())
                    c->Send();
            });
    }
    auto* view = GetComponent<net::NetworkView>();
    if (!view)
        return;
    view->On<std::string, std::string>(
        "SendMsg",
        [this](const net::RpcInfo& info, std::string userId, std::string msg)
        {
            // A line is shown under its sender's own name, whatever name the line claims.
            if (userId != info.sender.userId)
                return;
            // Only the first separator splits: in "Ann : hi : you" it is found at 3, so the text
            // starts at 6 and is "hi : you". Without a separator the whole message is the text.
            const auto at = msg.find(SEPARATOR);
            const std::string text = Clean(at == std::string::npos ? msg : msg.substr(at + 3));
            OnSendMsg(userId, Clean(info.sender.nickName) + SEPARATOR + text, info.sender.isLocal);
        },
        this);
}

void ChatManager::EnableChat()
{
    // Clearing the bubble also empties the history that OnSendMsg builds on.
    if (engine::Text* t = BubbleText(bubbleSpeech))
        t->text.clear();
    CloseField();
}

void ChatManager::CloseField()
{
    if (engine::Image* bg = chatBackground.Get())
        bg->color = CLOSED;
    if (engine::InputField* field = ChatInput.Get())
    {
        field->DeactivateInputField();
        field->SetEnabled(false);
        field->GetObject().SetActive(false);
    }
}

void ChatManager::OpenChatInput()
{
    engine::InputField* field = ChatInput.Get();
    if (!field)
        return;
    // Undoes the steps of CloseField in reverse order.
    field->GetObject().SetActive(true);
    field->SetEnabled(true);
    field->ActivateInputField();
    GameGenericMethods::SelectGameObject(&field->GetObject());
}

void ChatManager::SetLocalShipInputs(bool disabled)
{
    const net::Client* client = net::Client::Of(Instance());
    const std::string id = client ? client->LocalPlayer().userId : std::string();
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
        if (auto* ship = o->GetComponent<OnlineShip>(); ship && ship->NetWorkId() == id)
        {
            // A ship banking its gold stays still until the banking ends.
            if (!disabled && ship->startTimeGoldBank != 0.0f)
                return;
            ship->DisableInputs = disabled;
        }
}

void ChatManager::OnUpdate(float)
{
    engine::InputField* field = ChatInput.Get();
    if (!field)
        return;
    const bool typing = field->IsFocused();
    if (typing)
    {
        if (engine::Image* bg = chatBackground.Get())
            bg->color = TYPING;
        SetLocalShipInputs(true);
    }
    else if (wasTyping_)
    {
        // Runs once, on the first update after focus is lost; wasTyping_ keeps later ones from
        // writing DisableInputs again. A draft of two characters or more is left in the field.
        if (field->CodePointCount() <= 1)
            field->SetTextWithoutNotify("");
        CloseField();
        SetLocalShipInputs(false);
    }
    wasTyping_ = typing;
}

void ChatManager::Send()
{
    engine::InputField* field = ChatInput.Get();
    net::Client* client = net::Client::Of(Instance());
    auto* view = GetComponent<net::NetworkView>();
    if (!field || !client || !view)
        return;
    // Cleaned before it is measured: "<a>" shrinks to one byte and is not sent.
    const std::string text = Clean(field->GetText());
    if (text.size() < 2)
        return;
    const net::Player me = client->LocalPlayer();
    view->Rpc("SendMsg", net::Target::All, me.userId, me.nickName + SEPARATOR + text);
    // Target::All runs the handler on this client inside Rpc, and OnSendMsg drops an own line when
    // the field holds fewer than two characters. Emptying the field before the call would hide the
    // sender's line from the sender.
    field->SetTextWithoutNotify("");
}

void ChatManager::OnSendMsg(const std::string& userId, const std::string& msg, bool own)
{
    (void)userId;
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (engine::Text* t = ChatText.Get())
        StartRoutine(config.PanelTextsDisappear(engine::Handle<engine::Text>(t), 1.0f, 0.0f));
    engine::InputField* field = ChatInput.Get();
    if (own && field && field->CodePointCount() < 2)
    {
        field->SetTextWithoutNotify("");
        CloseField();
        return;
    }
    engine::Text* bubble = BubbleText(bubbleSpeech);
    const std::string current = bubble ? bubble->text : std::string();
    // Keeps three lines at most: with "a", "b" and "c" in the bubble, a new "d" leaves "b", "c"
    // and "d". With more than three found, the new line starts afresh.
    const std::vector<std::string> lines = online_text::Split(current, '\n');
    std::string next;
    if (lines.size() == 1)
        next = lines[0] + "\n" + msg;
    else if (lines.size() == 2)
        next = lines[0] + "\n" + lines[1] + "\n" + msg;
    else if (lines.size() == 3)
        next = lines[1] + "\n" + lines[2] + "\n" + msg;
    else
        next = msg;
    if (bubble)
        bubble->text = next;
    if (engine::Text* t = ChatText.Get())
    {
        t->text = next;
        StartRoutine(
            config.PanelTextsDisappear(engine::Handle<engine::Text>(t), 0.0f, config.MaxTimeForDisappearingTexts));
    }
    CloseField();
}

} // namespace game
