/*
 * Drives a shore creature through walking, fleeing, burning and removal. TimedUpdate sets the
 * velocity from NPCState and then polls for balls and fire, which can change the state for the
 * next tick. Burning, diving and a bird's departure run as routines beside those ticks, so several
 * endings can be under way at once. The dead_ flag lets the first immediate removal win, and
 * birdLeaving_ keeps a bird's departure single.
 */
#include "world/PeopleController.h"

#include "core/SoundPlayerManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/CannonBulletMove.h"
#include "world/ShoreSound.h"
#include "world/SpriteShadow.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float PERIOD = 1.0f;
constexpr float BULLET_CHECK = 1.0f;
constexpr float BALL_SCARE = 12.0f;
constexpr float FIRE_SCARE = 15.0f;
constexpr float FIRE_BURN = 8.0f;
constexpr float STUCK_TURN = 5.0f;
constexpr float CALM_DOWN = 10.0f;
constexpr float FLAMES_OFF_EARLY = 0.5f;
constexpr float BIRD_WAIT = 6.0f;
constexpr float BIRD_FADE = 2.0f;
constexpr float BIRD_GONE = 2.0f;
constexpr float DIVE_GONE = 2.0f;
constexpr float EFFECT_LIFE = 4.0f;
} // namespace

void PeopleController::OnCreate()
{
    animCivilian = GetComponent<engine::Animator>();
    NPCState = State::Walking;
    toNormalTimer = 0.0f;
    seeFire = false;
    engine::Random& random = Instance().GetRandom();
    // With keepDraws set, the two values must be filled in beforehand, since their product is the
    // burning time. The starting angle is still random.
    if (!keepDraws)
    {
        changeRotateTimer = random.Range(0.5f, 2.0f);
        changeDirNbr = random.Range(3, 8);
    }
    GetTransform().SetRotation(GetTransform().Rotation() + random.Range(-180.0f, 180.0f));
    Period = PERIOD;
    Move(walkSpeed);
}

void PeopleController::Move(float speed)
{
    // Velocity follows the local right axis, so a rotation must be changed before this call to
    // affect the heading.
    movement = GetTransform().Right() * speed;
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(movement);
}

void PeopleController::TimedUpdate(float dt)
{
    if (dead_)
        return;
    engine::Animator* animator = animCivilian.Get();
    if (NPCState == State::Walking)
    {
        if (animator)
            animator->SetTrigger("Walk");
        Move(walkSpeed);
    }
    else
    {
        if (animator)
            animator->SetTrigger("Flight");
        Move(runSpeed);
    }
    bulletTimer += dt;
    if (bulletTimer >= BULLET_CHECK)
        CheckBullets();
    stuckTimer += dt;
    if (IsPerson())
    {
        // People also turn on a timer, which frees one whose contact has already begun and so
        // raises no new collision event.
        if (stuckTimer >= STUCK_TURN)
        {
            TurnaroundPattern();
            stuckTimer = 0.0f;
        }
        // Only people calm down here; a frightened animal or bird stays in Fleeing. The timer
        // counts time spent fleeing, and a fresh scare does not restart it.
        if (NPCState == State::Fleeing)
        {
            toNormalTimer += dt;
            if (toNormalTimer >= CALM_DOWN)
            {
                toNormalTimer = 0.0f;
                NPCState = State::Walking;
                // Clearing this lets CheckFire run again just below, so a person still within 15
                // of the flames flees again in the same tick.
                seeFire = false;
            }
        }
    }
    if (!seeFire)
        CheckFire();
}

void PeopleController::CheckBullets()
{
    bulletTimer = 0.0f;
    const engine::Vec2 at = GetTransform().Position();
    // The player's balls within reach, found by the physics broadphase rather than by a walk
    // over every object: the shore takes fright at them, not at the forts' own.
    for (engine::Collider* c : engine::Physics::OverlapCircleAll(
             at, BALL_SCARE, engine::MaskOf(engine::layer::PlayerBullet), engine::QueryTriggers::Collide))
    {
        const auto* ball = c->GetObject().GetComponent<CannonBulletMove>();
        // Balls without a playerControl are not treated as the player's and frighten nobody.
        if (!ball || !ball->playerControl)
            continue;
        bulletDistance = engine::Vec2::Distance(at, ball->GetTransform().Position());
        // The overlap query can match a ball's edge, while this measures to its centre: one
        // centred 12.3 away may be returned but is skipped.
        if (bulletDistance > BALL_SCARE)
            continue;
        // TriggerRun is needed for birds, which must also begin their departure; for a sea animal
        // it only changes the state.
        if (isSeaAnimal || isBird)
            TriggerRun();
        else
            NPCState = State::Fleeing;
    }
}

