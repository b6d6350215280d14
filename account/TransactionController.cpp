#include "account/TransactionController.h"

#include "account/TopMenuController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuNames.h"
#include "menu/UiKit.h"

#include <cmath>

namespace game
{
namespace
{
using Handle = engine::Handle<engine::GameObject>;

void Select(engine::GameInstance& instance, engine::GameObject* object)
{
    if (engine::EventSystem* events = engine::EventSystem::Current(instance))
        events->SetSelectedGameObject(object);
}

void SetActive(const Handle& object, bool active)
{
    if (engine::GameObject* o = object.Get())
        o->SetActive(active);
}

template <class T> T* Child(const Handle& root, const char* path)
{
    engine::GameObject* o = root.Get() ? root.Get()->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

int Number(const engine::Handle<engine::Text>& text)
{
    const engine::Text* t = text.Get();
    return t ? DataBaseHttpCallController::ParseWholeNumber(t->text).value_or(0) : 0;
}
} // namespace

void TransactionController::OnCreate()
{
    engine::GameObject& self = GetObject();
    categories = Handle(self.FindChild("Categories"));
    GoldTransactionPanel = Handle(self.FindChild("GoldCategory"));
    ConfirmTransactionPanel = Handle(self.FindChild("ConfirmTransactionPanel"));
    IngotTransactionPanel = Handle(self.FindChild("IngotCategory"));
    ConfirmIngotBuyPanel = Handle(self.FindChild("ConfirmBuyPanel"));
    goldInfo =
        engine::Handle<engine::Text>(Child<engine::Text>(GoldTransactionPanel, "Transfer/PersonalGold/GoldAmount"));
    convertSlider =
        engine::Handle<engine::Slider>(Child<engine::Slider>(GoldTransactionPanel, "Transfer/ConvertSlider"));
    ingotText = engine::Handle<engine::Text>(Child<engine::Text>(GoldTransactionPanel, "Transfer/Numbers/Ingots/Text"));
    goldText = engine::Handle<engine::Text>(Child<engine::Text>(GoldTransactionPanel, "Transfer/Numbers/Gold/Text"));
    ingotsInfo =
        engine::Handle<engine::Text>(Child<engine::Text>(IngotTransactionPanel, "PremiumGold/PremiumGoldAmount"));
}

void TransactionController::OnStart()
{
    GameSettings::Of(Instance()).GameMode = GameMode::NONE;
    engine::Handle<TransactionController> self(this);
    if (TopMenuController* hub = TopMenu())
        hub->onTransactionAnswer = [self](bool)
        {
            // The converter starts again from nothing; the new amounts come with the profile download.
            if (TransactionController* panel = self.Get())
            {
                SetActive(panel->ConfirmTransactionPanel, false);
                if (engine::Slider* slider = panel->convertSlider.Get())
                    slider->SetValueWithoutNotify(0.0f);
                panel->ShowChosen(0);
                panel->ShowHeld();
            }
        };
}

TopMenuController* TransactionController::TopMenu() const
{
    engine::GameObject* canvas = GetScene().Find(TopMenuController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<TopMenuController>() : nullptr;
}

void TransactionController::HidePanels()
{
    SetActive(IngotTransactionPanel, false);
    SetActive(ConfirmTransactionPanel, false);
    SetActive(GoldTransactionPanel, false);
    SetActive(ConfirmIngotBuyPanel, false);
}

void TransactionController::OpenMainPanel()
{
    GetObject().SetActive(true);
    openedFromPlayerPanel = true;
    SwitchTransactionCategory(1);
}

void TransactionController::CloseMainPanel()
{
    HidePanels();
    GetObject().SetActive(false);
    TopMenuController* hub = TopMenu();
    if (!hub)
        return;
    if (openedFromPlayerPanel)
        hub->OpenPlayerPanel();
    else
        hub->ShowMainPanels();
    openedFromPlayerPanel = false;
}

void TransactionController::SwitchTransactionCategory(int number)
{
    CurrentTransactionPageIndex = number;
    auto tab = [&](const char* name, bool on)
    {
        if (auto* image = Child<engine::Image>(categories, name))
            image->color = on ? ui::theme::FRAME_FOCUS : ui::theme::BUTTON;
    };
    if (number == 1)
        OpenGoldTransactionPanel();
    else if (number == 2)
        OpenIngotTransactionPanel();
    else
        return;
    tab("Convert", number == 1);
    tab("Buy", number == 2);
}

void TransactionController::SwitchToNextPage()
{
    SwitchTransactionCategory(
        CurrentTransactionPageIndex >= CurrentTransactionPageMaxIndex ? 1 : CurrentTransactionPageIndex + 1);
}

void TransactionController::SwitchToPreviousPage()
{
    SwitchTransactionCategory(CurrentTransactionPageIndex <= 1 ? CurrentTransactionPageMaxIndex
                                                               : CurrentTransactionPageIndex - 1);
}

void TransactionController::ShowHeld()
{
    const SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    if (engine::Text* t = goldInfo.Get())
        t->text = std::to_string(record.data_GoldInLair);
    if (engine::Text* t = ingotsInfo.Get())
        t->text = std::to_string(record.data_GoldBarInLair);
}

void TransactionController::ShowChosen(int ingots)
{
    if (engine::Text* t = ingotText.Get())
        t->text = std::to_string(ingots);
    if (engine::Text* t = goldText.Get())
        t->text = std::to_string(GetIngotToGoldValue(ingots));
}

void TransactionController::OpenGoldTransactionPanel()
{
    HidePanels();
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(GoldTransactionPanel.Get());
    else
        SetActive(GoldTransactionPanel, true);
    const SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    if (engine::Slider* slider = convertSlider.Get())
    {
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(static_cast<float>(record.data_GoldBarInLair > 0 ? record.data_GoldBarInLair : 0));
        slider->SetValueWithoutNotify(0.0f);
        Select(Instance(), &slider->GetObject());
    }
    ShowChosen(0);
    ShowHeld();
}

void TransactionController::ChangeIngots()
{
    if (const engine::Slider* slider = convertSlider.Get())
        ShowChosen(static_cast<int>(std::floor(slider->Value())));
}

void TransactionController::AddIngots()
{
    if (engine::Slider* slider = convertSlider.Get())
        slider->SetValueWithoutNotify(std::min(slider->Value() + 1.0f, slider->MaxValue()));
    ChangeIngots();
}

void TransactionController::RemoveIngots()
{
    if (engine::Slider* slider = convertSlider.Get())
        slider->SetValueWithoutNotify(std::max(slider->Value() - 1.0f, 0.0f));
    ChangeIngots();
}

void TransactionController::Convert()
{
    const engine::Slider* slider = convertSlider.Get();
    const int ingots = Number(ingotText);
    if (!slider || slider->Value() <= 0.0f || ingots <= 0)
        return;
    SetActive(ConfirmTransactionPanel, true);
    if (auto* t = Child<engine::Text>(ConfirmTransactionPanel, "Background/IngotText"))
        t->text = std::to_string(ingots);
    if (auto* t = Child<engine::Text>(ConfirmTransactionPanel, "Background/GoldText"))
        t->text = std::to_string(Number(goldText));
    if (engine::GameObject* panel = ConfirmTransactionPanel.Get())
        Select(Instance(), panel->FindChild("Background/Buy"));
}

void TransactionController::ConfirmConvert()
{
    if (TopMenuController* hub = TopMenu())
        hub->TryConvertOnDatabase(Number(ingotText), Number(goldText));
    SetActive(ConfirmTransactionPanel, false);
    OpenGoldTransactionPanel();
}

void TransactionController::CancelConvert()
{
    SetActive(ConfirmTransactionPanel, false);
    OpenGoldTransactionPanel();
}

void TransactionController::OpenIngotTransactionPanel()
{
    HidePanels();
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(IngotTransactionPanel.Get());
    else
        SetActive(IngotTransactionPanel, true);
    if (auto* t = Child<engine::Text>(IngotTransactionPanel, "Premium/Text"))
        t->text = "Money spent: " + SaveDataManager::Of(Instance()).LoadDatas().data_MoneySpent.value_or("0") + "$";
    Select(Instance(), IngotTransactionPanel.Get());
    ShowHeld();
}

void TransactionController::BuyIngot(int EntityID)
{
    currentIngotEntitytID = EntityID;
    SetActive(ConfirmIngotBuyPanel, true);
    if (engine::GameObject* panel = ConfirmIngotBuyPanel.Get())
        Select(Instance(), panel->FindChild("Background/Buy"));
}

void TransactionController::ConfirmBuyIngot()
{
    SetActive(ConfirmIngotBuyPanel, false);
    if (TopMenuController* hub = TopMenu())
        hub->TryBuyPremiumGoldOnDatabase(currentIngotEntitytID);
    OpenIngotTransactionPanel();
}

void TransactionController::CancelBuyIngot()
{
    SetActive(ConfirmIngotBuyPanel, false);
    OpenIngotTransactionPanel();
}

} // namespace game
