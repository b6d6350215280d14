/*
 * Wraps nlohmann::json behind a handle made of a shared document, a pointer to one node in it and
 * the path that led there. Get, At, Members and Elements return handles into the same document,
 * which stays alive as long as one of them does, and a write through one handle is seen by the
 * others. A lookup that finds nothing returns a handle with a null node instead of throwing, so
 * lookups can be chained and the typed readers then answer nullopt.
 */
#include "engine/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine
{

// Lives on the heap behind a shared_ptr, so the address of root stays fixed while handles are
// copied; assigning a new value to root keeps the root handle's pointer valid.
struct Json::Document
{
    nlohmann::json root;
};

namespace
{
// Node is only an opaque name: the non-null Node pointers made in this file come from a
// nlohmann::json address, and this cast turns them back. A Node must never be created or
// dereferenced as itself.
nlohmann::json* Raw(Json::Node* node)
{
    return reinterpret_cast<nlohmann::json*>(node);
}

// Escapes a key for use in a JSON Pointer path, so "a/b~c" becomes "a~1b~0c". Working in one pass
// keeps the '~' of an inserted "~1" from being escaped again.
std::string EscapePointerToken(std::string_view key)
{
    std::string out;
    for (char c : key)
    {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}
} // namespace

struct Json::Node
{
};

Json::Json(std::shared_ptr<Document> doc, Node* node, std::string path)
    : doc_(std::move(doc)), node_(node), path_(std::move(path))
{
}

Json::Json() : doc_(std::make_shared<Document>()), node_(reinterpret_cast<Node*>(&doc_->root)) {}
Json::Json(bool value) : Json()
{
    doc_->root = value;
}
Json::Json(int value) : Json()
{
    doc_->root = value;
}
Json::Json(int64_t value) : Json()
{
    doc_->root = value;
}
Json::Json(uint64_t value) : Json()
{
    doc_->root = value;
}
Json::Json(double value) : Json()
{
    // JSON has no notation for NaN or infinity, so both are stored as null.
    doc_->root = std::isfinite(value) ? nlohmann::json(value) : nlohmann::json();
}
// Without this overload a string literal would convert to bool and be stored as true. A null
// pointer is stored as an empty string.
Json::Json(const char* value) : Json()
{
    doc_->root = std::string(value ? value : "");
}
Json::Json(std::string_view value) : Json()
{
    doc_->root = std::string(value);
}
Json::Json(const std::string& value) : Json()
{
    doc_->root = value;
}

Json Json::Object()
{
    Json j;
    j.doc_->root = nlohmann::json::object();
    return j;
}

Json Json::Array()
{
    Json j;
    j.doc_->root = nlohmann::json::array();
    return j;
}

// Returns the root handle of a new document, or nullopt with the reason in error when the caller
// passed one. On success error is left untouched.
std::optional<Json> Json::Parse(std::string_view text, std::string* error)
{
    try
    {
        Json j;
        j.doc_->root = nlohmann::json::parse(text.begin(), text.end());
        return j;
    }
    catch (const nlohmann::json::parse_error& e)
    {
        if (error)
        {
            // The library's message starts with its own exception id; keep the readable part.
            std::string what = e.what();
            // The exception id spells it "parse_error" with an underscore, so the search with a
            // space skips the id and lands on the readable text.
            const auto at = what.find("parse error");
            *error = at == std::string::npos ? what : what.substr(at);
        }
    }
    catch (const std::exception& e)
    {
        if (error)
            *error = e.what();
    }
    return std::nullopt;
}

// A missing node and a stored null both read as Null; Has tells them apart, since it is true for a
// key whose value is null.
JsonType Json::Type() const
{
    if (!node_)
        return JsonType::Null;
    switch (Raw(node_)->type())
    {
    case nlohmann::json::value_t::boolean:
        return JsonType::Bool;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return JsonType::Number;
    case nlohmann::json::value_t::string:
        return JsonType::String;
    case nlohmann::json::value_t::array:
        return JsonType::Array;
    case nlohmann::json::value_t::object:
        return JsonType::Object;
    // Takes in null itself and the library's binary and discarded kinds.
    default:
        return JsonType::Null;
    }
}

const char* Json::TypeName(JsonType type)
{
    switch (type)
    {
    case JsonType::Null:
        return "null";
    case JsonType::Bool:
        return "bool";
    case JsonType::Number:
        return "number";
    case JsonType::String:
        return "string";
    case JsonType::Array:
        return "array";
    case JsonType::Object:
        return "object";
    }
    return "null";
}

bool Json::IsInteger() const
{
    return Int().has_value();
}

bool Json::Has(std::string_view key) const
{
    return node_ && Raw(node_)->is_object() && Raw(node_)->contains(key);
}

// The path is extended even when the key is absent, so a failed chain such as Get("a").Get("b") on
// a root still carries "/a/b" for messages.
Json Json::Get(std::string_view key) const
{
    std::string path = path_ + "/" + EscapePointerToken(key);
    if (node_ && Raw(node_)->is_object())
    {
        auto it = Raw(node_)->find(key);
        if (it != Raw(node_)->end())
            return Json(doc_, reinterpret_cast<Node*>(&*it), std::move(path));
    }
    return Json(doc_, nullptr, std::move(path));
}

// A node that is no array, or an index at or past the end, gives the same kind of empty handle as
// Get, with the index in its path.
Json Json::At(std::size_t index) const
{
    std::string path = path_ + "/" + std::to_string(index);
    if (node_ && Raw(node_)->is_array() && index < Raw(node_)->size())
        return Json(doc_, reinterpret_cast<Node*>(&(*Raw(node_))[index]), std::move(path));
    return Json(doc_, nullptr, std::move(path));
}

std::size_t Json::Size() const
{
    // Scalars are ruled out first because the library itself reports size 1 for a number or a
    // string.
    if (!node_ || !(Raw(node_)->is_array() || Raw(node_)->is_object()))
        return 0;
    return Raw(node_)->size();
}

std::vector<std::string> Json::Keys() const
{
    std::vector<std::string> keys;
    if (node_ && Raw(node_)->is_object())
        for (auto it = Raw(node_)->begin(); it != Raw(node_)->end(); ++it)
            keys.push_back(it.key());
    return keys;
}

std::vector<std::pair<std::string, Json>> Json::Members() const
{
    std::vector<std::pair<std::string, Json>> members;
    if (node_ && Raw(node_)->is_object())
        for (auto it = Raw(node_)->begin(); it != Raw(node_)->end(); ++it)
            members.emplace_back(
                it.key(), Json(doc_, reinterpret_cast<Node*>(&it.value()), path_ + "/" + EscapePointerToken(it.key())));
    return members;
}

// Elements are handles into this document, not copies of the values; anything but an array gives
// an empty vector.
std::vector<Json> Json::Elements() const
{
    std::vector<Json> elements;
    const std::size_t n = IsArray() ? Size() : 0;
    elements.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        elements.push_back(At(i));
    return elements;
}

std::optional<bool> Json::Bool() const
{
    if (!node_ || !Raw(node_)->is_boolean())
        return std::nullopt;
    return Raw(node_)->get<bool>();
}

std::optional<double> Json::Number() const
{
    if (!node_ || !Raw(node_)->is_number())
        return std::nullopt;
    return Raw(node_)->get<double>();
}

// Accepts a number only if it is whole and fits int64_t, whichever of the library's three number
// kinds holds it.
std::optional<int64_t> Json::Int() const
{
    if (!node_)
        return std::nullopt;
    const nlohmann::json& j = *Raw(node_);
    // Must be tested before is_number_integer, which is also true for unsigned values. Beyond the
    // signed maximum, 9223372036854775808 for instance, the answer is nullopt rather than a
    // wrapped negative number.
    if (j.is_number_unsigned())
    {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (j.is_number_integer())
        return j.get<int64_t>();
    if (j.is_number_float())
    {
        // The limits sit just inside the int64_t range of about 9.22e18, since casting a double
        // beyond that range is undefined. 3.0 gives 3, while 3.5 gives nullopt.
        const double d = j.get<double>();
        // Whole values written with a decimal point ("3.0") still count.
        if (std::isfinite(d) && std::floor(d) == d && d >= -9.2e18 && d <= 9.2e18)
            return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

std::optional<std::string> Json::String() const
{
    if (!node_ || !Raw(node_)->is_string())
        return std::nullopt;
    return Raw(node_)->get<std::string>();
}

std::string Json::StringOr(std::string fallback) const
{
    if (auto s = String())
        return *s;
    return fallback;
}

// Adds or replaces a member and reports whether it could. A null node turns into an object first,
// so a default Json can be filled directly; a missing node, an array or a scalar is refused, and
// no absent parent is created.
bool Json::Set(std::string_view key, const Json& value)
{
    if (!node_)
        return false;
    nlohmann::json& j = *Raw(node_);
    if (j.is_null())
        j = nlohmann::json::object();
    if (!j.is_object())
        return false;
    // Copied first: the value may be a view into this same document.
    nlohmann::json copy = value.node_ ? *Raw(value.node_) : nlohmann::json();
    j[std::string(key)] = std::move(copy);
    return true;
}

// Works like Set, with null turning into an array. Growing the array can move its elements, so
// handles taken from it earlier must be fetched again afterwards.
bool Json::Push(const Json& value)
{
    if (!node_)
        return false;
    nlohmann::json& j = *Raw(node_);
    if (j.is_null())
        j = nlohmann::json::array();
    if (!j.is_array())
        return false;
    nlohmann::json copy = value.node_ ? *Raw(value.node_) : nlohmann::json();
    j.push_back(std::move(copy));
    return true;
}

// True only when the key was there and has been removed. Handles to the removed value must not be
// used afterwards.
bool Json::Erase(std::string_view key)
{
    if (!node_ || !Raw(node_)->is_object())
        return false;
    return Raw(node_)->erase(std::string(key)) > 0;
}

// A missing node is written as null. The replace handler puts a substitute character where a
// string holds invalid UTF-8, where the library's default would throw; a negative indent gives one
// compact line.
std::string Json::Dump(int indent) const
{
    const nlohmann::json null;
    const nlohmann::json& j = node_ ? *Raw(node_) : null;
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Compares values, not handles or paths, so equal trees in two documents match and a missing node
// equals a stored null.
bool Json::operator==(const Json& other) const
{
    const nlohmann::json null;
    const nlohmann::json& a = node_ ? *Raw(node_) : null;
    const nlohmann::json& b = other.node_ ? *Raw(other.node_) : null;
    return a == b;
}

} // namespace engine