void PeopleController::TriggerRun()
{
    NPCState = State::Fleeing;
    if (!isBird || birdLeaving_)
        return;
    // One departure per bird, however often it is scared again.
    birdLeaving_ = true;
    // The collider goes off for the whole departure, and SetCulled respects that through
    // birdLeaving_.
    SetCircleCollider(false);
    StartRoutine(BirdDisappear());
}

void PeopleController::CheckFire()
{
    if (!fire)
        fire = GetScene().Find(FIRE_OBJECT);
    if (engine::GameObject* flames = fire.Get())
    {
        fireDistance = engine::Vec2::Distance(GetTransform().Position(), flames->GetTransform().Position());
        // Two rings around the fire: at 6 the creature flees and ignites, at 12 it only flees.
        // Either way seeFire stops further checks until it is cleared.
        if (fireDistance <= FIRE_BURN)
        {
            if (!burning)
            {
                seeFire = true;
                NPCState = State::Fleeing;
                StartRoutine(BurnPattern());
            }
        }
        else if (fireDistance <= FIRE_SCARE)
        {
            seeFire = true;
            NPCState = State::Fleeing;
        }
    }
    // The handle is dropped after each check, so the next one searches by name again.
    fire = {};
}

void PeopleController::TurnaroundPattern()
{
    // Brings the angle into 0 to 360 before adding the turn, because fmod keeps the sign: -30
    // becomes 330.
    float z = std::fmod(GetTransform().Rotation(), 360.0f);
    if (z < 0.0f)
        z += 360.0f;
    GetTransform().SetRotation(z + Instance().GetRandom().Range(80.0f, 210.0f));
    // The body gets the same angle as the transform, and Move comes last so that the velocity uses
    // the new heading.
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetRotation(GetTransform().Rotation());
    Move(walkSpeed);
}

void PeopleController::OnCollisionEnter(const engine::Collision& collision)
{
    if (dead_ || !collision.gameObject)
        return;
    const int layer = collision.gameObject->Layer();
    const bool obstacle = layer == WATER_EDGE_LAYER || layer == OBSTACLE_LAYER;
    if (NPCState == State::Fleeing)
    {
        // Only a fleeing sea animal dives at the water's edge; a walking one turns back as from
        // any obstacle.
        if (isSeaAnimal && layer == WATER_EDGE_LAYER)
        {
            SetCircleCollider(false);
            StartRoutine(PenguinCollider());
        }
        else if (obstacle)
            TurnaroundPattern();
        return;
    }
    if (obstacle)
        TurnaroundPattern();
}

engine::Routine PeopleController::BurnPattern()
{
    co_await engine::NextFrame();
    TriggerRun();
    // Both routines count from this moment using the same product. With 1.5 and 4, the flames stop
    // emitting after 5.5 seconds and death follows at 6.
    StartRoutine(SkeletonParticle());
    if (!burningPeople.empty() && Instance().GetResources().HasTemplate(burningPeople))
        if (engine::GameObject* flames = GetScene().Instantiate(burningPeople, GetTransform().Position(),
                                                                GetTransform().Rotation(), &GetObject()))
            burning = flames->GetComponentInChildren<engine::ParticleSystem>(true);
    co_await engine::WaitSeconds(changeRotateTimer * static_cast<float>(changeDirNbr) - FLAMES_OFF_EARLY);
    if (engine::ParticleSystem* flames = burning.Get())
    {
        // Detached before the body is removed, so particles already in the air can burn out
        // instead of vanishing with their parent. The system then destroys itself.
        flames->GetObject().SetParent(nullptr, true);
        flames->Stop(true, engine::ParticleStop::StopEmitting);
        flames->destroyWhenFinished = true;
    }
}

