/*
 * Prepares a solo scene for weapon tests. BuildWeapons builds the scene, registers a small
 * template for each weapon, points the ship's cannons at those templates and adds the sound hub
 * and item stack. The other helpers then add targets, tap the fire keys, wait out the cooldown,
 * and count sounds and live clones. BuildWeapons has to run first, and it ends by clearing the
 * audio log, so counts start from zero.
 */
#include "tests/solo/WeaponsFixture.h"

#include "core/PlayerCannonsManager.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "solo/BallisticBulletMove.h"
#include "solo/BulletCollider.h"
#include "solo/CannonBulletMove.h"
#include "solo/PointerController.h"
#include "solo/StaticBulletMove.h"

namespace solo_testing
{
namespace
{

using engine::GameObject;

// Each clip is the same short tone. Only the name differs, and that name is what SoundCount
// compares.
engine::AudioClipPtr Clip(const char* name)
{
    return engine::AudioClip::Tone(name, 440.0f, 0.1f);
}

// A ball: a dynamic body (so its trigger meets static shores), a small trigger, a wake.
void BallTemplate(GameObject& root)
{
    root.SetLayer(engine::layer::PlayerBullet);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    // Bullet mode makes the physics sweep the body's path, so a fast ball does not jump over a
    // thin collider between two steps.
    body.SetBullet(true);
    root.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
    auto& surface = root.AddComponent<game::BulletCollider>();
    // The three misses have clips of their own, so a test can tell from the sound which surface
    // was hit.
    surface.missWaterClip = Clip(MISS_WATER_CLIP);
    surface.missLandClip = Clip(MISS_LAND_CLIP);
    surface.missCityHit = Clip(MISS_CITY_CLIP);
    // Seen in pictures of the sea.
    auto& look = root.AddComponent<engine::ShapeRenderer>();
    look.kind = engine::ShapeKind::Circle;
    look.radius = 0.3f;
    look.color = BALL_COLOR;
    auto& move = root.AddComponent<game::CannonBulletMove>();
    // The wake is a child of the ball, so it travels with it, and the move script gets a pointer
    // to its particles.
    GameObject& wake = root.GetScene().CreateObject("Trail", &root);
    move.trail = &wake.AddComponent<engine::ParticleSystem>();
}

} // namespace

void WeaponsFixture::BuildWeapons(SoloSceneDef def)
{
    // Comes first, because the ship and canvas used further down exist only once the scene is
    // built.
    Build(def);
    engine::Resources& resources = Game().GetResources();
    // The five kinds of ball share one builder and differ only in path. Differences in how they
    // behave must therefore come from the code that fires them, and Count tells them apart by
    // name.
    for (const char* ball : {BALL_TEMPLATE, LONG_BALL_TEMPLATE, CHAINED_TEMPLATE, DRAGON_TEMPLATE, FIREBRAND_TEMPLATE})
        resources.RegisterTemplate(ball, BallTemplate);
    resources.RegisterTemplate(SHELL_TEMPLATE,
                               [](GameObject& root)
                               {
                                   // Kinematic, so forces and gravity leave the shell alone and
                                   // its script decides where it goes.
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   auto& shell = root.AddComponent<game::BallisticBulletMove>();
                                   shell.bulletRange = SHELL_RANGE;
                                   shell.grosseBerthaExplosion = Clip(SHELL_BLAST_CLIP);
                               });
    resources.RegisterTemplate(MINE_TEMPLATE,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   auto& mine = root.AddComponent<game::StaticBulletMove>();
                                   // The collider is handed to the script, which can then reach it
                                   // without a search. Unlike the ball's, it is not made a trigger
                                   // here.
                                   mine.minesCollider = &root.AddComponent<engine::CircleCollider2D>(0.5f);
                                   mine.minesExplode = Clip(MINE_BLAST_CLIP);
                               });
    resources.RegisterTemplate(OIL_TEMPLATE,
                               [](GameObject& root)
                               {
                                   // The slick gets neither body nor collider, so its burns cannot
                                   // come from physics contacts.
                                   root.AddComponent<engine::ParticleSystem>();
                                   auto& slick = root.AddComponent<game::StaticBulletMove>();
                                   slick.oilFire = Clip(OIL_FIRE_CLIP);
                                   // Tests find this child by its name and count its children to
                                   // see when the flames have been let go.
                                   GameObject& fires = root.GetScene().CreateObject("Fires", &root);
                                   GameObject& flame = root.GetScene().CreateObject("Flame", &fires);
                                   // Flame and smoke stay still until something starts them;
                                   // otherwise a fresh slick would look alight.
                                   flame.AddComponent<engine::ParticleSystem>().playOnAwake = false;
                                   // The smoke hangs under the flame, so it goes along when the
                                   // flame is detached, and Fires has one direct child, not two.
                                   GameObject& smoke = root.GetScene().CreateObject("Smoke", &flame);
                                   smoke.AddComponent<engine::ParticleSystem>().playOnAwake = false;
                               });
    resources.RegisterTemplate(POINTER_TEMPLATE,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   root.AddComponent<engine::SpriteRenderer>();
                                   auto& pointer = root.AddComponent<game::PointerController>();
                                   pointer.berthaCursor = "berthaCursor";
                                   pointer.destinationPointer = MARKER_TEMPLATE;
                               });
    // An empty object is enough: the ship needs a path it can instantiate, not a picture.
    resources.RegisterTemplate(RANGE_TEMPLATE, [](GameObject&) {});

    game::PlayerCannonsManager& cannons = *ShipObject().GetComponent<game::PlayerCannonsManager>();
    // These fields take template paths, not objects, so each must match a name registered above.
    cannons.BulletePrefab = BALL_TEMPLATE;
    cannons.BulleteLongShotPrefab = LONG_BALL_TEMPLATE;
    cannons.chainedBulletsPrefab = CHAINED_TEMPLATE;
    cannons.dragonShotPrefab = DRAGON_TEMPLATE;
    cannons.firebrandPrefab = FIREBRAND_TEMPLATE;
    cannons.GrosseBerthaPrefab = SHELL_TEMPLATE;
    cannons.MinesPrefab = MINE_TEMPLATE;
    cannons.OilPrefab = OIL_TEMPLATE;
    Ship().grosseBethaPointer = POINTER_TEMPLATE;
    Ship().grosseBethaCanvas = RANGE_TEMPLATE;

    GameObject& hub = GetScene().CreateObject(game::SoundPlayerManager::OBJECT_NAME);
    auto& sounds = hub.AddComponent<game::SoundPlayerManager>();
    // With a single clip in each list, whichever entry is picked, the sound is known in advance.
    sounds.hitBoatList = {Clip(BOAT_HIT_CLIP)};
    // Rock, land and building share one clip, so a sound count cannot tell these three apart.
    sounds.hitRockList = {Clip(ROCK_HIT_CLIP)};
    sounds.hitLandList = {Clip(ROCK_HIT_CLIP)};
    sounds.hitBuildingList = {Clip(ROCK_HIT_CLIP)};
    stack_ = &Canvas().GetObject().AddComponent<game::BonusAndStackController>();
    // One step lets the hub and the stack start. The two settings below come after it, because the
    // hub's start would overwrite them.
    Step();
    // The sound hub reloads the settings of the save record when it starts; the sea stays as built.
    Config().screenOrient = 3;
    Config().SFXVolumeSetting = 1.0f;
    // Drops the sounds made while the scene was starting, so that tests count only their own.
    Audio().ClearCalls();
}

