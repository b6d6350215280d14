/*
 * Answers requests for definition tables and version names out of the context's tables. Register
 * fills the action table with handlers keyed by script and action, as in
 * "VarnholtDefinition?DisplayShipDefinition"; the four table actions share TableRows and differ
 * only in the kind they ask for.
 */
#include "backend/DefinitionActions.h"

namespace backend
{

namespace
{
constexpr const char* SCRIPT = "VarnholtDefinition";

Answer TableRows(BackendContext& context, const std::string& kind)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : context.Tables().Rows(kind))
        rows.push_back({line}); // stored rows already carry their "|" separators
    return Answer::Rows(std::move(rows));
}

// A request without ApplicationMode gets the Release versions. A mode with no versions is refused;
// several come back as one string, such as "a|b".
Answer Versions(BackendContext& context, const ActionRequest& request)
{
    const std::string mode(request.Field("ApplicationMode").value_or("Release"));
    const auto versions = context.Tables().Versions(mode);
    if (versions.empty())
        return Answer::Failure(keys::PARAMETER_MISSING);
    std::string joined;
    for (std::size_t i = 0; i < versions.size(); ++i)
        joined += (i ? "|" : "") + versions[i];
    return Answer::Success().WithString(joined);
}
} // namespace

void DefinitionActions::Register(BackendContext& context, ActionTable& table)
{
    const std::string prefix = std::string(SCRIPT) + "?";
    table[prefix + "GameSettingApplicationDefinition"] = [&context](const ActionRequest& r)
    { return Versions(context, r); };
    const std::pair<const char*, const char*> tables[] = {{"GameSettingExperienceDefinition", "experience"},
                                                          {"GameSettingPhysicsGameplayDefinition", "physics"},
                                                          {"DisplayShipDefinition", "ships"},
                                                          {"DisplayItemDefinition", "items"}};
    // Each handler owns its kind but only refers to the context, which must outlive the table.
    for (const auto& [action, kind] : tables)
        table[prefix + action] = [&context, kind = std::string(kind)](const ActionRequest&)
        { return TableRows(context, kind); };
}

} // namespace backend
