// The match HUD's score boards: sixteen rows on the single board, eight a side on the team board,
// filled from the scoring's ranking. A player beyond the rows is simply not listed.
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineUIController.h"

#include <string>
#include <tuple>

namespace game
{

namespace
{
constexpr const char* TAG = "OnlineUIController";
// The boards follow the scoring's broadcast, which comes every 31 frames.
constexpr int REFRESH_FRAMES = 30;

std::string FreeRowName(int index)
{
    return "ScoreRow_" + std::to_string(index + 1);
}

// An unused place: no size, and out of the layout and the drawing (texts keep their font size
// whatever the scale).
void Hide(engine::GameObject& row)
{
    row.GetTransform().SetLocalScale({0.0f, 0.0f});
    row.SetActive(false);
}

std::vector<engine::GameObject*> LiveChildren(engine::GameObject* parent)
{
    std::vector<engine::GameObject*> rows;
    if (parent)
        for (engine::GameObject* child : parent->Children())
            if (!child->IsDestroyed())
                rows.push_back(child);
    return rows;
}

} // namespace

std::vector<engine::GameObject*> OnlineUIController::ScoreRows() const
{
    return LiveChildren(GetObject().FindChild(online_hud::SCORE_GRID));
}

std::vector<engine::GameObject*> OnlineUIController::TeamRows(int team) const
{
    return LiveChildren(GetObject().FindChild(team == 1 ? online_hud::TEAM_ONE_GRID : online_hud::TEAM_TWO_GRID));
}

void OnlineUIController::MakeScoreRows(const std::string& rowTemplate, const std::string& teamRowTemplate)
{
    if (!rowTemplate.empty())
        rowTemplate_ = rowTemplate;
    if (!teamRowTemplate.empty())
        teamRowTemplate_ = teamRowTemplate;
    const std::tuple<const char*, const std::string*, int> places[] = {
        {online_hud::SCORE_GRID, &rowTemplate_, SCORE_ROWS},
        {online_hud::TEAM_ONE_GRID, &teamRowTemplate_, TEAM_ROWS},
        {online_hud::TEAM_TWO_GRID, &teamRowTemplate_, TEAM_ROWS}};
    for (auto [path, templ, count] : places)
    {
        engine::GameObject* grid = GetObject().FindChild(path);
        if (!grid || templ->empty())
            continue;
        // A row the scoring removed with its leaver is made again, so the board keeps its places.
        for (int n = static_cast<int>(LiveChildren(grid).size()); n < count; ++n)
            if (engine::GameObject* row = GetScene().Instantiate(*templ, {}, 0.0f, grid))
            {
                row->SetName(FreeRowName(n));
                Hide(*row);
            }
    }
}

void OnlineUIController::FillBoard(const std::vector<engine::GameObject*>& rows,
                                   const std::vector<const ScoreLine*>& lines, bool bankGold)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        engine::GameObject& row = *rows[i];
        if (i >= lines.size())
        {
            Hide(row);
            row.SetName(FreeRowName(static_cast<int>(i)));
            continue;
        }
        const ScoreLine& line = *lines[i];
        row.GetTransform().SetLocalScale({1.0f, 1.0f});
        row.SetActive(true);
        // Named by the player, as the scoring's broadcast finds its row by id.
        row.SetName(line.playerId);
        if (bankGold)
            engine::Log::Info(TAG, "NickName" + line.nickName + "GoldInBank" + std::to_string(line.goldInBank));
        if (fillScoreRow)
            fillScoreRow(row, line, bankGold ? line.goldInBank : line.gold);
    }
}

void OnlineUIController::DisplayAndUpdateUniqueScoreList()
{
    Show(scorePanel, true);
    const std::vector<ScoreLine> lines = scoreLines ? scoreLines() : std::vector<ScoreLine>{};
    std::vector<const ScoreLine*> order;
    for (const ScoreLine& line : lines)
        order.push_back(&line);
    const bool bank = GameSettings::Of(Instance()).OnlineMode == OnlineMode::GoldenRun;
    FillBoard(ScoreRows(), order, bank);
}

void OnlineUIController::DisplayAndUpdateTeamsScoreList()
{
    Show(teamScoreboardPanel, true);
    const std::vector<ScoreLine> lines = scoreLines ? scoreLines() : std::vector<ScoreLine>{};
    std::vector<const ScoreLine*> teamOne;
    std::vector<const ScoreLine*> teamTwo;
    for (const ScoreLine& line : lines)
        (line.team == 1 ? teamOne : teamTwo).push_back(&line);
    FillBoard(TeamRows(1), teamOne, false);
    FillBoard(TeamRows(2), teamTwo, false);
}

void OnlineUIController::RefreshBoards()
{
    if (++scoreRefresh_ < REFRESH_FRAMES)
        return;
    scoreRefresh_ = 0;
    MakeScoreRows({}, {});
    // The rows keep up with the ranking whether a board is open or not; the panels stay as they are.
    if (GameSettings::Of(Instance()).OnlineMode == OnlineMode::TDM)
    {
        const bool shown = Shown(teamScoreboardPanel);
        DisplayAndUpdateTeamsScoreList();
        Show(teamScoreboardPanel, shown);
        return;
    }
    const bool shown = Shown(scorePanel);
    DisplayAndUpdateUniqueScoreList();
    Show(scorePanel, shown);
}

} // namespace game
