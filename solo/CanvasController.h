#pragma once
// The solo HUD's controller on the object tagged "Canvas": the pause, minimap and end-of-run
// states the ship and the world read, and the screens they open. The HUD screens themselves
// (pause menu, options, leaderboard) come later; this holds what the ship needs now.
#include "engine/Component.h"

namespace game
{

class CanvasController final : public engine::Component
{
public:
    // The end-of-run screen. Runs once; later calls are counted and do nothing else.
    void GameOver();
    // Opens or closes the minimap view.
    void DisplayMinimapCamera();
    // Opens or closes the item stack panel.
    void DisplayStack();
    // Stops the game's time and shows the "MainPausePanel" under the canvas; ReturnToGame undoes both.
    void GoToPause();
    void ReturnToGame();
    // mode 0 sets the maximum orthographic size of the camera rig, 1 the minimum.
    void ChangeCameraZoom(int mode, float size);

    bool isGamePaused = false;
    bool isMapDislayed = false;
    bool isStackDisplayed = false;
    bool isGameOver = false;
    int gameOverCalls = 0; // how often the end screen was asked for; only the first one acts

private:
    void ShowPausePanel(bool shown);
};

} // namespace game
