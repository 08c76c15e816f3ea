/*
 * Checks how records become JSON, as text or as a document, and how they are read back from
 * either. Sample gathers scalars, vectors, an enum, nested and shared records and containers, and
 * Filled gives them telling values; Prefilled shows what a read does to content already there. The
 * JsonFormRead tests run once per reader through Read, so both are held to the same rules. The
 * text tests after them take the document parser as the measure of what the text reader must
 * accept.
 */
#include "core/json/json_form.h"

#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Velkor {
namespace {

using nlohmann::json;

// The gap before Blue keeps its code 7 apart from its position, so a writer that mixed up the two
// would be caught.
VELKOR_ENUM(Hue, None = -1, Red = 0, Green = 1, Blue = 7)

struct Inner {
    std::int32_t count = 0;
    // A default that isn't empty lets the tests tell a label left alone from one that was cleared.
    std::string label = "inner";
};
VELKOR_RECORD(Inner, count, label)

struct Sample {
    bool flag = false;
    std::int32_t small = 0;
    std::int64_t big = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string text;
    glm::vec2 flat{0.0f};
    glm::vec3 point{0.0f};
    Hue hue = Hue::None;
    Inner inner;
    // This pointer starts with an object and the next one without, so a read can show both cases:
    // filling what is there and making what isn't.
    std::shared_ptr<Inner> shared = std::make_shared<Inner>();
    std::shared_ptr<Inner> missing;
    std::vector<std::int32_t> numbers;
    std::vector<std::shared_ptr<Inner>> items;
    std::map<Hue, std::int32_t> byHue;
    std::map<std::string, Inner> byName;
};
// The exact text in FreshRecordWritesEveryFieldInOrder depends on this order, so a member added or
// moved here changes that string too.
VELKOR_RECORD(Sample, flag, small, big, ratio, precise, text, flat, point, hue, inner, shared, missing,
              numbers, items, byHue, byName)

struct Base {
    std::int32_t id = 0;
};
VELKOR_RECORD(Base, id)

struct Derived : Base {
    std::string name;
};
// Lists only the member Derived adds; id comes in through Base and is written ahead of name.
VELKOR_RECORD_DERIVED(Derived, Base, name)

// A record whose constructor fills its containers, as the profile has.
struct Prefilled {
    std::vector<std::int32_t> values{1, 2};
    std::vector<std::shared_ptr<Inner>> inners{std::make_shared<Inner>()};
    std::map<std::string, std::int32_t> counts{{"kept", 1}, {"changed", 2}};
    std::map<Hue, Inner> innersByHue{{Hue::Red, Inner{5, "red"}}};
};
VELKOR_RECORD(Prefilled, values, inners, counts, innersByHue)

Sample Filled() {
    Sample s;
    s.flag = true;
    s.small = -42;
    // The largest 64-bit value has no exact double, so a detour through floating point would
    // change it.
    s.big = std::numeric_limits<std::int64_t>::max();
    // 0.1f has no exact binary form, and widened to double it prints as 0.10000000149011612, which
    // shows whether a float was written as a float.
    s.ratio = 0.1f;
    s.precise = 1.0 / 3.0;
    // Mixes characters that JSON must escape with UTF-8 sequences of two and three bytes.
    s.text = "quote\" slash\\ tab\t ünï 번개";
    s.flat = {1.5f, -2.0f};
    s.point = {0.3f, 1e-30f, -7.0f};
    s.hue = Hue::Blue;
    s.inner = {3, "three"};
    s.shared->count = 9;
    s.numbers = {4, 5, 6};
    // The null entry has to keep its place in the list and not be dropped.
    s.items = {std::make_shared<Inner>(Inner{1, "a"}), nullptr};
    s.byHue = {{Hue::Red, 1}, {Hue::Blue, 2}};
    s.byName = {{"x", Inner{8, "eight"}}};
    return s;
}

TEST(JsonFormWrite, FreshRecordWritesEveryFieldInOrder) {
    // Whole floats are written without a fraction, an empty pointer as null and Hue::None as its
    // code -1. Empty containers are still written, so no member goes missing from the text.
    EXPECT_EQ(
        ToJsonText(Sample{}),
        R"({"flag":false,"small":0,"big":0,"ratio":0,"precise":0,"text":"","flat":{"x":0,"y":0},)"
        R"("point":{"x":0,"y":0,"z":0},"hue":-1,"inner":{"count":0,"label":"inner"},)"
        R"("shared":{"count":0,"label":"inner"},"missing":null,"numbers":[],"items":[],"byHue":{},"byName":{}})");
}

TEST(JsonFormWrite, EnumerationsAreCodesExceptAsKeys) {
    const json j = ToJson(Filled());
    EXPECT_EQ(j["hue"], 7);
    EXPECT_EQ(j["byHue"], json({{"Red", 1}, {"Blue", 2}}));
}

TEST(JsonFormWrite, BaseMembersComeFirst) {
    Derived d;
    d.id = 4;
    d.name = "four";
    EXPECT_EQ(ToJsonText(d), R"({"id":4,"name":"four"})");
}

TEST(JsonFormWrite, DocumentEqualsParsedText) {
    const Sample s = Filled();
    // For the two to be equal, the document must hold the double that the short text 0.1 parses
    // to, not the slightly larger one that comes from widening 0.1f.
    EXPECT_EQ(ToJson(s), json::parse(ToJsonText(s)));
    EXPECT_EQ(ToJson(s).dump().find("0.10000000149"), std::string::npos) << "floats keep their short form";
}

TEST(JsonFormWrite, AppendKeepsWhatIsInTheBuffer) {
    // The bracket stands for text a caller has already written; an append that cleared the buffer
    // first would lose it.
    std::string out = "[";
    AppendJsonText(out, Base{});
    EXPECT_EQ(out, R"([{"id":0})");
}

TEST(JsonFormRoundTrip, WriteReadWriteIsStable) {
    const Sample s = Filled();
    const std::string text = ToJsonText(s);
    Sample back;
    ASSERT_TRUE(TryFromJsonText(text, back));
    // Comparing the two texts covers the written members at once. The checks after it look at
    // single values, since a mistake made alike in writing and reading could leave the texts
    // equal.
    EXPECT_EQ(ToJsonText(back), text);
    EXPECT_EQ(back.big, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(back.precise, 1.0 / 3.0);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1], nullptr);
    EXPECT_EQ(back.byName.at("x").label, "eight");
}

