/*
 * Defines the one value type that calls and properties share, and the conversions around it.
 * ValueTypeFor gives the tag for a C++ type at compile time, ToValue packs an argument and
 * FromValue unpacks it. These three test types in the same order and must change together, or a
 * value would be stored under one tag and read as another.
 */
#pragma once
// Typed values carried by remote calls and room properties: int, float, string, bool, 2D vector.
// Enumerations travel as int.
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace net
{

using Value = std::variant<int32_t, float, std::string, bool, engine::Vec2>;
using Properties = std::map<std::string, Value, std::less<>>;

// The numbers are the positions of the alternatives in Value, and WireWriter sends that same index
// as the tag byte. Reordering either list alone makes TypeOf name the wrong type.
enum class ValueType : uint8_t
{
    Int = 0,
    Float = 1,
    String = 2,
    Bool = 3,
    Vec2 = 4
};

inline ValueType TypeOf(const Value& v)
{
    return static_cast<ValueType>(v.index());
}
const char* ValueTypeName(ValueType type);

// The wire type of a handler parameter or call argument.
template <class T> constexpr ValueType ValueTypeFor()
{
    using U = std::remove_cvref_t<T>;
    // bool comes first because is_integral is true for it as well; later in the chain it would be
    // taken for an int.
    if constexpr (std::is_same_v<U, bool>)
        return ValueType::Bool;
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>)
        return ValueType::Int;
    else if constexpr (std::is_floating_point_v<U>)
        return ValueType::Float;
    else if constexpr (std::is_same_v<U, engine::Vec2>)
        return ValueType::Vec2;
    else
    {
        static_assert(std::is_convertible_v<U, std::string>,
                      "remote call arguments are int, float, string, bool, Vec2 or enums");
        return ValueType::String;
    }
}

template <class T> Value ToValue(const T& v)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return Value{v};
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>)
        return Value{static_cast<int32_t>(v)};
    else if constexpr (std::is_floating_point_v<U>)
        return Value{static_cast<float>(v)};
    else if constexpr (std::is_same_v<U, engine::Vec2>)
        return Value{v};
    else
        return Value{std::string(v)};
}

// Reads a value already checked to have ValueTypeFor<T>().
template <class T> std::remove_cvref_t<T> FromValue(const Value& v)
{
    using U = std::remove_cvref_t<T>;
    // std::get throws std::bad_variant_access when v holds another type, hence the check that must
    // come before this call.
    if constexpr (std::is_same_v<U, bool>)
        return std::get<bool>(v);
    else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>)
        return static_cast<U>(std::get<int32_t>(v));
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<U>(std::get<float>(v));
    else if constexpr (std::is_same_v<U, engine::Vec2>)
        return std::get<engine::Vec2>(v);
    else
        return U(std::get<std::string>(v));
}

} // namespace net
