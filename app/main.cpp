#include "engine/GameInstance.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"

int main()
{
    engine::GameInstance game;
    engine::HeadlessRunner runner(game);
    runner.Step(1);
    engine::Log::Info("app", "ok");
    return 0;
}