TEST(JsonFormRoundTrip, FloatsReadBackBitForBit) {
    // These are the hard spots: fractions without an exact binary form, the limits of the normal
    // range, the smallest subnormal and negative zero. 16777216 is 2 to the power 24, beyond which
    // floats begin to skip whole numbers.
    const float cases[] = {0.1f,
                           1.0f / 3.0f,
                           -2.5e-7f,
                           16777216.0f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           -0.0f};
    for (const float f : cases) {
        Sample s;
        s.ratio = f;
        Sample viaText, viaDocument;
        ASSERT_TRUE(TryFromJsonText(ToJsonText(s), viaText));
        // Going through dump and parse makes the document's number pass through text as well
        // before it is narrowed to float again.
        FromJson(json::parse(ToJson(s).dump()), viaDocument);
        // The bits are compared because -0.0f == 0.0f is true, so comparing the floats would miss
        // a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(viaText.ratio), std::bit_cast<std::uint32_t>(f)) << f;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(viaDocument.ratio), std::bit_cast<std::uint32_t>(f)) << f;
    }
}

TEST(JsonFormRoundTrip, NonFiniteFloatsBecomeNullAndReadAsNaN) {
    Sample s;
    // JSON can't express infinity or NaN. Both become null, so the difference between them is lost
    // and infinity comes back as NaN.
    s.ratio = std::numeric_limits<float>::infinity();
    s.precise = std::nan("");
    const std::string text = ToJsonText(s);
    EXPECT_NE(text.find(R"("ratio":null,"precise":null)"), std::string::npos);
    EXPECT_TRUE(ToJson(s)["ratio"].is_null());
    Sample back;
    ASSERT_TRUE(TryFromJsonText(text, back));
    // Null is accepted for a floating-point member, while for text it is an error, as
    // WrongTypesFailNamingTheMember shows.
    EXPECT_TRUE(std::isnan(back.ratio));
    EXPECT_TRUE(std::isnan(back.precise));
}

