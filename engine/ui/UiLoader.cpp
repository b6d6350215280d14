/*
 * Turns a JSON description of widgets into game objects with UI components, in two passes. Reader
 * first turns the document and its theme into a tree of WidgetSpec values and collects the
 * mistakes it meets, each with its place; Builder then creates the objects from that tree. Load
 * starts the second pass only if the first found no errors, so a faulty file creates nothing,
 * while the check functions stop after the first pass. Kinds decides which keys a widget type
 * accepts, so a new type or key needs an entry there as well as a branch in both Widget methods.
 */
#include "engine/ui/UiLoader.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LocalisedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <array>
#include <map>
#include <set>

namespace engine
{
namespace
{
constexpr const char* TAG = "ui";

// ---------------------------------------------------------------- what a file may say

const std::vector<std::string> BOX = {"type",      "name",        "active",       "tag",    "anchor",  "anchorMin",
                                      "anchorMax", "pivot",       "position",     "size",   "stretch", "style",
                                      "children",  "canvasGroup", "clipChildren", "comment"};
// "color" here is the background of the widget. That is why CAPTION below calls its own colour
// "textColor": a button accepts both groups and needs the two kept apart.
const std::vector<std::string> GRAPHIC = {"color", "raycastTarget", "sprite", "preserveAspect"};
const std::vector<std::string> TEXT = {"text",    "literal",      "fontSize", "alignment",    "richText",
                                       "outline", "outlineColor", "color",    "raycastTarget"};
const std::vector<std::string> CAPTION = {"text", "literal", "fontSize", "alignment", "textColor", "captionStyle"};
const std::vector<std::string> SELECTABLE = {"interactable"};
const std::vector<std::string> LAYOUT = {"padding",
                                         "spacing",
                                         "childAlignment",
                                         "childControlWidth",
                                         "childControlHeight",
                                         "childForceExpandWidth",
                                         "childForceExpandHeight"};

// The keys one widget type accepts: groups shared with other types, held as pointers to the lists
// above, and the keys of this type alone.
struct WidgetKind
{
    std::vector<const std::vector<std::string>*> groups;
    std::vector<std::string> own;
};

// The table is built on the first call and then shared. Being a std::map it is sorted by name,
// which also sets the order of the types in error messages and in WidgetTypes.
const std::map<std::string, WidgetKind>& Kinds()
{
    static const std::map<std::string, WidgetKind> kinds = {
        {"rect", {{&BOX}, {}}},
        {"panel", {{&BOX, &GRAPHIC}, {}}},
        {"image", {{&BOX, &GRAPHIC}, {}}},
        {"text", {{&BOX, &TEXT}, {}}},
        {"button", {{&BOX, &GRAPHIC, &CAPTION, &SELECTABLE}, {}}},
        {"toggle", {{&BOX, &GRAPHIC, &SELECTABLE}, {"isOn", "graphic", "group"}}},
        {"slider",
         {{&BOX, &GRAPHIC, &SELECTABLE}, {"min", "max", "value", "wholeNumbers", "direction", "fillColor", "handle"}}},
        {"scrollbar", {{&BOX, &GRAPHIC, &SELECTABLE}, {"handle", "direction", "steps", "barSize", "value"}}},
        {"scrollview", {{&BOX, &GRAPHIC}, {"content", "horizontal", "vertical", "movement", "sensitivity"}}},
        {"inputfield",
         {{&BOX, &GRAPHIC, &SELECTABLE},
          {"fontSize", "textColor", "captionStyle", "placeholder", "placeholderColor", "contentType", "characterLimit",
           "readOnly", "alignment"}}},
        {"horizontal", {{&BOX, &LAYOUT}, {}}},
        {"vertical", {{&BOX, &LAYOUT}, {}}},
        {"grid",
         {{&BOX},
          {"padding", "cellSize", "spacing", "startCorner", "startAxis", "constraint", "constraintCount",
           "childAlignment"}}},
        {"canvasgroup", {{&BOX}, {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}}},
        {"togglegroup", {{&BOX}, {"allowSwitchOff"}}},
        {"canvas", {{&BOX}, {"scaleMode", "referenceResolution", "match", "scaleFactor", "sortingOrder"}}},
    };
    return kinds;
}

// Looks through the shared groups, then the type's own keys. For example "spacing" is found for
// "vertical" through LAYOUT and for "grid" among its own keys, but not for "text", where
// Reader::Widget reports it.
bool Allowed(const WidgetKind& kind, const std::string& key)
{
    for (const auto* group : kind.groups)
        for (const std::string& k : *group)
            if (k == key)
                return true;
    for (const std::string& k : kind.own)
        if (k == key)
            return true;
    return false;
}

// These tables are searched by Reader::Enum for an exact, case-sensitive name. Their order is the
// order in which an error message lists the accepted names.
const std::vector<std::pair<std::string, TextAnchor>> ALIGNMENTS = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
const std::vector<std::pair<std::string, SliderDirection>> SLIDER_DIRECTIONS = {
    {"LeftToRight", SliderDirection::LeftToRight},
    {"RightToLeft", SliderDirection::RightToLeft},
    {"BottomToTop", SliderDirection::BottomToTop},
    {"TopToBottom", SliderDirection::TopToBottom}};
// The same names as for a slider, but a table of its own, since Enum returns the enum type that
// the table holds.
const std::vector<std::pair<std::string, ScrollbarDirection>> SCROLLBAR_DIRECTIONS = {
    {"LeftToRight", ScrollbarDirection::LeftToRight},
    {"RightToLeft", ScrollbarDirection::RightToLeft},
    {"BottomToTop", ScrollbarDirection::BottomToTop},
    {"TopToBottom", ScrollbarDirection::TopToBottom}};
const std::vector<std::pair<std::string, ScrollMovementType>> MOVEMENTS = {
    {"Unrestricted", ScrollMovementType::Unrestricted}, {"Clamped", ScrollMovementType::Clamped}};
const std::vector<std::pair<std::string, InputContentType>> CONTENT_TYPES = {
    {"Standard", InputContentType::Standard},
    {"Autocorrected", InputContentType::Autocorrected},
    {"IntegerNumber", InputContentType::IntegerNumber},
    {"DecimalNumber", InputContentType::DecimalNumber},
    {"Alphanumeric", InputContentType::Alphanumeric},
    {"Name", InputContentType::Name},
    {"EmailAddress", InputContentType::EmailAddress},
    {"Password", InputContentType::Password},
    {"Pin", InputContentType::Pin}};
const std::vector<std::pair<std::string, GridCorner>> CORNERS = {{"UpperLeft", GridCorner::UpperLeft},
                                                                 {"UpperRight", GridCorner::UpperRight},
                                                                 {"LowerLeft", GridCorner::LowerLeft},
                                                                 {"LowerRight", GridCorner::LowerRight}};
const std::vector<std::pair<std::string, GridAxis>> AXES = {{"Horizontal", GridAxis::Horizontal},
                                                            {"Vertical", GridAxis::Vertical}};
const std::vector<std::pair<std::string, GridConstraint>> CONSTRAINTS = {
    {"Flexible", GridConstraint::Flexible},
    {"FixedColumnCount", GridConstraint::FixedColumnCount},
    {"FixedRowCount", GridConstraint::FixedRowCount}};
const std::vector<std::pair<std::string, CanvasScaleMode>> SCALE_MODES = {
    {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};

// ---------------------------------------------------------------- what a file means

struct TextSpec
{
    std::string key;
    std::string literal;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool outline = false;
    Color outlineColor = Color::Black();
    Color color = Color::White();
    bool raycastTarget = true;
};

// All that a file can say about one widget, in one flat struct for all types: Reader fills the
// fields its type reads, the rest keep their defaults and Builder leaves them alone. It holds no
// pointers to game objects, so a tree of specs can be read and checked without a scene.
struct WidgetSpec
{
    std::string type;
    std::string name;
    std::string tag;
    bool active = true;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
    // The four numbers for RectTransform::Stretch, in the order of the file. When set, Builder
    // uses them in place of the anchors, pivot, position and size above.
    std::optional<std::array<float, 4>> stretch;
    bool clipChildren = false;

    // Unset is different from white: a toggle or scroll view with neither colour nor sprite gets
    // no Image at all, and other images keep the component's own default colour.
    std::optional<Color> color; // image-like widgets: the background
    bool raycastTarget = true;
    std::string sprite;
    bool preserveAspect = false;

    TextSpec text; // a text widget, a button's caption, an input field's text
    // True when a button has a "text" or "literal" key; Builder then adds a child named "Text" for
    // it.
    bool hasCaption = false;
    TextSpec placeholder;
    bool interactable = true;

    // The default value of 1 is replaced while reading: a slider falls back to its max, a
    // scrollbar to 0.
    float min = 0.0f, max = 1.0f, value = 1.0f;
    bool wholeNumbers = false;
    SliderDirection sliderDirection = SliderDirection::LeftToRight;
    std::optional<Color> fillColor;
    std::string handle;

    bool isOn = false;
    // A path to a descendant, as are handle above and content below. The group on the next line
    // goes the other way and names an ancestor.
    std::string graphic;
    std::string group;

    ScrollbarDirection scrollbarDirection = ScrollbarDirection::BottomToTop;
    int steps = 0;
    float barSize = 0.2f;

    std::string content;
    bool horizontal = true, vertical = true;
    ScrollMovementType movement = ScrollMovementType::Clamped;
    float sensitivity = 20.0f;

    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0;
    bool readOnly = false;

    RectOffset padding;
    // The file key "spacing" fills this field with one number for a row or column, and gridSpacing
    // with a pair for a grid.
    float spacing = 0.0f;
    Vec2 gridSpacing;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlWidth = false, controlHeight = false, expandWidth = false, expandHeight = false;
    Vec2 cellSize{100.0f, 100.0f};
    GridCorner corner = GridCorner::UpperLeft;
    GridAxis axis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Set by a "canvasGroup" object on a widget of any type, or by the type "canvasgroup" itself.
    // The group has its own interactable flag, apart from the one of a button or slider.
    bool hasCanvasGroup = false;
    float alpha = 1.0f;
    bool groupInteractable = true, blocksRaycasts = true, ignoreParentGroups = false;

    bool allowSwitchOff = false;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float match = 0.5f;
    float scaleFactor = 1.0f;
    int sortingOrder = 0;

    std::vector<WidgetSpec> children;
};

// ---------------------------------------------------------------- reading

class Reader
{
public:
    Reader(std::string file, std::optional<Json> theme, std::string themeFile)
        : file_(std::move(file)), themeFile_(std::move(themeFile))
    {
        if (theme)
            theme_ = *theme;
    }

    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> keys; // key, where it is used

    // Returns one spec for "root" or one per element for "widgets". On a wrong top-level shape it
    // returns an empty list, with the reason in errors.
    std::vector<WidgetSpec> ReadFile(const Json& doc)
    {
        std::vector<WidgetSpec> out;
        if (!doc.IsObject())
        {
            Error(file_, doc, "a UI file holds an object with \"root\" or \"widgets\"");
            return out;
        }
        // Unknown keys are reported but do not stop the reading, so the widgets below are still
        // checked.
        for (const std::string& key : doc.Keys())
            if (key != "root" && key != "widgets" && key != "theme" && key != "comment")
                Error(file_, doc.Get(key), "unknown key \"" + key + "\"");
        const bool hasRoot = doc.Has("root");
        const bool hasWidgets = doc.Has("widgets");
        // Equal flags mean that both keys are there or neither is, and both cases are wrong.
        if (hasRoot == hasWidgets)
        {
            Error(file_, doc, "a UI file holds exactly one of \"root\" and \"widgets\"");
            return out;
        }
        if (hasRoot)
        {
            out.push_back(Widget(doc.Get("root")));
            return out;
        }
        const Json list = doc.Get("widgets");
        if (!list.IsArray())
        {
            Error(file_, list, "expected an array of widgets");
            return out;
        }
        // Top-level widgets are siblings, so their names must differ, as Widget demands for
        // children. An empty name is left out here because Widget has already reported it.
        std::set<std::string> names;
        for (const Json& item : list.Elements())
        {
            out.push_back(Widget(item));
            if (!out.back().name.empty() && !names.insert(out.back().name).second)
                Error(file_, item.Get("name"), "another widget here is already named \"" + out.back().name + "\"");
        }
        return out;
    }

private:
    // A property with the file it comes from (the widget's file or the theme).
    struct Prop
    {
        Json value;
        const std::string* file;
    };
    using Props = std::map<std::string, Prop>;

    // Builds "file: path: message", with "/" as the path when the value is the document's root.
    void Error(const std::string& file, const Json& at, const std::string& message)
    {
        errors.push_back(file + ": " + (at.Path().empty() ? "/" : at.Path()) + ": " + message);
    }
    void Error(const Prop& p, const std::string& message) { Error(*p.file, p.value, message); }

    // Gives nothing both for a missing style and for one that is not an object. It reports no
    // error itself, because only the caller knows whether the style was asked for by name or is
    // just a default.
    std::optional<Json> Style(const std::string& name) const
    {
        const Json styles = theme_.Get("styles");
        if (!styles.Has(name) || !styles.Get(name).IsObject())
            return std::nullopt;
        return styles.Get(name);
    }

    // Later merges win, key by key. Values are replaced whole: a widget's "canvasGroup" object
    // takes the place of the style's one, and their fields are not mixed.
    void Merge(Props& props, const Json& object, const std::string* file)
    {
        for (auto& [key, value] : object.Members())
            props[key] = Prop{value, file};
    }

    // The pattern of the readers below: a missing key gives the fallback silently, and a value of
    // the wrong type gives the fallback plus an error at its place.
    float Float(const Props& p, const char* key, float fallback)
    {
        auto it = p.find(key);
        if (it == p.end())
            return fallback;
        if (auto n = it->second.value.Number())
            return static_cast<float>(*n);
        Error(it->second, "expected a number");
        return fallback;
    }

    int Int(const Props& p, const char* key, int fallback)
    {
        auto it = p.find(key);
        if (it == p.end())
            return fallback;
        if (auto n = it->second.value.Int())
            return static_cast<int>(*n);
        Error(it->second, "expected a whole number");
        return fallback;
    }

    bool Bool(const Props& p, const char* key, bool fallback)
    {
        auto it = p.find(key);
        if (it == p.end())
            return fallback;
        if (auto b = it->second.value.Bool())
            return *b;
        Error(it->second, "expected true or false");
        return fallback;
    }

    // A missing key and a value of the wrong type both give an empty string, so callers test for
    // empty and need no second error for the wrong type.
    std::string String(const Props& p, const char* key)
    {
        auto it = p.find(key);
        if (it == p.end())
            return {};
        if (auto s = it->second.value.String())
            return *s;
        Error(it->second, "expected a string");
        return {};
    }

    // All or nothing: the array must have exactly count elements, each a number. A wrong element
    // is reported at its own place, not at the array's, and the partial list is dropped.
    std::optional<std::vector<float>> Numbers(const Prop& prop, std::size_t count)
    {
        const Json& v = prop.value;
        if (!v.IsArray() || v.Size() != count)
        {
            Error(prop, "expected an array of " + std::to_string(count) + " numbers");
            return std::nullopt;
        }
        std::vector<float> out;
        for (const Json& e : v.Elements())
        {
            auto n = e.Number();
            if (!n)
            {
                Error(*prop.file, e, "expected a number");
                return std::nullopt;
            }
            out.push_back(static_cast<float>(*n));
        }
        return out;
    }

    // Unlike Vec, this tells the caller whether a pair was given, which Box needs for "anchor".
    std::optional<Vec2> OptVec2(const Props& p, const char* key)
    {
        auto it = p.find(key);
        if (it == p.end())
            return std::nullopt;
        if (auto n = Numbers(it->second, 2))
            return Vec2{(*n)[0], (*n)[1]};
        return std::nullopt;
    }

    Vec2 Vec(const Props& p, const char* key, Vec2 fallback) { return OptVec2(p, key).value_or(fallback); }

    // Accepts three forms. A string that starts with '#' is a hex colour, another string is looked
    // up among the theme's "colors", and the rest is tried as an array of components.
    std::optional<Color> ColorValue(const Prop& prop)
    {
        const Json& v = prop.value;
        if (auto name = v.String())
        {
            if (!name->empty() && (*name)[0] == '#')
            {
                if (auto c = JsonFields::HexColor(*name))
                    return c;
                Error(prop, "expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
                return std::nullopt;
            }
            // The theme's value is read by the same rules as a widget's, so it may be hex or an
            // array. The new Prop carries the theme file, so that a bad entry is reported there
            // and not at the widget that uses it.
            const Json named = theme_.Get("colors").Get(*name);
            if (named.IsNull())
            {
                Error(prop, "no colour named \"" + *name + "\" in " + themeFile_);
                return std::nullopt;
            }
            return ColorValue(Prop{named, &themeFile_});
        }
        if (auto c = JsonFields::ColorFromArray(v))
            return c;
        Error(prop, "expected a colour: [r, g, b] or [r, g, b, a] from 0 to 255, \"#rrggbb\" or a theme colour name");
        return std::nullopt;
    }

    std::optional<Color> OptColor(const Props& p, const char* key)
    {
        auto it = p.find(key);
        if (it == p.end())
            return std::nullopt;
        return ColorValue(it->second);
    }

    // Finds the value by exact name. A value that is not a string takes the same path as an
    // unknown name: "direction": "Up" on a slider reports "expected one of LeftToRight,
    // RightToLeft, BottomToTop, TopToBottom" and keeps the fallback.
    template <class E>
    E Enum(const Props& p, const char* key, const std::vector<std::pair<std::string, E>>& table, E fallback)
    {
        auto it = p.find(key);
        if (it == p.end())
            return fallback;
        if (auto s = it->second.value.String())
            for (const auto& [name, value] : table)
                if (name == *s)
                    return value;
        std::string names;
        for (const auto& entry : table)
            names += (names.empty() ? "" : ", ") + entry.first;
        Error(it->second, "expected one of " + names);
        return fallback;
    }

    // The text part of a text widget, a caption or a placeholder; the key is noted for checking.
    TextSpec Text(const Props& p, const char* textKey, const char* colorKey)
    {
        // The fallbacks below are the fields' own defaults, so a text without a "fontSize" gets
        // 14. The names of the text and colour keys are parameters because a placeholder keeps its
        // key under "placeholder".
        TextSpec t;
        if (auto it = p.find(textKey); it != p.end())
        {
            t.key = String(p, textKey);
            // Each use is noted with its file and path. CheckText later reports a key without
            // English text at each place that uses it.
            if (!t.key.empty())
                keys.emplace_back(t.key, *it->second.file + ": " + it->second.value.Path());
        }
        t.literal = String(p, "literal");
        t.fontSize = Float(p, "fontSize", t.fontSize);
        t.alignment = Enum(p, "alignment", ALIGNMENTS, t.alignment);
        t.richText = Bool(p, "richText", t.richText);
        t.outline = Bool(p, "outline", t.outline);
        if (auto c = OptColor(p, "outlineColor"))
            t.outlineColor = *c;
        if (auto c = OptColor(p, colorKey))
            t.color = *c;
        t.raycastTarget = Bool(p, "raycastTarget", t.raycastTarget);
        return t;
    }

    // A caption's look: its style, then the widget's own caption fields on top.
    Props CaptionProps(const Props& widget, const char* defaultStyle)
    {
        Props caption;
        std::string style = String(widget, "captionStyle");
        // The default style may be missing from the theme without an error. Only a widget that
        // gives a "captionStyle" itself is told that the style was not found.
        if (style.empty())
            style = defaultStyle;
        if (auto s = Style(style))
            Merge(caption, *s, &themeFile_);
        else if (widget.count("captionStyle"))
            Error(widget.at("captionStyle"), "no style named \"" + style + "\" in " + themeFile_);
        // Only these keys pass from the widget to its caption. The widget's "color" is held back,
        // since it is the background; "textColor" takes its place below under the name that Text
        // reads.
        for (const char* key : {"text", "literal", "fontSize", "alignment"})
            if (auto it = widget.find(key); it != widget.end())
                caption[key] = it->second;
        if (auto it = widget.find("textColor"); it != widget.end())
            caption["color"] = it->second;
        return caption;
    }

    // Reads what every widget type shares: its place, tag, active flag, clipping and optional
    // canvas group. Name, type and children are handled in Widget.
    void Box(WidgetSpec& w, const Props& p)
    {
        // The properties already include the style, so a "size" that comes from the theme also
        // clashes with the widget's "stretch".
        const bool fixed = p.count("anchor") || p.count("anchorMin") || p.count("anchorMax") || p.count("position") ||
                           p.count("size") || p.count("pivot");
        if (auto it = p.find("stretch"); it != p.end())
        {
            if (fixed)
                Error(it->second, "\"stretch\" fills the parent: it takes no anchor, pivot, position or size");
            if (it->second.value.IsBool())
            {
                // True means no margins on any side. False leaves stretch unset, so the widget is
                // placed by its anchors, position and size.
                if (*it->second.value.Bool())
                    w.stretch = std::array<float, 4>{0, 0, 0, 0};
            }
            else if (auto n = Numbers(it->second, 4))
                w.stretch = std::array<float, 4>{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        }
        // The short form for a point anchor. It is read before the two single anchors because
        // their fallback is the current value: "anchor": [0, 1] puts (0, 1) in both, and the two
        // lines after this block keep it when those keys are missing.
        if (auto a = OptVec2(p, "anchor"))
        {
            if (p.count("anchorMin") || p.count("anchorMax"))
                Error(p.at("anchor"), "\"anchor\" sets both anchors: leave out \"anchorMin\" and \"anchorMax\"");
            w.anchorMin = w.anchorMax = *a;
        }
        w.anchorMin = Vec(p, "anchorMin", w.anchorMin);
        w.anchorMax = Vec(p, "anchorMax", w.anchorMax);
        w.pivot = Vec(p, "pivot", w.pivot);
        w.position = Vec(p, "position", w.position);
        w.size = Vec(p, "size", w.size);
        w.clipChildren = Bool(p, "clipChildren", false);
        w.active = Bool(p, "active", true);
        w.tag = String(p, "tag");
        if (auto it = p.find("canvasGroup"); it != p.end())
        {
            if (!it->second.value.IsObject())
                Error(it->second, "expected an object with alpha, interactable, blocksRaycasts, ignoreParentGroups");
            else
            {
                // Keeps the source of the enclosing property, so a mistake in a group that came
                // from a style is reported in the theme file.
                Props g;
                Merge(g, it->second.value, it->second.file);
                // Allowed checks only the keys of the widget itself, so the keys inside this
                // object are checked here.
                for (auto& [key, prop] : g)
                    if (key != "alpha" && key != "interactable" && key != "blocksRaycasts" &&
                        key != "ignoreParentGroups")
                        Error(prop, "unknown key \"" + key + "\" for a canvas group");
                CanvasGroupFields(w, g);
            }
        }
    }

    // Serves both the "canvasGroup" object and the "canvasgroup" widget type. The fallbacks are
    // constants, not the current fields, so for that type, read after Box, the widget's own keys
    // decide all four values.
    void CanvasGroupFields(WidgetSpec& w, const Props& p)
    {
        w.hasCanvasGroup = true;
        w.alpha = Float(p, "alpha", 1.0f);
        w.groupInteractable = Bool(p, "interactable", true);
        w.blocksRaycasts = Bool(p, "blocksRaycasts", true);
        w.ignoreParentGroups = Bool(p, "ignoreParentGroups", false);
    }

    // The colour stays unset when the file gives none; Builder needs the difference to decide
    // whether a toggle or scroll view gets an Image.
    void Graphic(WidgetSpec& w, const Props& p)
    {
        w.color = OptColor(p, "color");
        w.raycastTarget = Bool(p, "raycastTarget", true);
        w.sprite = String(p, "sprite");
        w.preserveAspect = Bool(p, "preserveAspect", false);
    }

    // The part that rows, columns and grids share. Spacing is left to the caller, because it is
    // one number for a row or column and a pair for a grid.
    void Layout(WidgetSpec& w, const Props& p)
    {
        if (auto it = p.find("padding"); it != p.end())
            if (auto n = Numbers(it->second, 4))
                w.padding = {(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
        w.childAlignment = Enum(p, "childAlignment", ALIGNMENTS, TextAnchor::UpperLeft);
    }

    // Reads one widget and, by recursion, its children. The order matters: the type picks the
    // allowed keys, the style and the widget's keys are merged, the fields are read from the
    // result, then the children, and last the references to them. Without a usable type it returns
    // an almost empty spec and does not look at the children; the error it recorded keeps Load
    // from building it.
    WidgetSpec Widget(const Json& node)
    {
        WidgetSpec w;
        if (!node.IsObject())
        {
            Error(file_, node, "expected a widget object");
            return w;
        }
        const Json type = node.Get("type");
        if (!type.IsString())
        {
            Error(file_, type, type.IsNull() ? "missing widget \"type\"" : "expected the widget type as a string");
            return w;
        }
        w.type = *type.String();
        auto kind = Kinds().find(w.type);
        if (kind == Kinds().end())
        {
            // Lists the known types in the message, in the sorted order of the map.
            std::string names;
            for (const auto& entry : Kinds())
                names += (names.empty() ? "" : ", ") + entry.first;
            Error(file_, type, "unknown widget type \"" + w.type + "\" (known: " + names + ")");
            return w;
        }
        const Json name = node.Get("name");
        // A missing name is reported but the rest of the widget is still read. The name then stays
        // empty, and the checks for duplicates pass over it.
        if (!name.IsString() || name.String()->empty())
            Error(file_, name, name.IsNull() ? "missing widget \"name\"" : "expected a non-empty name");
        else
            w.name = *name.String();

        Props p;
        // An empty string counts as no style. A named style must exist in the theme, while the
        // default one, named after the type, may be absent.
        std::string styleName = node.Get("style").StringOr("");
        if (node.Has("style") && !node.Get("style").IsString())
            Error(file_, node.Get("style"), "expected a style name");
        else if (!styleName.empty() && !Style(styleName))
            Error(file_, node.Get("style"), "no style named \"" + styleName + "\" in " + themeFile_);
        // Without a style of its own a widget takes the theme's style named after its type.
        if (styleName.empty())
            styleName = w.type;
        if (auto s = Style(styleName))
            Merge(p, *s, &themeFile_);
        // Merged after the style so that the widget wins: with "fontSize" 20 in the style and 24
        // in the widget, the text gets 24.
        Merge(p, node, &file_);
        p.erase("style");
        // This also checks keys that came from the style, and reports those in the theme file. All
        // keys of the widget object were merged, which is why BOX lists "type", "name" and
        // "children" although they are read from the node.
        for (const auto& [key, prop] : p)
            if (!Allowed(kind->second, key))
                Error(prop, "unknown key \"" + key + "\" for a " + w.type);

        Box(w, p);
        // These are the types whose entry in Kinds includes GRAPHIC; keep the two in step, along
        // with the Image condition in Builder::Widget.
        if (w.type == "panel" || w.type == "image" || w.type == "button" || w.type == "slider" ||
            w.type == "scrollbar" || w.type == "scrollview" || w.type == "inputfield" || w.type == "toggle")
            Graphic(w, p);
        // Read for every type. A "canvasgroup" uses the same key for its group, and
        // CanvasGroupFields stores that in groupInteractable, the field that Builder gives to the
        // component.
        w.interactable = Bool(p, "interactable", true);
        if (w.type == "text")
            w.text = Text(p, "text", "color");
        else if (w.type == "button")
        {
            // A button with neither key has no caption and gets no "Text" child. The merged
            // properties are asked, so the caption may also come from the style.
            w.hasCaption = p.count("text") || p.count("literal");
            if (w.hasCaption)
                w.text = Text(CaptionProps(p, "caption"), "text", "color");
        }
        else if (w.type == "slider")
        {
            w.min = Float(p, "min", 0.0f);
            w.max = Float(p, "max", 1.0f);
            // The fallback is the max just read, so this must come after it: a slider with "max"
            // 10 and no "value" starts full at 10.
            w.value = Float(p, "value", w.max);
            w.wholeNumbers = Bool(p, "wholeNumbers", false);
            w.sliderDirection = Enum(p, "direction", SLIDER_DIRECTIONS, SliderDirection::LeftToRight);
            w.fillColor = OptColor(p, "fillColor");
            w.handle = String(p, "handle");
        }
        else if (w.type == "toggle")
        {
            w.isOn = Bool(p, "isOn", false);
            w.graphic = String(p, "graphic");
            w.group = String(p, "group");
        }
        else if (w.type == "scrollbar")
        {
            w.handle = String(p, "handle");
            w.scrollbarDirection = Enum(p, "direction", SCROLLBAR_DIRECTIONS, ScrollbarDirection::BottomToTop);
            w.steps = Int(p, "steps", 0);
            w.barSize = Float(p, "barSize", 0.2f);
            // Without a value a scrollbar starts at 0, not at the spec's default of 1.
            w.value = Float(p, "value", 0.0f);
        }
        else if (w.type == "scrollview")
        {
            w.content = String(p, "content");
            // The one reference that is required: a scroll view without "content" is an error,
            // while "handle" and "graphic" may be left out.
            if (w.content.empty())
                Error(file_, node.Get("content"), "a scroll view names its \"content\" child");
            w.horizontal = Bool(p, "horizontal", true);
            w.vertical = Bool(p, "vertical", true);
            w.movement = Enum(p, "movement", MOVEMENTS, ScrollMovementType::Clamped);
            w.sensitivity = Float(p, "sensitivity", 20.0f);
        }
        else if (w.type == "inputfield")
        {
            // The typed text and the placeholder start from the same look, so they share font size
            // and alignment.
            Props caption = CaptionProps(p, "caption");
            w.text = Text(caption, "text", "color");
            Props placeholder = caption;
            // Takes the text's colour out, so that a field without "placeholderColor" gets the
            // TextSpec default for its placeholder and not the colour of the typed text.
            placeholder.erase("color");
            if (auto it = p.find("placeholder"); it != p.end())
                placeholder["placeholder"] = it->second;
            if (auto it = p.find("placeholderColor"); it != p.end())
                placeholder["color"] = it->second;
            // The "placeholder" value is a localisation key, like "text" elsewhere, and is noted
            // for checking in the same way.
            w.placeholder = Text(placeholder, "placeholder", "color");
            w.contentType = Enum(p, "contentType", CONTENT_TYPES, InputContentType::Standard);
            w.characterLimit = Int(p, "characterLimit", 0);
            w.readOnly = Bool(p, "readOnly", false);
        }
        else if (w.type == "horizontal" || w.type == "vertical")
        {
            Layout(w, p);
            w.spacing = Float(p, "spacing", 0.0f);
            w.controlWidth = Bool(p, "childControlWidth", false);
            w.controlHeight = Bool(p, "childControlHeight", false);
            w.expandWidth = Bool(p, "childForceExpandWidth", false);
            w.expandHeight = Bool(p, "childForceExpandHeight", false);
        }
        else if (w.type == "grid")
        {
            Layout(w, p);
            w.cellSize = Vec(p, "cellSize", w.cellSize);
            // A pair, where rows and columns take a single number under the same key.
            w.gridSpacing = Vec(p, "spacing", w.gridSpacing);
            w.corner = Enum(p, "startCorner", CORNERS, GridCorner::UpperLeft);
            w.axis = Enum(p, "startAxis", AXES, GridAxis::Horizontal);
            w.constraint = Enum(p, "constraint", CONSTRAINTS, GridConstraint::Flexible);
            // Any whole number is accepted here; Builder raises values below 1 to 1.
            w.constraintCount = Int(p, "constraintCount", 2);
        }
        else if (w.type == "canvasgroup")
            CanvasGroupFields(w, p);
        else if (w.type == "togglegroup")
            w.allowSwitchOff = Bool(p, "allowSwitchOff", false);
        else if (w.type == "canvas")
        {
            w.scaleMode = Enum(p, "scaleMode", SCALE_MODES, CanvasScaleMode::ScaleWithScreenSize);
            w.referenceResolution = Vec(p, "referenceResolution", w.referenceResolution);
            w.match = Float(p, "match", 0.5f);
            w.scaleFactor = Float(p, "scaleFactor", 1.0f);
            w.sortingOrder = Int(p, "sortingOrder", 0);
        }

        // Children: their names are unique among siblings so that paths find one widget.
        std::set<std::string> names;
        // Builder adds children with these names itself, so a child of the file may not take them.
        // "Fill" is reserved only when a slider has a "fillColor", since it is not made otherwise.
        if (w.hasCaption || w.type == "inputfield")
            names.insert("Text");
        if (w.type == "inputfield")
            names.insert("Placeholder");
        if (w.fillColor)
            names.insert("Fill");
        // Taken from the widget and not from the merged properties, so a style adds no children.
        const Json children = node.Get("children");
        if (!children.IsNull() && !children.IsArray())
            Error(file_, children, "expected an array of widgets");
        for (const Json& child : children.Elements())
        {
            w.children.push_back(Widget(child));
            // Refers into the vector's last element, so it is valid only until the next push_back,
            // which comes in the next turn of the loop.
            const std::string& childName = w.children.back().name;
            if (!childName.empty() && !names.insert(childName).second)
                Error(file_, child.Get("name"), "\"" + w.name + "\" already has a child named \"" + childName + "\"");
        }
        // Comes after the children, since FindSpec searches them. It sees only widgets from the
        // file, so a reference cannot name a child that Builder adds, such as "Fill". A toggle's
        // group is not checked here: it names an ancestor, which this call does not know.
        for (const auto& [key, ref] : {std::pair<const char*, std::string*>{"graphic", &w.graphic},
                                       {"handle", &w.handle},
                                       {"content", &w.content}})
            if (!ref->empty() && !FindSpec(w, *ref))
                Error(p.count(key) ? p.at(key) : Prop{node, &file_},
                      "no widget \"" + *ref + "\" inside \"" + w.name + "\"");
        return w;
    }

public:
    // A descendant by a path of names ("Knob" or "Area/Knob").
    static const WidgetSpec* FindSpec(const WidgetSpec& w, std::string_view path)
    {
        // Goes down one level per part. For "Area/Knob" the first turn takes "Area" and leaves
        // "Knob", the second takes "Knob" and leaves nothing, which ends the loop. An empty path
        // gives the starting widget.
        const WidgetSpec* at = &w;
        while (!path.empty())
        {
            const std::size_t slash = path.find('/');
            const std::string_view part = path.substr(0, slash);
            const WidgetSpec* next = nullptr;
            for (const WidgetSpec& c : at->children)
                if (c.name == part)
                    next = &c;
            if (!next)
                return nullptr;
            at = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return at;
    }

private:
    // Props hold pointers to this string and the next, so neither may change while a file is being
    // read.
    std::string file_;
    std::string themeFile_;
    // An empty object and not null, so that the lookups in Style and ColorValue work the same with
    // and without a theme.
    Json theme_ = Json::Object();
};

// ---------------------------------------------------------------- building

class Builder
{
public:
    Builder(GameInstance& instance, Scene& scene) : instance_(instance), scene_(scene) {}

    // Builds one widget and its subtree in a fixed order: the object with its rectangle, the
    // image, the type's component, the canvas group, the children, the references to other
    // widgets, and last the active flag. Parameters of a type not listed in a branch, such as
    // "rect", give a plain rectangle.
    GameObject& Widget(const WidgetSpec& w, GameObject* parent)
    {
        GameObject& o = scene_.CreateObject(w.name, parent);
        if (!w.tag.empty())
            o.SetTag(w.tag);
        o.SetLayer(layer::UI);
        auto& rect = o.AddComponent<RectTransform>();
        if (w.stretch)
            rect.Stretch((*w.stretch)[0], (*w.stretch)[1], (*w.stretch)[2], (*w.stretch)[3]);
        else
        {
            rect.anchorMin = w.anchorMin;
            rect.anchorMax = w.anchorMax;
            rect.anchoredPosition = w.position;
            rect.sizeDelta = w.size;
            rect.pivot = w.pivot;
        }
        // A scroll view clips its children whatever its "clipChildren" says, so content that
        // scrolls out of its rectangle is cut off.
        rect.clipChildren = w.clipChildren || w.type == "scrollview";

        // Stays null when the widget gets no Image. A toggle without colour and sprite passes that
        // null on as its targetGraphic.
        Image* image = nullptr;
        // Most of these types have an Image even when the file gives no colour or sprite. A scroll
        // view or toggle gets one only when either is set.
        if (w.type == "panel" || w.type == "image" || w.type == "button" || w.type == "slider" ||
            w.type == "scrollbar" || w.type == "inputfield" ||
            ((w.type == "scrollview" || w.type == "toggle") && (w.color || !w.sprite.empty())))
        {
            image = &o.AddComponent<Image>();
            if (w.color)
                image->color = *w.color;
            image->raycastTarget = w.raycastTarget;
            // Without a path the component keeps the sprite it was created with, and no lookup is
            // made.
            if (!w.sprite.empty())
                image->sprite = instance_.GetResources().GetSprite(w.sprite);
            image->preserveAspect = w.preserveAspect;
        }

        if (w.type == "text")
            TextOn(o, w.text);
        else if (w.type == "button")
        {
            auto& button = o.AddComponent<Button>();
            button.targetGraphic = image;
            button.SetInteractable(w.interactable);
            if (w.hasCaption)
                Caption(o, w.text);
        }
        else if (w.type == "slider")
        {
            auto& slider = o.AddComponent<Slider>();
            slider.SetInteractable(w.interactable);
            // The fill is made here, not read from the file, and covers the whole slider at first.
            // The slider gets its rectangle as fillRect.
            if (w.fillColor)
            {
                GameObject& fill = scene_.CreateObject("Fill", &o);
                fill.SetLayer(layer::UI);
                fill.AddComponent<RectTransform>().Stretch();
                Image& fillImage = fill.AddComponent<Image>();
                fillImage.color = *w.fillColor;
                // The fill takes no raycasts, which leaves the pointer to the slider's own Image.
                fillImage.raycastTarget = false;
                slider.fillRect = fill.GetComponent<RectTransform>();
            }
            slider.direction = w.sliderDirection;
            slider.SetMinValue(w.min);
            slider.SetMaxValue(w.max);
            slider.SetWholeNumbers(w.wholeNumbers);
            // The value is set last, when the range and the whole-number setting from the file are
            // already in place.
            slider.SetValueWithoutNotify(w.value);
        }
        else if (w.type == "toggle")
        {
            auto& toggle = o.AddComponent<Toggle>();
            toggle.SetInteractable(w.interactable);
            toggle.targetGraphic = image;
            // Neither graphic nor group is linked yet, so this only records the value. The graphic
            // is brought in line by Toggle::OnEnable or a later change, and SetGroup below tells
            // the group about a toggle that is on.
            toggle.SetIsOnWithoutNotify(w.isOn);
        }
        else if (w.type == "scrollbar")
        {
            auto& bar = o.AddComponent<Scrollbar>();
            bar.targetGraphic = image;
            bar.SetInteractable(w.interactable);
            bar.direction = w.scrollbarDirection;
            bar.numberOfSteps = w.steps;
            bar.SetSize(w.barSize);
            bar.SetValueWithoutNotify(w.value);
        }
        else if (w.type == "scrollview")
        {
            auto& scroll = o.AddComponent<ScrollRect>();
            scroll.horizontal = w.horizontal;
            scroll.vertical = w.vertical;
            scroll.movementType = w.movement;
            scroll.scrollSensitivity = w.sensitivity;
        }
        else if (w.type == "inputfield")
        {
            // The placeholder and the typed text are two children with the same margins, so they
            // lie over each other. Both must exist before the field is set up, because it points
            // at their Text components.
            GameObject& placeholder = scene_.CreateObject("Placeholder", &o);
            placeholder.SetLayer(layer::UI);
            placeholder.AddComponent<RectTransform>().Stretch(10, 10, 4, 4);
            Text& placeholderText = TextOn(placeholder, w.placeholder);
            GameObject& textObject = scene_.CreateObject("Text", &o);
            textObject.SetLayer(layer::UI);
            textObject.AddComponent<RectTransform>().Stretch(10, 10, 4, 4);
            Text& text = TextOn(textObject, w.text);
            auto& field = o.AddComponent<InputField>();
            field.targetGraphic = image;
            field.SetInteractable(w.interactable);
            field.textComponent = &text;
            field.placeholder = &placeholderText;
            field.SetContentType(w.contentType);
            field.characterLimit = w.characterLimit;
            field.readOnly = w.readOnly;
        }
        else if (w.type == "horizontal" || w.type == "vertical")
        {
            // Both layouts are handled through their common base, since the settings below are the
            // same. The casts give the two arms of the conditional one type.
            AxisLayoutGroup& group = w.type == "horizontal"
                                         ? static_cast<AxisLayoutGroup&>(o.AddComponent<HorizontalLayoutGroup>())
                                         : static_cast<AxisLayoutGroup&>(o.AddComponent<VerticalLayoutGroup>());
            group.padding = w.padding;
            group.childAlignment = w.childAlignment;
            group.spacing = w.spacing;
            group.childControlWidth = w.controlWidth;
            group.childControlHeight = w.controlHeight;
            group.childForceExpandWidth = w.expandWidth;
            group.childForceExpandHeight = w.expandHeight;
        }
        else if (w.type == "grid")
        {
            auto& grid = o.AddComponent<GridLayoutGroup>();
            grid.padding = w.padding;
            grid.childAlignment = w.childAlignment;
            grid.cellSize = w.cellSize;
            grid.spacing = w.gridSpacing;
            grid.startCorner = w.corner;
            grid.startAxis = w.axis;
            grid.constraint = w.constraint;
            // A count of 0 or less in the file becomes 1, so the grid gets at least one column or
            // row.
            grid.constraintCount = std::max(1, w.constraintCount);
        }
        else if (w.type == "togglegroup")
            o.AddComponent<ToggleGroup>().allowSwitchOff = w.allowSwitchOff;
        else if (w.type == "canvas")
        {
            auto& canvas = o.AddComponent<Canvas>();
            canvas.scaleMode = w.scaleMode;
            canvas.referenceResolution = w.referenceResolution;
            canvas.matchWidthOrHeight = w.match;
            canvas.scaleFactor = w.scaleFactor;
            canvas.sortingOrder = w.sortingOrder;
        }
        // One component serves both ways of asking for a group, so a "canvasgroup" widget that
        // also has a "canvasGroup" object does not get two.
        if (w.hasCanvasGroup || w.type == "canvasgroup")
        {
            auto& group = o.AddComponent<CanvasGroup>();
            group.alpha = w.alpha;
            group.interactable = w.groupInteractable;
            group.blocksRaycasts = w.blocksRaycasts;
            group.ignoreParentGroups = w.ignoreParentGroups;
        }

        // The widget's own components are complete by now. A toggle further down can therefore
        // find a ToggleGroup on an ancestor while it is being built, although the references of
        // that ancestor are set only after this loop.
        for (const WidgetSpec& child : w.children)
            Widget(child, &o);

        // References to children, now that they exist.
        if (auto* toggle = o.GetComponent<Toggle>(); toggle && !w.graphic.empty())
            if (GameObject* g = o.FindChild(w.graphic))
                toggle->graphic = g->GetComponent<engine::Graphic>();
        // SetGroup registers the toggle and, if it is on, turns the other members off. When a file
        // marks two toggles of one group as on, the one built first is turned off again as the
        // second joins, so the later one stays on.
        if (auto* toggle = o.GetComponent<Toggle>(); toggle && !w.group.empty())
            if (GameObject* g = Ancestor(o, w.group))
                toggle->SetGroup(g->GetComponent<ToggleGroup>());
        if (auto* slider = o.GetComponent<Slider>(); slider && !w.handle.empty())
            if (GameObject* h = o.FindChild(w.handle))
                slider->handleRect = h->GetComponent<RectTransform>();
        if (auto* bar = o.GetComponent<Scrollbar>(); bar && !w.handle.empty())
            if (GameObject* h = o.FindChild(w.handle))
                bar->handleRect = h->GetComponent<RectTransform>();
        if (auto* scroll = o.GetComponent<ScrollRect>(); scroll && !w.content.empty())
            if (GameObject* c = o.FindChild(w.content))
                scroll->content = c->GetComponent<RectTransform>();
        // Done last, when the children and references are in place. The children keep their own
        // active flags.
        if (!w.active)
            o.SetActive(false);
        return o;
    }

private:
    // Searches from the parent upwards, so the nearest match wins and the widget itself does not
    // count. It goes on past the file's top widget into the parent given to Load, so a toggle can
    // join a group that was already in the scene. Null when no ancestor has that name.
    static GameObject* Ancestor(GameObject& o, const std::string& name)
    {
        for (GameObject* at = o.Parent(); at; at = at->Parent())
            if (at->Name() == name)
                return at;
        return nullptr;
    }

    Text& TextOn(GameObject& o, const TextSpec& spec)
    {
        Text& t = o.AddComponent<Text>();
        t.fontSize = spec.fontSize;
        t.alignment = spec.alignment;
        t.richText = spec.richText;
        t.outline = spec.outline;
        t.outlineColor = spec.outlineColor;
        t.color = spec.color;
        t.raycastTarget = spec.raycastTarget;
        // With a key the string is left to LocalisedText, and the literal is not used. Without one
        // the literal is shown as it stands, or nothing if that is empty too.
        if (!spec.key.empty())
            o.AddComponent<LocalisedText>().SetKey(spec.key);
        else
            t.text = spec.literal;
        return t;
    }

    // Adds the button's caption as a child that fills the button without margins. Its name is the
    // one that Reader reserves among the children.
    void Caption(GameObject& parent, const TextSpec& spec)
    {
        GameObject& o = scene_.CreateObject("Text", &parent);
        o.SetLayer(layer::UI);
        o.AddComponent<RectTransform>().Stretch();
        TextOn(o, spec);
    }

    GameInstance& instance_;
    Scene& scene_;
};

// What reading a file gives. The widgets may be incomplete when errors is not empty; the keys pair
// each localisation key with the place that uses it.
struct ReadResult
{
    std::vector<WidgetSpec> widgets;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> keys;
};

// The first pass, shared by loading and checking. It takes the text and not a path, so CheckText
// can pass text that is not in the resources; no text at all means that the file was not found.
ReadResult Read(GameInstance& instance, const std::string& file, const std::optional<std::string>& text)
{
    ReadResult result;
    if (!text)
    {
        result.errors.push_back(file + ": no such file");
        return result;
    }
    std::string parseError;
    std::optional<Json> doc = Json::Parse(*text, &parseError);
    if (!doc)
    {
        result.errors.push_back(file + ": " + parseError);
        return result;
    }
    // A file without "theme" uses the default one. If "theme" is not a string, the error is
    // recorded and reading goes on with the default.
    std::string themeFile = UiLoader::DEFAULT_THEME;
    if (doc->Has("theme"))
    {
        if (auto t = doc->Get("theme").String())
            themeFile = *t;
        else
            result.errors.push_back(file + ": /theme: expected the theme's path");
    }
    std::optional<Json> theme;
    // A missing default theme is accepted silently, and the file is read without styles or named
    // colours. It is an error only when the file itself has a "theme" key.
    if (auto themeText = instance.GetResources().TryReadText(themeFile))
    {
        std::string themeError;
        theme = Json::Parse(*themeText, &themeError);
        // A theme that does not parse leaves the optional empty, so Reader works without a theme
        // and the widgets are still checked.
        if (!theme)
            result.errors.push_back(themeFile + ": " + themeError);
        else if (!theme->IsObject())
            result.errors.push_back(themeFile + ": /: expected an object with \"colors\" and \"styles\"");
    }
    else if (doc->Has("theme"))
        result.errors.push_back(themeFile + ": no such file");
    Reader reader(file, theme, themeFile);
    result.widgets = reader.ReadFile(*doc);
    // Reader's errors go after those of the theme, so the first error, the one Load hands back, is
    // the theme's if there is one.
    result.errors.insert(result.errors.end(), reader.errors.begin(), reader.errors.end());
    result.keys = std::move(reader.keys);
    return result;
}

} // namespace

UiLoader::UiLoader(GameInstance& instance) : instance_(instance) {}

const std::vector<std::string>& UiLoader::WidgetTypes()
{
    // Filled once, on the first call, from the keys of the map, so the names are sorted: "button"
    // comes first and "vertical" last.
    static const std::vector<std::string> types = []
    {
        std::vector<std::string> out;
        for (const auto& entry : Kinds())
            out.push_back(entry.first);
        return out;
    }();
    return types;
}

// Loads all widgets of the file or none. On failure it returns nothing and leaves the scene as it
// was; on success it returns the top-level objects in file order, and a file with an empty
// "widgets" array gives an empty list.
std::optional<std::vector<GameObject*>> UiLoader::Load(Scene& scene, std::string_view path, GameObject* parent,
                                                       std::string* error)
{
    const std::string file(path);
    ReadResult read = Read(instance_, file, instance_.GetResources().TryReadText(path));
    if (!read.errors.empty())
    {
        for (const std::string& e : read.errors)
            Log::Error(TAG, e);
        // The caller gets only the first error, while the log has them all. The pointer may be
        // null, and the string is not touched on success.
        if (error)
            *error = read.errors.front();
        return std::nullopt;
    }
    Builder builder(instance_, scene);
    std::vector<GameObject*> made;
    // The whole file is built inside one batch, which must be closed again by EndBatch after the
    // last widget.
    scene.BeginBatch();
    for (const WidgetSpec& w : read.widgets)
        made.push_back(&builder.Widget(w, parent));
    scene.EndBatch();
    return made;
}

// Returns the first widget, though a file with several has all of them built. Null means either
// that loading failed or that "widgets" was empty; in the second case error is not set.
GameObject* UiLoader::LoadOne(Scene& scene, std::string_view path, GameObject* parent, std::string* error)
{
    auto made = Load(scene, path, parent, error);
    if (!made || made->empty())
        return nullptr;
    return made->front();
}

// Checks a file in the resources without creating objects. An empty result means that no problem
// was found.
std::vector<std::string> UiLoader::Check(std::string_view path, const UiCheckDef& def)
{
    auto text = instance_.GetResources().TryReadText(path);
    if (!text)
        return {std::string(path) + ": no such file"};
    return CheckText(path, *text, def);
}

std::vector<std::string> UiLoader::CheckText(std::string_view path, std::string_view text, const UiCheckDef& def)
{
    ReadResult read = Read(instance_, std::string(path), std::string(text));
    if (def.requireEnglishKeys)
    {
        // Made only for this check and separate from the game's own texts. A key used in two
        // places and missing from English gives two errors, each with its own place.
        Localisation english(instance_.GetResources());
        for (const auto& [key, where] : read.keys)
            if (!english.HasKey(key))
                read.errors.push_back(where + ": no English text for the key \"" + key + "\"");
    }
    return read.errors;
}

} // namespace engine
