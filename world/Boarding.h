#pragma once
// One of a merchant's two boarding points ("LeftBoardingPoint", "RightBoardingPoint"): the player
// ship coming within 2 units of it boards the merchant there. The pillage itself runs on the
// merchant, so it outlives the points, which go as the boarding starts and ends. Gold run only.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class Button;
class GameObject;
class ShapeRenderer;
} // namespace engine

namespace game
{
class MerchantController;
class PlayerController;
class SoundManager;

class Boarding final : public engine::Component
{
public:
    static constexpr float BOARDING_DISTANCE = 2.0f;

    void OnStart() override;
    void OnUpdate(float dt) override;

    // The boarding's start on this side: markers, clip and effect; the merchant locks the ship.
    void BoardingBegin();
    // Cuts a boarding short; the merchant releases the player.
    void EndPillage();

    engine::Handle<engine::GameObject> leftPoint;
    engine::Handle<engine::GameObject> rightPoint;
    float leftDistance = 0.0f;
    float rightDistance = 0.0f;
    bool beginPillage = false;
    bool shipPillaged = false;
    int boardingTimer = 5; // seconds
    engine::Handle<engine::ShapeRenderer> boardL;
    engine::Handle<engine::ShapeRenderer> boardR;
    engine::Handle<engine::ShapeRenderer> arrowL;
    engine::Handle<engine::ShapeRenderer> arrowR;
    std::string boardingParticle;
    engine::AudioClipPtr boardingClip;
    engine::Handle<engine::Button> leftFireBtn;
    engine::Handle<engine::Button> rightFireBtn;
    engine::Handle<engine::Button> repairBtn;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<MerchantController> merchantControl;
    engine::Handle<SoundManager> soundMana;
};

} // namespace game