TEST(JsonFormRoundTrip, StringsSurviveEscaping) {
    // The length 8 given for the string with a zero byte counts three letters, the zero and four
    // more letters; without it the string would end at the zero.
    const std::string cases[] = {
        "",
        "plain",
        "\"quoted\"",
        "back\\slash",
        "line\nfeed\r\ttab\b\f",
        std::string("nul\0byte", 8),
        "\x01\x1f control",
        "Ёжик ΖέφυροςX ツバメ 별빛",
        "emoji \xF0\x9F\x9A\x80",
        "/slash/",
    };
    for (const std::string& text : cases) {
        Inner in;
        in.label = text;
        Inner back;
        ASSERT_TRUE(TryFromJsonText(ToJsonText(in), back)) << ToJsonText(in);
        EXPECT_EQ(back.label, text);
        EXPECT_EQ(ToJson(in)["label"], text);
    }
}

TEST(JsonFormRoundTrip, IllFormedUtf8IsReplacedNotPassedOn) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // Each bad sequence turns into U+FFFD, the bytes EF BF BD. A sequence cut short gives one of
    // them, but the overlong form gives two and the surrogate three, one per byte, so the text can
    // grow. The last case is well formed and must stay as it is.
    const Case cases[] = {
        {"a\xFFz", "a\xEF\xBF\xBDz"},                              // never a UTF-8 byte
        {"\xC3", "\xEF\xBF\xBD"},                                  // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"ok \xC3\xA9", "ok \xC3\xA9"},
    };
    for (const auto& c : cases) {
        Inner in;
        in.label = c.input;
        Inner back;
        ASSERT_TRUE(TryFromJsonText(ToJsonText(in), back));
        EXPECT_EQ(back.label, c.expected);
        EXPECT_EQ(ToJson(in)["label"].get<std::string>(), c.expected);
        // By default dump throws on ill-formed UTF-8, so this shows that the bytes were replaced
        // when the document was built, not left for the printing step.
        EXPECT_NO_THROW(ToJson(in).dump());
    }
}

// Every reading rule holds for both readers: straight from text, and from a parsed document.
class JsonFormRead : public ::testing::TestWithParam<bool> {
protected:
    // The test parameter picks the reader: true parses a document first, false reads the text
    // directly. A failed document read throws, while a failed text read trips the assertion. That
    // assertion leaves only this function, so the calling test carries on with its own checks.
    template <class T>
    void Read(std::string_view text, T& value) {
        if (GetParam()) {
            FromJson(json::parse(text), value);
        } else {
            std::string error;
            ASSERT_TRUE(TryFromJsonText(text, value, &error)) << error;
        }
    }
};

// Bool supplies false and true, so each JsonFormRead test is listed once with the suffix Text and
// once with Document.
INSTANTIATE_TEST_SUITE_P(Readers, JsonFormRead, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Document" : "Text"; });

TEST_P(JsonFormRead, AbsentKeepDefaultsUnknownIgnoredOrderFree) {
    Sample s;
    // The unknown object has to be skipped whole, however deep it goes, or the text reader would
    // lose its place before small. The two known members also come in the reverse of the record's
    // order.
    Read(R"({"unknown":{"deep":[1,{"x":[]}]},"small":5,"flag":true,"extra":null})", s);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.small, 5);
    EXPECT_EQ(s.inner.label, "inner");
    ASSERT_NE(s.shared, nullptr);
    EXPECT_EQ(s.hue, Hue::None);
    EXPECT_TRUE(s.numbers.empty());
}

TEST_P(JsonFormRead, NestedRecordsAreReadIntoTheExistingObject) {
    Sample s;
    // The address is remembered to show that the read fills the object already there, so other
    // holders of the pointer see the new count.
    const Inner* before = s.shared.get();
    Read(R"({"shared":{"count":2},"missing":{"label":"made"},"inner":{"count":6}})", s);
    EXPECT_EQ(s.shared.get(), before);
    EXPECT_EQ(s.shared->count, 2);
    EXPECT_EQ(s.shared->label, "inner");
    ASSERT_NE(s.missing, nullptr);
    EXPECT_EQ(s.missing->label, "made");
    EXPECT_EQ(s.inner.count, 6);

    // An explicit null differs from an absent member: it drops the object, where absence would
    // leave it alone.
    Read(R"({"shared":null})", s);
    EXPECT_EQ(s.shared, nullptr);
}

