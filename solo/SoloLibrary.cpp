// The solo run's components live in this library; the game and its tests link it.
namespace game
{
} // namespace game
