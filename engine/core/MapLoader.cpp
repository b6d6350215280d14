/*
 * Loads a map in two stages. The JSON text is first read into a MapSpec while problems are
 * collected, and only if there were none are the placements instantiated, coasts first, then
 * rocks, then objects. Placing can still fail on a template or its parameters, and then what was
 * already placed is destroyed again, so the caller gets a whole map or nothing. Check and
 * CheckText run the first stage alone and need no scene. The reading helpers share one error list
 * and mostly carry on after a mistake, so one run can show several.
 */
#include "engine/core/MapLoader.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateParams.h"
#include "engine/services/Resources.h"

#include <cmath>
#include <set>

namespace engine
{
namespace
{
constexpr const char* TAG = "map";
// Upper limit on the corners a blob may ask for; it also keeps the count within int for the cast
// in BlobOutline.
constexpr int MAX_BLOB_POINTS = 1024;

// One thing to place, read and checked before anything is built.
struct Placement
{
    std::string templatePath;
    std::string name; // empty: the template's own name
    Vec2 at;
    float rotation = 0.0f;
    // Starts as an empty object because Reader adds "outline" or "radius" even when the file gives
    // no "params".
    Json params = Json::Object();
};

// A map as read from the text, with no scene objects in it yet. Its content counts only if reading
// gave no errors.
struct MapSpec
{
    std::string name;
    std::map<std::string, Vec2, std::less<>> points;
    std::vector<Placement> placements;
};

// Goes once through a document. Bad items are reported and then skipped or left partly filled, so
// the caller must look at errors before using the result. It holds a reference to the resources
// and must not outlive them.
class Reader
{
public:
    Reader(const Resources& resources, std::string file) : resources_(resources), file_(std::move(file)) {}

    std::vector<std::string> errors;

    MapSpec Read(const Json& doc)
    {
        MapSpec map;
        if (!doc.IsObject())
        {
            Error(doc, "a map file holds an object");
            return map;
        }
        // "comment" is accepted here and in coasts, rocks and objects but not read, so a file can
        // carry notes.
        Keys(doc, {"name", "coastTemplate", "rockTemplate", "points", "coasts", "rocks", "objects", "comment"},
             "a map");
        map.name = OptString(doc.Get("name"));
        // The path chosen here serves all coasts of the map, and the next one all rocks; only
        // entries under "objects" name their own template.
        const std::string coastTemplate = doc.Has("coastTemplate") ? OptString(doc.Get("coastTemplate")) : COAST;
        const std::string rockTemplate = doc.Has("rockTemplate") ? OptString(doc.Get("rockTemplate")) : ROCK;

        const Json points = doc.Get("points");
        if (!points.IsNull() && !points.IsObject())
            Error(points, "expected an object of named points");
        for (auto& [key, value] : points.Members())
            if (auto p = JsonFields::Point(value))
                map.points[key] = *p;
            else
                Error(value, "expected a point [x, y]");

        for (const Json& coast : List(doc.Get("coasts")))
        {
            if (!Keys(coast, {"name", "at", "rotation", "outline", "blob", "params", "comment"}, "a coast"))
                continue;
            Placement p = Common(coast, coastTemplate);
            const bool hasOutline = coast.Has("outline");
            const bool hasBlob = coast.Has("blob");
            // The two flags are equal when both keys are given or neither is, and both cases are
            // errors.
            if (hasOutline == hasBlob)
                Error(coast, "a coast has exactly one of \"outline\" and \"blob\"");
            else if (hasOutline)
                Outline(p, coast.Get("outline"));
            else
                BlobOutline(p, coast.Get("blob"));
            // Added even if its outline was refused: the recorded error already discards the map,
            // and the name still takes part in the duplicate check below.
            map.placements.push_back(std::move(p));
        }
        for (const Json& rock : List(doc.Get("rocks")))
        {
            if (!Keys(rock, {"name", "at", "radius", "params", "comment"}, "a rock"))
                continue;
            Placement p = Common(rock, rockTemplate);
            const Json radius = rock.Get("radius");
            // Zero and negative radii fail along with values that are not numbers. The radius
            // becomes an ordinary template parameter, as outlines do for coasts.
            if (auto r = radius.Number(); r && *r > 0.0)
                p.params.Set("radius", Json(*r));
            else
                Error(radius, radius.IsNull() ? "missing \"radius\"" : "expected a positive number");
            map.placements.push_back(std::move(p));
        }
        for (const Json& object : List(doc.Get("objects")))
        {
            if (!Keys(object, {"template", "name", "at", "rotation", "params", "comment"}, "an object"))
                continue;
            const Json t = object.Get("template");
            // Common needs a path to look up, so an object without one is dropped and its
            // remaining fields go unchecked in this run.
            if (!t.IsString() || t.String()->empty())
            {
                Error(t, t.IsNull() ? "missing \"template\"" : "expected a template path");
                continue;
            }
            map.placements.push_back(Common(object, *t.String()));
        }

        // Covers coasts, rocks and objects together, so a rock and an object cannot share a name.
        // Unnamed things are passed over, since they take their template's name and may repeat it.
        // insert(...).second is false for a repeat, so three things with one name give two errors.
        std::set<std::string> names;
        for (std::size_t i = 0; i < map.placements.size(); ++i)
            if (!map.placements[i].name.empty() && !names.insert(map.placements[i].name).second)
                errors.push_back(file_ + ": two things are named \"" + map.placements[i].name +
                                 "\"; names given in a map are unique");
        return map;
    }

private:
    static constexpr const char* COAST = MapLoader::COAST_TEMPLATE;
    static constexpr const char* ROCK = MapLoader::ROCK_TEMPLATE;