TEST_P(JsonFormRead, VectorsAreReplacedAndAbsentComponentsAreZero) {
    Sample s;
    // A vector isn't merged the way a nested record is. Reading only y as 5 over (1, 2, 3) gives
    // (0, 5, 0), not (1, 5, 3), and the surplus z given for flat is ignored.
    s.point = {1, 2, 3};
    Read(R"({"point":{"y":5},"flat":{"x":1,"y":2,"z":9}})", s);
    EXPECT_EQ(s.point, glm::vec3(0, 5, 0));
    EXPECT_EQ(s.flat, glm::vec2(1, 2));
}

TEST_P(JsonFormRead, ContainersAreAppendedToAndAddedTo) {
    Prefilled p;
    // Copying the pointer makes a second owner, so the object stays alive and the later comparison
    // can't match a new one placed at the same address.
    const auto firstInner = p.inners[0];
    Read(R"({"values":[3],"inners":[{"count":4},null],)"
         R"("counts":{"changed":20,"new":3},"innersByHue":{"Red":{"count":6},"Green":{}}})",
         p);
    // Lists grow: [3] read over {1, 2} gives {1, 2, 3}. A caller that wants only the values from
    // the text has to start with an empty list.
    EXPECT_EQ(p.values, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(p.inners.size(), 3u);
    EXPECT_EQ(p.inners[0], firstInner);
    EXPECT_EQ(p.inners[1]->count, 4);
    EXPECT_EQ(p.inners[2], nullptr);
    // Maps merge by key: changed goes from 2 to 20, new is added and kept stays, as the text
    // doesn't mention it.
    EXPECT_EQ(p.counts, (std::map<std::string, std::int32_t>{{"kept", 1}, {"changed", 20}, {"new", 3}}));
    // An entry already there is read into, like any nested record.
    EXPECT_EQ(p.innersByHue.at(Hue::Red).count, 6);
    EXPECT_EQ(p.innersByHue.at(Hue::Red).label, "red");
    // Green had no entry, so one is made from Inner's defaults and the empty object changes
    // nothing in it.
    EXPECT_EQ(p.innersByHue.at(Hue::Green).label, "inner");
}

TEST_P(JsonFormRead, NullListsAndDictionariesReadAsEmptyAndTheRestReads) {
    Prefilled p;
    // Null throws away what the constructor put in, unlike a list or an object, whose content is
    // added to it.
    Read(R"({"values":null,"inners":null,"counts":null,"innersByHue":null})", p);
    EXPECT_TRUE(p.values.empty());
    EXPECT_TRUE(p.inners.empty());
    EXPECT_TRUE(p.counts.empty());
    EXPECT_TRUE(p.innersByHue.empty());

    Sample s;
    // small and text come after nulls to show that the reader goes on correctly past them.
    Read(R"({"numbers":null,"small":4,"items":null,"byHue":null,"byName":null,"text":"after"})", s);
    EXPECT_EQ(s.small, 4);
    EXPECT_EQ(s.text, "after");
    EXPECT_TRUE(s.numbers.empty());
    EXPECT_TRUE(s.items.empty());
}

TEST_P(JsonFormRead, NumbersInAnyForm) {
    Sample s;
    // The value counts, not the spelling: 3.0 and 1e2 have no fraction, so they fit integer
    // members, and 1.0 works as an enum code. 1e-400 is too small for a double and reads as zero,
    // whereas a number too large for one is malformed.
    Read(R"({"small":3.0,"big":-9223372036854775808,"hue":1.0,"ratio":2,"precise":-1.5E-3,)"
         R"("numbers":[2147483647,-2147483648,1e2,0],"flat":{"x":1e-400,"y":-0}})",
         s);
    EXPECT_EQ(s.small, 3);
    EXPECT_EQ(s.big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.hue, Hue::Green);
    EXPECT_EQ(s.ratio, 2.0f);
    EXPECT_EQ(s.precise, -1.5e-3);
    EXPECT_EQ(s.numbers, (std::vector<std::int32_t>{2147483647, -2147483648, 100, 0}));
    EXPECT_EQ(s.flat, glm::vec2(0.0f));
}

TEST_P(JsonFormRead, EscapedTextIsDecoded) {
    Sample s;
    Read(R"({"te\u0078t":"a\"b\\c\/d\n\u00e9\ud83d\ude80","byName":{"k\u00e9y":{}}})", s);
    EXPECT_EQ(s.text, "a\"b\\c/d\n\xC3\xA9\xF0\x9F\x9A\x80");
    EXPECT_EQ(s.byName.count("k\xC3\xA9y"), 1u);
}

