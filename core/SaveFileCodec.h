#pragma once
// Private to the save file: the byte form of a SaveData graph. Each record is a CBOR map whose
// first key "$type" names it, followed by its fields by name in declaration order; nulls stay
// nulls. The reader accepts only the known record types, exact field sets, strict value types
// and bounded sizes, so a damaged or foreign file is refused rather than half-read.
#include "core/SaveData.h"

#include <memory>
#include <string>
#include <string_view>

namespace game::savefile
{

std::string Encode(const SaveData& record);
// Null, with the reason in why, when the bytes are not one whole SaveData graph.
std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& why);

} // namespace game::savefile