    // Puts the file and the value's JSON path before the message; an empty path is the document
    // root and is shown as "/".
    void Error(const Json& at, const std::string& message)
    {
        errors.push_back(file_ + ": " + (at.Path().empty() ? "/" : at.Path()) + ": " + message);
    }

    // Null gives an empty string without an error, while another type is reported and also gives
    // an empty string, so the caller can go on.
    std::string OptString(const Json& v)
    {
        if (v.IsNull())
            return {};
        if (auto s = v.String())
            return *s;
        Error(v, "expected a string");
        return {};
    }

    // Null counts as an empty list, which makes the section optional. A value that is not an array
    // is reported and then treated as empty.
    std::vector<Json> List(const Json& v)
    {
        if (v.IsNull())
            return {};
        if (!v.IsArray())
        {
            Error(v, "expected an array");
            return {};
        }
        return v.Elements();
    }

    // Returns false only when v is not an object. An unknown key is reported but still gives true,
    // so the caller goes on to check the known fields of the same item.
    bool Keys(const Json& v, std::initializer_list<const char*> allowed, const char* what)
    {
        if (!v.IsObject())
        {
            Error(v, std::string("expected ") + what + " as an object");
            return false;
        }
        for (const std::string& key : v.Keys())
        {
            bool known = false;
            for (const char* a : allowed)
                known = known || key == a;
            if (!known)
                Error(v.Get(key), "unknown key \"" + key + "\" for " + what);
        }
        return true;
    }