// Wrong-typed members fail the whole read with JsonFormError naming the member; nothing is skipped.
TEST_P(JsonFormRead, WrongTypesFailNamingTheMember) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Paths join members with dots, count list positions from zero in brackets and use map keys
    // like member names, so items[1].count is the count of the second item. 3000000000 is too
    // large for 32 signed bits and 9223372036854775808 is one past the 64-bit limit; both fail and
    // don't wrap. The last case fails at the root, where the path is empty.
    const Case cases[] = {
        {R"({"flag":1})", "flag"},
        {R"({"small":"3"})", "small"},
        {R"({"small":3.5})", "small"},
        {R"({"small":3000000000})", "small"},
        {R"({"big":9223372036854775808})", "big"},
        {R"({"ratio":"fast"})", "ratio"},
        {R"({"text":null})", "text"},
        {R"({"hue":"Red"})", "hue"},
        {R"({"flat":[1,2]})", "flat"},
        {R"({"point":{"x":"a"}})", "point.x"},
        {R"({"inner":[]})", "inner"},
        {R"({"shared":{"label":4}})", "shared.label"},
        {R"({"numbers":{}})", "numbers"},
        {R"({"numbers":[1,true]})", "numbers[1]"},
        {R"({"items":[{},{"count":false}]})", "items[1].count"},
        {R"({"byHue":{"Purple":1}})", "byHue.Purple"},
        {R"({"byName":{"x":{"count":"1"}}})", "byName.x.count"},
        {R"([1,2])", ""},
    };
    for (const auto& c : cases) {
        Sample s;
        std::string error;
        if (GetParam()) {
            try {
                FromJson(json::parse(c.text), s);
                ADD_FAILURE() << "no error for " << c.text;
            } catch (const JsonFormError& e) {
                EXPECT_EQ(e.path(), c.path) << c.text;
                error = e.what();
            }
        } else {
            EXPECT_FALSE(TryFromJsonText(c.text, s, &error)) << c.text;
        }
        // A message starts with the path and a colon, such as "point.x: ". At the root there is no
        // path to print, so it starts with the word expected.
        EXPECT_TRUE(error.starts_with(std::string(c.path) + (*c.path ? ": " : "expected"))) << error;
    }
}

TEST(JsonFormTextRead, MalformedTextFailsCleanly) {
    // Faults inside unknown members count too, so skipping a value still has to check its syntax.
    // 1e999 doesn't fit a double, and the two lone surrogates have no partner to form a character
    // with. The last text opens 100000 lists, which would strain the stack of a reader that
    // recurses once per level without a limit.
    const std::string cases[] = {
        "",
        "{",
        R"({"flag":})",
        R"({"flag":true} trailing)",
        R"({"flag":tru})",
        R"({'flag':true})",
        R"({"flag":true,})",
        R"({"numbers":[1,]})",
        R"({"unknown":{"a":1,"b" 2}})",
        R"({"small":01})",
        R"({"small":1.})",
        R"({"ratio":1e999})",
        R"({"unknown":[1e999]})",
        R"({"text":"\x"})",
        R"({"text":"\ud800"})",
        R"({"text":"\udc00"})",
        "{\"text\":\"a\xFF\"}",
        "{\"text\":\"raw\nline\"}",
        "{\"unknown\":" + std::string(100000, '['),
    };
    for (const std::string& text : cases) {
        // Checks the table itself: a text that the document parser accepts doesn't belong here.
        ASSERT_FALSE(json::accept(text)) << "not malformed: " << text.substr(0, 40);
        Sample s;
        std::string error;
        EXPECT_FALSE(TryFromJsonText(text, s, &error)) << text.substr(0, 40);
        EXPECT_TRUE(error.starts_with("malformed JSON at byte")) << error;
    }
}

