/*
 * Wraps nlohmann documents behind views: a shared pointer to the document, a pointer to one value
 * inside it and that value's path. Lookups hand out further views on the same document, with a
 * null node where nothing was found, so chained reads need no checks between them. Text and CBOR
 * take one route, in which a bounded SAX handler checks depth and sizes while the tree is built.
 * Writes copy the given value in. Copying a view shares its document, so a write through one copy
 * shows in the other.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
// Objects keep their members in the order they were written: files read back as they were made.
using Doc = nlohmann::ordered_json;
} // namespace

struct Json::Document
{
    Doc root;
};

namespace
{
// A Node is never read as such: it is a Doc address under another type, which keeps the library
// out of the header. Callers test for null before they dereference the result.
Doc* Raw(Json::Node* node)
{
    return reinterpret_cast<Doc*>(node);
}

// Turns a key into one JSON pointer token. Going character by character keeps the tilde of a fresh
// escape from being escaped again: "a~/b" becomes "a~0~1b".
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

// node_ takes its address from doc_, which works because doc_ is declared, and so initialised,
// first. The value constructors delegate here and then assign to root in place, so node_ stays
// right.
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
    // JSON has no NaN or infinity, so those become null and Type reports Null from the start.
    doc_->root = std::isfinite(value) ? Doc(value) : Doc();
}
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
    j.doc_->root = Doc::object();
    return j;
}

Json Json::Array()
{
    Json j;
    j.doc_->root = Doc::array();
    return j;
}

namespace
{
// Builds the document while refusing deep nesting, huge declared sizes and long texts, so a
// hostile file can neither exhaust the stack nor the memory.
class BoundedSax : public nlohmann::json_sax<Doc>
{
public:
    BoundedSax(Doc& root, const JsonLimits& limits) : dom_(root, false), limits_(limits) {}

    bool null() override { return dom_.null(); }
    bool boolean(bool v) override { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) override { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) override { return dom_.number_float(v, s); }
    bool string(string_t& v) override { return Fits(v) && dom_.string(v); }
    bool binary(binary_t&) override { return Refuse("binary values are not read"); }
    bool start_object(std::size_t n) override { return Open(n) && dom_.start_object(n); }
    bool key(string_t& v) override { return Fits(v) && dom_.key(v); }
    bool end_object() override
    {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) override { return Open(n) && dom_.start_array(n); }
    bool end_array() override
    {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override
    {
        if (why_.empty())
        {
            // Drops the library's bracketed id and starts at "parse error"; the id spells it with
            // an underscore, so it does not match. A message without the phrase is kept whole.
            std::string what = ex.what();
            const auto at = what.find("parse error");
            why_ = at == std::string::npos ? what : what.substr(at);
        }
        return dom_.parse_error(position, token, ex);
    }
    bool Failed() const { return !why_.empty() || dom_.is_errored(); }
    const std::string& Why() const { return why_; }

private:
    // Keeps the first reason given and returns false, which tells the parser to stop.
    bool Refuse(const char* why)
    {
        if (why_.empty())
            why_ = why;
        return false;
    }
    bool Fits(const string_t& v)
    {
        return limits_.maxStringBytes == 0 || v.size() <= limits_.maxStringBytes || Refuse("a text is too long");
    }
    bool Open(std::size_t n)
    {
        // Counts this level before testing: with maxDepth 2, "[[[" reaches depth 3 and is refused
        // at the third bracket.
        if (limits_.maxDepth != 0 && ++depth_ > static_cast<int>(limits_.maxDepth))
            return Refuse("nested too deep");
        // The short circuit above skips the count when there is no bound, so it is made here; the
        // end calls subtract one either way.
        if (limits_.maxDepth == 0)
            ++depth_;
        // The parser passes -1 when a size is not declared, as for JSON text, so this bound acts
        // only on sizes stated up front.
        if (limits_.maxEntries != 0 && n != static_cast<std::size_t>(-1) && n > limits_.maxEntries)
            return Refuse("a list is too long");
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Doc> dom_;
    JsonLimits limits_;
    int depth_ = 0;
    std::string why_;
};

// Fills root and returns an engaged optional purely as a success flag. error is written only on
// failure, and root may then hold a partial tree, which the callers discard.
std::optional<Json> ParseWith(std::string_view bytes, const JsonLimits& limits, Doc::input_format_t format,
                              std::string* error, Doc& root)
{
    auto fail = [&](std::string why) -> std::optional<Json>
    {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (limits.maxBytes != 0 && bytes.size() > limits.maxBytes)
        return fail("too large");
    try
    {
        BoundedSax sax(root, limits);
        // The last argument demands that the whole input be used: anything but whitespace after
        // the first complete JSON value is an error.
        const bool parsed = Doc::sax_parse(bytes.begin(), bytes.end(), &sax, format, true);
        if (!parsed || sax.Failed())
            return fail(sax.Why().empty() ? "not readable" : sax.Why());
    }
    catch (const std::exception& e)
    {
        return fail(e.what());
    }
    return Json(); // the caller fills it
}
} // namespace

std::optional<Json> Json::Parse(std::string_view text, std::string* error)
{
    return Parse(text, JsonLimits{}, error);
}

std::optional<Json> Json::Parse(std::string_view text, const JsonLimits& limits, std::string* error)
{
    Json j;
    if (!ParseWith(text, limits, Doc::input_format_t::json, error, j.doc_->root))
        return std::nullopt;
    return j;
}

std::optional<Json> Json::FromCbor(std::string_view bytes, const JsonLimits& limits, std::string* error)
{
    Json j;
    if (!ParseWith(bytes, limits, Doc::input_format_t::cbor, error, j.doc_->root))
        return std::nullopt;
    return j;
}

std::string Json::ToCbor() const
{
    const Doc null;
    const std::vector<std::uint8_t> bytes = Doc::to_cbor(node_ ? *Raw(node_) : null);
    return std::string(bytes.begin(), bytes.end());
}

JsonType Json::Type() const
{
    if (!node_)
        return JsonType::Null;
    switch (Raw(node_)->type())
    {
    case Doc::value_t::boolean:
        return JsonType::Bool;
    case Doc::value_t::number_integer:
    case Doc::value_t::number_unsigned:
    case Doc::value_t::number_float:
        return JsonType::Number;
    case Doc::value_t::string:
        return JsonType::String;
    case Doc::value_t::array:
        return JsonType::Array;
    case Doc::value_t::object:
        return JsonType::Object;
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
    // The library counts unsigned numbers as integers too, so this also holds for numbers that Int
    // refuses as too large.
    return node_ && Raw(node_)->is_number_integer();
}

// True for a member whose value is null, which Type on the result of Get cannot tell from a
// missing one.
bool Json::Has(std::string_view key) const
{
    return node_ && Raw(node_)->is_object() && Raw(node_)->contains(key);
}

Json Json::Get(std::string_view key) const
{
    // Built before the lookup so that a miss can still say where it was: Get("a").Get("b") on an
    // empty root object gives "/a/b".
    std::string path = path_ + "/" + EscapePointerToken(key);
    if (node_ && Raw(node_)->is_object())
    {
        auto it = Raw(node_)->find(key);
        if (it != Raw(node_)->end())
            return Json(doc_, reinterpret_cast<Node*>(&*it), std::move(path));
    }
    return Json(doc_, nullptr, std::move(path));
}

Json Json::At(std::size_t index) const
{
    std::string path = path_ + "/" + std::to_string(index);
    if (node_ && Raw(node_)->is_array() && index < Raw(node_)->size())
        return Json(doc_, reinterpret_cast<Node*>(&(*Raw(node_))[index]), std::move(path));
    return Json(doc_, nullptr, std::move(path));
}

std::size_t Json::Size() const
{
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

std::vector<Json> Json::Elements() const
{
    std::vector<Json> elements;
    // Size also counts object members, so the array test keeps an object from giving a list of
    // null views.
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

std::optional<int64_t> Json::Int() const
{
    if (!node_)
        return std::nullopt;
    const Doc& j = *Raw(node_);
    // Must come before the signed test, which accepts unsigned numbers too. Parsed integers
    // without a minus sign are stored unsigned; 9223372036854775808, one past the int64_t maximum,
    // gives an empty result here instead of turning negative.
    if (j.is_number_unsigned())
    {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (j.is_number_integer())
        return j.get<int64_t>();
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

bool Json::Set(std::string_view key, const Json& value)
{
    if (!node_)
        return false;
    Doc& j = *Raw(node_);
    if (j.is_null())
        j = Doc::object();
    if (!j.is_object())
        return false;
    // Copied first: the value may be a view into this same document.
    Doc copy = value.node_ ? *Raw(value.node_) : Doc();
    // An existing key keeps its place and gets the new value; a new key goes at the end.
    j[std::string(key)] = std::move(copy);
    return true;
}

bool Json::Push(const Json& value)
{
    if (!node_)
        return false;
    Doc& j = *Raw(node_);
    if (j.is_null())
        j = Doc::array();
    if (!j.is_array())
        return false;
    // Copied before the array grows, since the value may be one of its own elements and growth can
    // move them.
    Doc copy = value.node_ ? *Raw(value.node_) : Doc();
    j.push_back(std::move(copy));
    return true;
}

bool Json::Erase(std::string_view key)
{
    if (!node_ || !Raw(node_)->is_object())
        return false;
    return Raw(node_)->erase(std::string(key)) > 0;
}

std::string Json::Dump(int indent) const
{
    const Doc null;
    const Doc& j = node_ ? *Raw(node_) : null;
    return j.dump(indent, ' ', false, Doc::error_handler_t::replace);
}

// An absent value equals an explicit null. Numbers compare by value across kinds, so 3 equals 3.0.
bool Json::operator==(const Json& other) const
{
    const Doc null;
    const Doc& a = node_ ? *Raw(node_) : null;
    const Doc& b = other.node_ ? *Raw(other.node_) : null;
    return a == b;
}

} // namespace engine