    // Reads the fields that coasts, rocks and objects have in common. A wrong field is reported
    // and keeps its default; "at" must be present, the others may be left out.
    Placement Common(const Json& v, const std::string& templatePath)
    {
        Placement p;
        p.templatePath = templatePath;
        // An object's error points at its "template" value. A coast or rock gets its path from the
        // top of the map, so there the error points at the item itself.
        if (!resources_.HasTemplate(templatePath))
            Error(v.Has("template") ? v.Get("template") : v, "no template registered at \"" + templatePath + "\"");
        p.name = OptString(v.Get("name"));
        const Json at = v.Get("at");
        if (auto point = JsonFields::Point(at))
            p.at = *point;
        else
            Error(at, at.IsNull() ? "missing \"at\"" : "expected a point [x, y]");
        const Json rotation = v.Get("rotation");
        if (auto r = rotation.Number())
            p.rotation = static_cast<float>(*r);
        else if (!rotation.IsNull())
            Error(rotation, "expected degrees as a number");
        const Json params = v.Get("params");
        if (params.IsObject())
            p.params = params;
        else if (!params.IsNull())
            Error(params, "expected an object of named parameters");
        return p;
    }

    void Outline(Placement& p, const Json& outline)
    {
        auto points = JsonFields::Points(outline);
        if (!points || points->size() < 3)
        {
            Error(outline, "expected at least three points [[x, y], ...]");
            return;
        }
        // The points were parsed only to check them; the JSON itself is passed on. BlobOutline
        // stores the same [[x, y], ...] form under the same key, so a builder reads both kinds of
        // coast alike.
        p.params.Set("outline", outline);
    }

    // Computes the corners from a few numbers and stores them as an "outline" parameter. Wobble
    // and phase may be left out and then count as 0, which gives a plain ellipse.
    void BlobOutline(Placement& p, const Json& blob)
    {
        if (!Keys(blob, {"radii", "points", "wobble", "phase"}, "a blob"))
            return;
        auto radii = JsonFields::Point(blob.Get("radii"));
        if (!radii || radii->x <= 0.0f || radii->y <= 0.0f)
            Error(blob.Get("radii"), "expected two positive radii [x, y]");
        auto count = blob.Get("points").Int();
        if (!count || *count < 3 || *count > MAX_BLOB_POINTS)
            Error(blob.Get("points"),
                  "expected a whole number of corners from 3 to " + std::to_string(MAX_BLOB_POINTS));
        const Json wobble = blob.Get("wobble");
        const Json phase = blob.Get("phase");
        if (!wobble.IsNull() && !wobble.IsNumber())
            Error(wobble, "expected a number");
        if (!phase.IsNull() && !phase.IsNumber())
            Error(phase, "expected a number");
        // The checks above only report, so the count is tested again here before it is cast and
        // used as a loop limit.
        if (!radii || !count || *count < 3 || *count > MAX_BLOB_POINTS)
            return;
        Json outline = Json::Array();
        for (Vec2 q : MapLoader::Blob(*radii, static_cast<int>(*count), static_cast<float>(wobble.NumberOr(0.0)),
                                      static_cast<float>(phase.NumberOr(0.0))))
        {
            Json point = Json::Array();
            point.Push(Json(static_cast<double>(q.x)));
            point.Push(Json(static_cast<double>(q.y)));
            outline.Push(point);
        }
        p.params.Set("outline", outline);
    }