// Whether an object in `text` names a member twice. The readers then differ on purpose: the
// document keeps the last value, the text reader reads each in turn.
bool HasDuplicateMember(const std::string& text) {
    struct Keys : nlohmann::json_sax<json> {
        // Works as a stack with one set of names per open object, so the same name in a nested or
        // neighbouring object isn't a duplicate. Arrays have no names and push nothing.
        std::vector<std::set<std::string>> open;
        bool duplicate = false;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return open.emplace_back(), true; }
        // insert reports false in second for a name already in the set. The flag is only ever
        // raised, and the comma operator makes the callback return true so that parsing goes on.
        bool key(string_t& k) override { return duplicate |= !open.back().insert(k).second, true; }
        bool end_object() override { return open.pop_back(), true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
            return false;
        }
    } keys;
    json::sax_parse(text, &keys);
    return keys.duplicate;
}

// The text reader must accept exactly what the document parser accepts, and read the same values.
TEST(JsonFormTextRead, AgreesWithTheDocumentParserOnMutatedText) {
    // The first seed is the writer's own compact output. The second adds unknown nested values,
    // escapes and loose spacing, so the edits also hit the skipping code.
    const std::string seeds[] = {
        ToJsonText(Filled()),
        R"({"unknown":[{"a":[1,-2.5e3,"\u00e9\ud83d\ude80"],"b":{"c":null,"d":[{}]}},true,null],"text":"e\"\\\/\n",)"
        R"( "numbers" : [ 0 , -0 , 1E2 ] , "missing" : {} ,"byHue":{"Green":-1}})",
    };
    const std::string alphabet = "{}[]\",:-+.019eEtrufalsn \\u\xC3\xA9\x80";
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = seeds[i % 2];
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            // The position may equal the length, which suits an insertion at the end; the other
            // two edits then change nothing. The added one also keeps the divisor above zero for
            // an empty text.
            const std::size_t at = rng() % (text.size() + 1);
            // Three draws in four come from the JSON-like alphabet, which keeps many texts nearly
            // valid; the rest can be any byte.
            const char c = rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
            switch (rng() % 3) {
                case 0:
                    if (at < text.size()) text[at] = c;
                    break;
                case 1:
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                    break;
                default:
                    if (at < text.size()) text.erase(at, 1);
            }
        }
        Sample viaText, viaDocument;
        const bool textRead = TryFromJsonText(text, viaText);
        // accept judges syntax alone. A member of the wrong type shows only in FromJson, so the
        // document counts as read when both succeed.
        bool documentRead = json::accept(text);
        if (documentRead && HasDuplicateMember(text)) continue;
        if (documentRead) {
            try {
                FromJson(json::parse(text), viaDocument);
            } catch (const JsonFormError&) {
                documentRead = false;
            }
        }
        ASSERT_EQ(textRead, documentRead) << text;
        if (textRead) {
            ++accepted;
            // Comparing the written text also works for NaN, which is written as null but never
            // equals itself.
            EXPECT_EQ(ToJsonText(viaText), ToJsonText(viaDocument)) << text;
        }
    }
    // Two readers that rejected everything would agree as well, so more than 1000 of the 20000
    // texts must have been read.
    EXPECT_GT(accepted, 1000) << "mutations too harsh to exercise the success path";
}

TEST(JsonFormTextRead, ParseRecordGivesNullAndLogsOnFailure) {
    engine::LogCapture log;
    EXPECT_EQ(ParseRecord<Inner>("{\"count\":"), nullptr);
    EXPECT_EQ(ParseRecord<Inner>(R"({"count":"x"})"), nullptr);
    // One entry for each failed call: the first text is cut short, the second is valid JSON with a
    // wrong type.
    EXPECT_EQ(log.Count("[JsonForm:ParseRecord]"), 2u);

    const auto inner = ParseRecord<Inner>(R"({"count":7})");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count, 7);
    EXPECT_EQ(inner->label, "inner");
}

TEST(JsonFormDocumentRead, MovingReadTakesTheStrings) {
    json j = json::parse(R"({"count":1,"label":"a label long enough to live on the heap"})");
    Inner in;
    // The document is handed over here, so j must not be expected to hold its old content
    // afterwards.
    FromJson(std::move(j), in);
    EXPECT_EQ(in.label, "a label long enough to live on the heap");
}

}  // namespace
}  // namespace Velkor
