#pragma once
// A scene that shows the UI widgets working together: a menu column of buttons, a volume
// slider, a rumble toggle, a name field and a scrolling list, with a status line that reports
// what was used. Pad and keyboard move the focus between them.
namespace engine
{
class Scene;
}

void BuildUiDemoScene(engine::Scene& scene);
