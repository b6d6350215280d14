#pragma once
// A JSON document that never throws: parse (JSON text or CBOR, with bounds for outside input),
// read with typed getters that answer "absent" on a missing key or a wrong type, build and write.
// Objects keep their members in the order written. Values are views into a shared document, so a
// child read from an object stays valid while any view of the document lives, and each view knows
// its place in the document as a JSON pointer ("/root/children/2/size") for error messages.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

enum class JsonType
{
    Null,
    Bool,
    Number,
    String,
    Array,
    Object
};

// Bounds for reading outside input; 0 is no bound.
struct JsonLimits
{
    std::size_t maxBytes = 0;
    std::size_t maxDepth = 0;       // nested arrays and objects
    std::size_t maxStringBytes = 0; // each text and key
    std::size_t maxEntries = 0;     // declared size of an array or object (binary formats)
};

class Json
{
public:
    // A null value in a document of its own.
    Json();
    Json(bool value);
    Json(int value);
    Json(int64_t value);
    Json(uint64_t value);
    Json(double value);
    Json(const char* value);
    Json(std::string_view value);
    Json(const std::string& value);
    static Json Object();
    static Json Array();

    // Empty optional on malformed text, with the reason (line and column) in `error`.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    static std::optional<Json> Parse(std::string_view text, const JsonLimits& limits, std::string* error);
    // The same document in CBOR, the compact binary form the save file uses.
    static std::optional<Json> FromCbor(std::string_view bytes, const JsonLimits& limits = {},
                                        std::string* error = nullptr);
    std::string ToCbor() const;

    JsonType Type() const;
    // "null", "bool", "number", "string", "array", "object": for messages.
    static const char* TypeName(JsonType type);
    bool IsNull() const { return Type() == JsonType::Null; }
    bool IsBool() const { return Type() == JsonType::Bool; }
    bool IsNumber() const { return Type() == JsonType::Number; }
    bool IsInteger() const; // a number written without a fraction or exponent
    bool IsString() const { return Type() == JsonType::String; }
    bool IsArray() const { return Type() == JsonType::Array; }
    bool IsObject() const { return Type() == JsonType::Object; }

    // Reading. A missing key, an index out of range or a non-container gives a null view whose path
    // still names the place asked for.
    bool Has(std::string_view key) const;
    Json Get(std::string_view key) const;
    Json At(std::size_t index) const;
    // Elements of an array, members of an object; 0 otherwise.
    std::size_t Size() const;
    // Keys of an object in the order they were written; empty otherwise.
    std::vector<std::string> Keys() const;
    std::vector<std::pair<std::string, Json>> Members() const;
    std::vector<Json> Elements() const;

    // Empty when the value is not of that type. Int takes integers only ("3", not "3.0") that fit.
    std::optional<bool> Bool() const;
    std::optional<double> Number() const;
    std::optional<int64_t> Int() const;
    std::optional<std::string> String() const;
    bool BoolOr(bool fallback) const { return Bool().value_or(fallback); }
    double NumberOr(double fallback) const { return Number().value_or(fallback); }
    int64_t IntOr(int64_t fallback) const { return Int().value_or(fallback); }
    std::string StringOr(std::string fallback) const;

    // Writing. Set turns a null value into an object and Push into an array; on any other type
    // they do nothing and return false. The value is copied in.
    bool Set(std::string_view key, const Json& value);
    bool Push(const Json& value);
    bool Erase(std::string_view key);

    // Compact text with indent < 0, else pretty-printed. Text that is not valid UTF-8 is written
    // with replacement characters rather than failing.
    std::string Dump(int indent = -1) const;

    // The place of this value in its document, as a JSON pointer ("" for the root).
    const std::string& Path() const { return path_; }

    bool operator==(const Json& other) const;

    // Opaque: defined in the source.
    struct Document;
    struct Node;

private:
    Json(std::shared_ptr<Document> doc, Node* node, std::string path);
    Node* Own(); // this value as a writable node
    std::shared_ptr<Document> doc_;
    Node* node_ = nullptr; // null: absent value
    std::string path_;
};

} // namespace engine
