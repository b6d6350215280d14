#include "solo/CanvasController.h"

#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/VirtualCamera.h"

namespace game
{
namespace
{
constexpr const char* TAG = "solo";
constexpr const char* CAMERA_RIG_PATH = "Main Camera/CM vcam1";
constexpr const char* MAIN_PAUSE_PANEL = "MainPausePanel";
} // namespace

void CanvasController::GameOver()
{
    ++gameOverCalls;
    if (isGameOver)
        return;
    isGameOver = true;
    engine::Log::Info(TAG, "GameOver");
}

void CanvasController::DisplayMinimapCamera()
{
    isMapDislayed = !isMapDislayed;
}

void CanvasController::DisplayStack()
{
    isStackDisplayed = !isStackDisplayed;
    if (engine::GameObject* panel = GetScene().Find("StackPanel"))
        panel->SetActive(isStackDisplayed);
}

void CanvasController::GoToPause()
{
    isGamePaused = true;
    Instance().GetTime().SetTimeScale(0.0f);
    ShowPausePanel(true);
}

void CanvasController::ReturnToGame()
{
    isGamePaused = false;
    Instance().GetTime().SetTimeScale(1.0f);
    ShowPausePanel(false);
}

void CanvasController::ShowPausePanel(bool shown)
{
    for (engine::GameObject* panel : GetScene().FindAllNamed(MAIN_PAUSE_PANEL, true))
        if (panel->IsChildOf(GetObject()))
            panel->SetActive(shown);
}

void CanvasController::ChangeCameraZoom(int mode, float size)
{
    engine::GameObject* rig = GetScene().Find(CAMERA_RIG_PATH);
    engine::VirtualCamera* vcam = rig ? rig->GetComponent<engine::VirtualCamera>() : nullptr;
    if (!vcam)
        return;
    if (mode == 0)
        vcam->maximumOrthoSize = size;
    else if (mode == 1)
        vcam->minimumOrthoSize = size;
}

} // namespace game