engine::Routine PeopleController::SkeletonParticle()
{
    co_await engine::WaitSeconds(changeRotateTimer * static_cast<float>(changeDirNbr));
    // A projectile may have killed the creature while it burned; without this test the death
    // effects would play twice.
    if (dead_)
        co_return;
    PlaceEffect(deathSkeleton);
    if (IsPerson())
        PlayOne(heavenBytes);
    PlayDeathSound();
    Remove();
}

void PeopleController::Die()
{
    // Guards against a second hit, or one arriving after the burns have already killed it.
    if (dead_)
        return;
    PlaceEffect(deathObliterate);
    if (IsPerson())
        PlayOne(heavenBytes);
    PlayDeathSound();
    Remove();
}

void PeopleController::PlayDeathSound()
{
    // The draw is 0 or 1, so about half of the people who die add this sound to the heavenBytes
    // clip their callers play.
    if (IsPerson() && Instance().GetRandom().Range(0, 2) == 0)
        PlayOne(heavenSounds);
}

engine::Routine PeopleController::PenguinCollider()
{
    // The dive is put off to the next frame, outside the collision callback that started it.
    co_await engine::NextFrame();
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->color = {1.0f, 1.0f, 1.0f, 0.0f};
    PlaceEffect(penguinDive);
    if (engine::ParticleSystem* flames = burning.Get())
        GetScene().Destroy(flames->GetObject());
    Remove(DIVE_GONE);
}

engine::Routine PeopleController::BirdDisappear()
{
    co_await engine::WaitSeconds(BIRD_WAIT);
    // Its own shadow, by reference: birds of one flock share a name.
    auto* caster = GetComponent<SpriteShadow>();
    engine::SpriteRenderer* shadow = caster ? caster->ShadowRenderer() : nullptr;
    // Held as a handle because the fade spans many frames, and the shadow's renderer may be
    // destroyed between them.
    engine::Handle<engine::SpriteRenderer> shade = shadow;
    float t = 0.0f;
    while (t < BIRD_FADE)
    {
        // The sprite fades from 1 and its shadow from 0.6, both reaching zero together: at t = 1,
        // b is 0.5, giving 0.5 and 0.3.
        const float b = std::clamp(t / BIRD_FADE, 0.0f, 1.0f);
        if (engine::SpriteRenderer* s = shade.Get())
            s->color = {1.0f, 1.0f, 1.0f, 0.6f - 0.6f * b};
        if (auto* sprite = GetComponent<engine::SpriteRenderer>())
            sprite->color = {1.0f, 1.0f, 1.0f, 1.0f - b};
        co_await engine::NextFrame();
        t += GetTime().deltaTime;
    }
    co_await engine::WaitSeconds(BIRD_GONE);
    Remove();
}

void PeopleController::SetCulled(bool culled)
{
    culled_ = culled;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->SetEnabled(!culled);
    // A departing bird's collider is left alone, or coming back into view would make it solid
    // again.
    if (auto* collider = GetComponent<engine::Collider>(); collider && !birdLeaving_)
        collider->SetEnabled(!culled);
    if (auto* shadow = GetComponent<SpriteShadow>())
        shadow->ShadowState(!culled);
}

void PeopleController::PlayOne(const std::vector<engine::AudioClipPtr>& clips)
{
    ShoreSound::PlayRandomHit(clips, GetObject());
}

void PeopleController::PlaceEffect(const std::string& effectTemplate)
{
    // An empty or unknown template name means no effect, so these names are optional for each
    // creature.
    if (effectTemplate.empty() || !Instance().GetResources().HasTemplate(effectTemplate))
        return;
    // No parent is passed, so the effect outlives the creature that is removed right after it.
    if (engine::GameObject* effect =
            GetScene().Instantiate(effectTemplate, GetTransform().Position(), GetTransform().Rotation()))
        GetScene().Destroy(*effect, EFFECT_LIFE);
}

void PeopleController::Remove(float delay)
{
    // Set at once for an immediate removal, so Die, SkeletonParticle and TimedUpdate do nothing
    // more if they still run.
    if (delay <= 0.0f)
        dead_ = true;
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity({0.0f, 0.0f});
    GetScene().Destroy(GetObject(), delay);
}

void PeopleController::SetCircleCollider(bool on)
{
    if (auto* circle = GetComponent<engine::CircleCollider2D>())
        circle->SetEnabled(on);
}

} // namespace game