// Current and maximum values are set alike, so a hulk begins undamaged. The whole scene moves on
// one step per hulk, so shots and mines already out advance too; add hulks before anything whose
// timing matters. The scene owns the hulk, and the reference is good only while it exists.
game::HealthController& WeaponsFixture::AddHulk(const HulkDef& def)
{
    GameObject& hulk = GetScene().CreateObject("Hulk");
    hulk.SetLayer(def.layer);
    if (!def.tag.empty())
        hulk.SetTag(def.tag);
    hulk.GetTransform().SetPosition(def.at);
    hulk.AddComponent<engine::BoxCollider2D>(def.size);
    auto& health = hulk.AddComponent<game::HealthController>();
    health.Health = health.MaxHealth = def.health;
    health.Armor = health.MaxArmor = def.armor;
    Step(); // its start step draws its id
    return health;
}

engine::GameObject& WeaponsFixture::AddBlock(engine::Vec2 centre, engine::Vec2 size, const std::string& tag)
{
    GameObject& block = GetScene().CreateObject(tag + "Block");
    block.SetTag(tag);
    block.GetTransform().SetPosition(centre);
    // With no rigid body the block is static and stays where it is put. No step is run here,
    // unlike in AddHulk.
    block.AddComponent<engine::BoxCollider2D>(size);
    return block;
}

// Q fires to the left and E to the right. Press and release fall in separate steps, so the game
// sees a held key in between, and a tap costs two steps.
void WeaponsFixture::TapFireKey(bool left)
{
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    const engine::Key key = left ? engine::Key::Q : engine::Key::E;
    devices.InjectKeyDown(key);
    Step();
    devices.InjectKeyUp(key);
    Step();
}

void WeaponsFixture::Reload()
{
    // The extra tenth of a second keeps frame rounding from leaving the cannons just short of
    // ready.
    StepSeconds(game::PlayerCannonsManager::GenericCoolDownForShoooting() + 0.1f);
}

int WeaponsFixture::SoundCount(const std::string& clip)
{
    int n = 0;
    // Counts each logged call for the clip since the log was last cleared, except stops, so a
    // looping sound counts once when it starts.
    for (const engine::AudioCall& call : Audio().Calls())
        if (call.clip == clip && call.kind != engine::AudioCallKind::Stop)
            ++n;
    return n;
}

int WeaponsFixture::Count(const char* templatePath)
{
    // Instantiated objects carry the template's name with "(Clone)" added, so this counts the
    // copies still in the scene, and one that has been destroyed drops out.
    const std::string name = Game().GetResources().TemplateName(templatePath) + "(Clone)";
    return static_cast<int>(GetScene().FindAllNamed(name).size());
}

} // namespace solo_testing
