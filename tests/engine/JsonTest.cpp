/*
 * Reads, builds and writes JSON documents from inline text and checks what comes back. Typed
 * getters answer with an empty result when the stored kind does not match, and steps through
 * missing members or indexes yield null values that can be stepped through again. A value also
 * knows its path from the root, with or without content there. Broken text gives no document but
 * fills the error string, and a document built in code must equal itself after being written and
 * parsed again.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
using engine::Json;
using engine::JsonType;

TEST(JsonTest, ReadsTypedValuesAndAnswersAbsentOnWrongTypes)
{
    std::string error;
    auto doc = Json::Parse(R"({"name": "Varnholt", "crew": 12, "speed": 4.5, "big": 18446744073709551615,
                             "flag": true, "list": [1, "two", null], "nested": {"a/b": {"c": 3.0}}})",
                           &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->Get("name").String(), "Varnholt");
    EXPECT_EQ(doc->Get("crew").Int(), 12);
    EXPECT_EQ(doc->Get("speed").Number(), 4.5);
    EXPECT_FALSE(doc->Get("speed").Int()) << "4.5 is not a whole number";
    EXPECT_FALSE(doc->Get("nested").Get("a/b").Get("c").Int()) << "3.0 is written as a fraction";
    EXPECT_EQ(doc->Get("nested").Get("a/b").Get("c").Number(), 3.0);
    // The value is 2^64 - 1, while a signed 64-bit number ends at 2^63 - 1, so the answer must be
    // empty rather than wrap round to -1.
    EXPECT_FALSE(doc->Get("big").Int()) << "does not fit a signed 64-bit number";
    EXPECT_EQ(doc->Get("flag").Bool(), true);
    EXPECT_FALSE(doc->Get("name").Int());
    EXPECT_FALSE(doc->Get("crew").String());
    EXPECT_FALSE(doc->Get("flag").Number());
    EXPECT_EQ(doc->Get("list").Size(), 3u);
    EXPECT_EQ(doc->Get("list").At(1).StringOr("?"), "two");
    EXPECT_TRUE(doc->Get("list").At(2).IsNull());
    // The list has indexes 0 to 2, so 9 is out of range. It answers just as the stored null at
    // index 2 does, which means IsNull alone cannot tell a written null from a missing element.
    EXPECT_TRUE(doc->Get("list").At(9).IsNull());
    EXPECT_TRUE(doc->Get("missing").Get("deeper").At(0).IsNull()) << "reading through absent values never fails";
    EXPECT_EQ(doc->Get("name").Get("x").Type(), JsonType::Null);
    EXPECT_EQ(doc->Keys().size(), 7u);
}

TEST(JsonTest, PathsNameThePlaceInTheDocument)
{
    auto doc = Json::Parse(R"({"root": {"children": [{}, {"a/b~c": 1}]}})");
    ASSERT_TRUE(doc);
    const Json child = doc->Get("root").Get("children").At(1);
    EXPECT_EQ(child.Path(), "/root/children/1");
    // A slash inside a key would look like one more level, so it is written as ~1, and the tilde
    // that marks the escape becomes ~0: "a/b~c" turns into "a~1b~0c".
    EXPECT_EQ(child.Get("a/b~c").Path(), "/root/children/1/a~1b~0c");
    EXPECT_EQ(child.Get("size").Path(), "/root/children/1/size") << "an absent value still names where it was sought";
    EXPECT_EQ(doc->Path(), "");
    auto members = child.Members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].second.Path(), "/root/children/1/a~1b~0c");
}

TEST(JsonTest, MalformedTextGivesAnErrorWithItsPlace)
{
    // Empty text counts as an error too, not as a null document, and so does a literal cut short.
    const std::string cases[] = {"", "{", R"({"a": 1,})", R"({"a" 1})", "[1, 2", R"({"a": "unterminated)", "nul"};
    for (const std::string& text : cases)
    {
        std::string error;
        EXPECT_FALSE(Json::Parse(text, &error)) << text;
        EXPECT_NE(error.find("parse error"), std::string::npos) << text << " -> " << error;
    }
    std::string error;
    // The two line breaks before "oops" put the fault on the third line.
    EXPECT_FALSE(Json::Parse("{\n  \"a\": 1,\n  oops\n}", &error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(JsonTest, BuildsAndWritesADocumentThatReadsBack)
{
    Json doc = Json::Object();
    EXPECT_TRUE(doc.Set("name", "Brig"));
    EXPECT_TRUE(doc.Set("guns", 12));
    EXPECT_TRUE(doc.Set("ratio", 0.25));
    EXPECT_TRUE(doc.Set("sunk", false));
    Json list = Json::Array();
    EXPECT_TRUE(list.Push(Json(int64_t{-5})));
    EXPECT_TRUE(list.Push(Json("quote \" and \n line")));
    EXPECT_TRUE(doc.Set("list", list));
    Json nested;
    EXPECT_TRUE(nested.Set("deep", true)) << "a null value becomes an object";
    EXPECT_TRUE(doc.Set("nested", nested));
    EXPECT_FALSE(doc.Get("name").Set("x", 1)) << "a string takes no members";
    EXPECT_FALSE(doc.Push(1)) << "an object is no array";
    EXPECT_FALSE(doc.Get("absent").Set("x", 1));
    EXPECT_TRUE(doc.Set("self", doc.Get("list"))) << "a view of the same document is copied first";

    for (int indent : {-1, 2})
    {
        auto back = Json::Parse(doc.Dump(indent));
        ASSERT_TRUE(back) << doc.Dump(indent);
        EXPECT_TRUE(*back == doc);
        EXPECT_EQ(back->Get("list").At(1).String(), "quote \" and \n line");
        EXPECT_EQ(back->Get("self").At(0).Int(), -5);
        EXPECT_EQ(back->Get("nested").Get("deep").Bool(), true);
    }
    EXPECT_TRUE(doc.Erase("self"));
    EXPECT_FALSE(doc.Has("self"));
    // The byte 0xFF never occurs in valid UTF-8. EF BF BD is the encoding of U+FFFD, the
    // replacement character.
    EXPECT_EQ(Json("bad \xff byte").Dump(), "\"bad \xEF\xBF\xBD byte\"") << "invalid UTF-8 is replaced, not thrown";
}

} // namespace