    const Resources& resources_;
    std::string file_;
};

// Parses and checks the text. A syntax error ends the work with one message, since there is no
// document to look through.
std::optional<MapSpec> ReadMap(GameInstance& instance, const std::string& file, std::string_view text,
                               std::vector<std::string>& errors)
{
    std::string parseError;
    std::optional<Json> doc = Json::Parse(text, &parseError);
    if (!doc)
    {
        errors.push_back(file + ": " + parseError);
        return std::nullopt;
    }
    Reader reader(instance.GetResources(), file);
    MapSpec spec = reader.Read(*doc);
    errors.insert(errors.end(), reader.errors.begin(), reader.errors.end());
    // Tests the whole list, not just the reader's part, so callers must pass in an empty one, as
    // Load and CheckText do.
    if (!errors.empty())
        return std::nullopt;
    return spec;
}

} // namespace

Vec2 MapInfo::Point(std::string_view name, Vec2 fallback) const
{
    // The map's std::less<> comparator lets find take a string_view without building a
    // std::string.
    auto it = points.find(name);
    return it == points.end() ? fallback : it->second;
}

MapLoader::MapLoader(GameInstance& instance) : instance_(instance) {}

// Walks counter-clockwise from angle 0 and scales each corner of an ellipse by k. With radii (10,
// 5), 4 points and no wobble the corners are about (10, 0), (0, 5), (-10, 0), (0, -5). The first
// corner is not repeated at the end, and a count of zero or less gives an empty list.
std::vector<Vec2> MapLoader::Blob(Vec2 radii, int points, float wobble, float phase)
{
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i)
    {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(points);
        // The weights 0.55, 0.3 and 0.15 add up to 1, so k stays within 1 - |wobble| and 1 +
        // |wobble|; a wobble of 0.2 keeps it from 0.8 to 1.2. The whole-number multiples of a make
        // the wave meet itself after a full turn.
        const float k = 1.0f + wobble * (0.55f * std::sin(3.0f * a + phase) + 0.3f * std::sin(7.0f * a + 2.0f * phase) +
                                         0.15f * std::sin(13.0f * a + phase));
        out.push_back({std::cos(a) * radii.x * k, std::sin(a) * radii.y * k});
    }
    return out;
}

std::optional<MapInfo> MapLoader::Load(Scene& scene, std::string_view path, std::string* error)
{
    const std::string file(path);
    std::vector<std::string> errors;
    std::optional<MapSpec> spec;
    if (auto text = instance_.GetResources().TryReadText(path))
        spec = ReadMap(instance_, file, *text, errors);
    else
        errors.push_back(file + ": no such file");

    MapInfo info;
    if (spec)
    {
        info.name = spec->name;
        info.points = spec->points;
        // Must be paired with EndBatch, which is why a failed placement below uses continue and
        // not an early return.
        scene.BeginBatch();
        for (std::size_t i = 0; i < spec->placements.size(); ++i)
        {
            const Placement& p = spec->placements[i];
            GameObject* o = scene.Instantiate(p.templatePath, p.at, p.rotation, nullptr, p.params, file);
            if (!o)
            {
                errors.push_back(file + ": \"" + p.templatePath + "\" could not be placed");
                continue;
            }
            o->SetName(p.name.empty() ? instance_.GetResources().TemplateName(p.templatePath) : p.name);
            info.placed.push_back(o);
            // Parameter mistakes show only once the template has been built, so Load can report
            // errors that Check does not find.
            if (auto* params = o->GetComponent<TemplateParams>())
            {
                errors.insert(errors.end(), params->Errors().begin(), params->Errors().end());
                for (const std::string& unread : params->Unread())
                    errors.push_back(file + ": " + p.params.Get(unread).Path() + ": \"" + p.templatePath +
                                     "\" takes no parameter \"" + unread + "\"");
            }
        }
        scene.EndBatch();
    }
    // Covers errors from both stages. If reading failed, info.placed is empty and there is nothing
    // to undo.
    if (errors.empty())
        return info;
    // Nothing of a bad map stays in the scene.
    for (GameObject* o : info.placed)
    {
        o->SetActive(false);
        scene.Destroy(*o);
    }
    for (const std::string& e : errors)
        Log::Error(TAG, e);
    // front() is valid because this point is reached only with at least one error in the list.
    if (error)
        *error = errors.front();
    return std::nullopt;
}

std::vector<std::string> MapLoader::Check(std::string_view path)
{
    auto text = instance_.GetResources().TryReadText(path);
    if (!text)
        return {std::string(path) + ": no such file"};
    return CheckText(path, *text);
}

// An empty result means that reading found no errors. The spec is dropped, since only the messages
// are wanted.
std::vector<std::string> MapLoader::CheckText(std::string_view path, std::string_view text)
{
    std::vector<std::string> errors;
    ReadMap(instance_, std::string(path), text, errors);
    return errors;
}

} // namespace engine
