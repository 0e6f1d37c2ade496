#include "sys/simd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/utf8_troubles.h"
#include "sys/utf8.h"

namespace vorlane::sys::simd {
namespace {

// The longest span: past the edges of the blocks of sixteen and thirty-two units, and of
// the four blocks some operations pass over at once.
constexpr size_t kLongest = 70;

// Spans of every length up to kLongest filled with filler, with sought at one place and,
// nine places on, at a second one where the span has room (a second hit is never the one
// a search finds), for every place, then a span of each length with none. Each span is
// passed with its length and the place.
template <typename Char>
void ForEachSpan(
    Char sought, Char filler,
    const std::function<void(const std::basic_string<Char>&, const std::string&)>& check) {
    for (size_t length = 0; length <= kLongest; ++length) {
        for (size_t place = 0; place <= length; ++place) {
            std::basic_string<Char> span(length, filler);
            if (place < length) {
                span[place] = sought;
                if (place + 9 < length) {
                    span[place + 9] = sought;
                }
            }
            check(span, "length " + std::to_string(length) +
                            (place < length ? " place " + std::to_string(place) : " none"));
        }
    }
}

// The units sought and the units around them: the record's marks, the blanks and the
// digits, each beside the unit next to it, and the ends of the unsigned range.
struct UnitPair {
    char16_t sought;
    char16_t filler;
};
constexpr UnitPair kUnitPairs[] = {
    {0x1F, 0x1E},     {0x1E, 0x1F},     {0x1D, 0x1E},     {u' ', u'a'},
    {u'0', u'/'},     {u'9', u':'},     {u'$', 0x1F},     {0x0000, 0xFFFF},
    {0xFFFF, 0x0000}, {0x0430, 0x0431}, {0x00FF, 0x0100},
};

// The checks of the operations on units, each against its plain twin, on one span and
// the pair it was made of.
struct UnitCheck {
    const char* name;
    void (*check)(std::u16string_view span, UnitPair pair, const std::string& where);
};

const UnitCheck kUnitChecks[] = {
    {"FindEqual",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         for (const char16_t c : {pair.sought, pair.filler}) {
             ASSERT_EQ(FindEqual(span, c), plain::FindEqual(span, c)) << where;
         }
     }},
    {"FindBelow",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         for (const char16_t limit : {pair.sought, static_cast<char16_t>(pair.sought + 1),
                                      pair.filler, char16_t{0}, char16_t{0xFFFF}}) {
             ASSERT_EQ(FindBelow(span, limit), plain::FindBelow(span, limit))
                 << where << " limit " << int{limit};
         }
     }},
    {"FindInRange",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         const char16_t s = pair.sought;
         const UnitPair ranges[] = {{s, s},
                                    {static_cast<char16_t>(s - 1), static_cast<char16_t>(s + 1)},
                                    {0, s},
                                    {s, 0xFFFF},
                                    {pair.filler, pair.filler},
                                    {s, static_cast<char16_t>(s - 1)}};
         for (const UnitPair range : ranges) {
             ASSERT_EQ(FindInRange(span, range.sought, range.filler),
                       plain::FindInRange(span, range.sought, range.filler))
                 << where << " range " << int{range.sought} << "-" << int{range.filler};
         }
     }},
    {"ForEachEqual",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         // Every hit, and the hits up to the second, where the walk is stopped.
         for (const size_t most : {size_t{1}, size_t{2}, kLongest}) {
             std::vector<size_t> hits;
             std::vector<size_t> plainHits;
             ForEachEqual(span, pair.sought, [&](size_t at) {
                 hits.push_back(at);
                 return hits.size() < most;
             });
             plain::ForEachEqual(span, pair.sought, [&](size_t at) {
                 plainHits.push_back(at);
                 return plainHits.size() < most;
             });
             ASSERT_EQ(hits, plainHits) << where << " most " << most;
         }
     }},
    {"CountEqual",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         for (const char16_t c : {pair.sought, pair.filler}) {
             ASSERT_EQ(CountEqual(span, c), plain::CountEqual(span, c)) << where;
         }
     }},
    {"WriteIndexesOf",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         for (const char16_t c : {pair.sought, pair.filler}) {
             std::vector<int> places(span.size() + 1, -1);
             std::vector<int> plainPlaces(span.size() + 1, -1);
             const int* end = WriteIndexesOf(span, c, places.data());
             const int* plainEnd = plain::WriteIndexesOf(span, c, plainPlaces.data());
             ASSERT_EQ(end - places.data(), plainEnd - plainPlaces.data()) << where;
             ASSERT_EQ(places, plainPlaces) << where;
         }
     }},
    {"AllInRange",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         const char16_t f = pair.filler;
         const UnitPair ranges[] = {{f, f},
                                    {static_cast<char16_t>(f - 1), static_cast<char16_t>(f + 1)},
                                    {u'0', u'9'},
                                    {0, 0xFFFF},
                                    {pair.sought, pair.sought}};
         for (const UnitPair range : ranges) {
             ASSERT_EQ(AllInRange(span, range.sought, range.filler),
                       plain::AllInRange(span, range.sought, range.filler))
                 << where << " range " << int{range.sought} << "-" << int{range.filler};
         }
     }},
    {"CopyReplacing",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         std::u16string out(span.size() + 8, u'#');
         std::u16string plainOut(span.size() + 8, u'#');
         CopyReplacing(span, out.data(), pair.sought, u'$');
         plain::CopyReplacing(span, plainOut.data(), pair.sought, u'$');
         ASSERT_EQ(out, plainOut) << where;
         std::u16string longOut(span.size() + 8, u'#');
         CopyReplacingLong(span, longOut.data(), pair.sought, u'$');
         ASSERT_EQ(longOut, plainOut) << where << " (CopyReplacingLong)";
     }},
    {"CopyEight and FillEight",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         for (size_t at = 0; at + 8 <= span.size(); ++at) {
             std::u16string out(10, u'#');
             std::u16string plainOut(10, u'#');
             CopyEight(span.data() + at, out.data() + 1);
             plain::CopyEight(span.data() + at, plainOut.data() + 1);
             ASSERT_EQ(out, plainOut) << where << " at " << at;
             FillEight(out.data() + 1, pair.sought);
             plain::FillEight(plainOut.data() + 1, pair.sought);
             ASSERT_EQ(out, plainOut) << where << " at " << at;
         }
     }},
    {"HoldsPairAtEvenPlace",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         // The pair that starts at the sought unit, whether that place is even or odd.
         const char16_t pairs[][2] = {{pair.sought, pair.filler},
                                      {pair.filler, pair.sought},
                                      {pair.sought, pair.sought},
                                      {pair.filler, pair.filler}};
         for (const auto& code : pairs) {
             ASSERT_EQ(HoldsPairAtEvenPlace(span, code[0], code[1]),
                       plain::HoldsPairAtEvenPlace(span, code[0], code[1]))
                 << where;
         }
     }},
    {"EqualMask16 and EitherMask16",
     [](std::u16string_view span, UnitPair pair, const std::string& where) {
         for (size_t at = 0; at + 16 <= span.size(); ++at) {
             ASSERT_EQ(EqualMask16(span.data() + at, pair.sought),
                       plain::EqualMask16(span.data() + at, pair.sought))
                 << where << " at " << at;
             // Units that differ in one bit, and units that do not.
             for (const char16_t other :
                  {static_cast<char16_t>(pair.sought ^ 1),
                   static_cast<char16_t>(pair.sought ^ 0x0300), pair.filler}) {
                 ASSERT_EQ(EitherMask16(span.data() + at, pair.sought, other),
                           plain::EitherMask16(span.data() + at, pair.sought, other))
                     << where << " at " << at << " other " << int{other};
             }
         }
     }},
};

TEST(Simd, EveryOperationOnUnitsAsItsPlainTwin) {
    for (const UnitCheck& op : kUnitChecks) {
        for (const UnitPair pair : kUnitPairs) {
            ForEachSpan<char16_t>(pair.sought, pair.filler,
                                  [&](const std::u16string& span, const std::string& where) {
                                      op.check(span, pair, std::string(op.name) + ", " + where);
                                  });
        }
    }
}

// The bytes sought and the bytes around them: the record's terminators and marks, the
// digits, ASCII beside the upper half, the letters of code page 1251 beside the bytes just
// below them.
struct BytePair {
    unsigned char sought;
    unsigned char filler;
};
constexpr BytePair kBytePairs[] = {
    {0x1D, 0x1E}, {0x1E, 0x1D}, {0x1F, 'a'},  {0x00, 0xFF}, {'0', '/'},   {'9', ':'},
    {0x80, 0x7F}, {0x7F, 0x80}, {0xC0, 0xBF}, {0xBF, 0xC0}, {0xFF, 'a'},  {'a', 0xC5},
    {0x85, 0xE5}, {0xB0, 0x85}, {0xD0, 0xB0}, {0xE2, 0x80}, {0xF0, 0x9F}, {0xC1, 0xBF},
};

// A table for TranslateBytes: ASCII kept, the stretches as they say, every other byte a
// unit of its own far from them.
ByteTable TableOf(const ByteStretches& linear) {
    ByteTable table{};
    for (unsigned b = 0; b < 256; ++b) {
        table[b] = b < 0x80 ? static_cast<char16_t>(b) : static_cast<char16_t>(0x2500 + b);
        for (const ByteStretch& s : {linear.one, linear.two}) {
            if (b >= s.first && b <= s.last) {
                table[b] = static_cast<char16_t>(b + s.add);
            }
        }
    }
    return table;
}

// The stretches of one stretch of the bytes with both top bits set (given twice), and of
// two stretches elsewhere.
constexpr ByteStretches kTopQuarter = {{0xC0, 0xFF, 0x0350}, {0xC0, 0xFF, 0x0350}};
constexpr ByteStretches kTwoStretches = {{0x80, 0xAF, 0x0390}, {0xE0, 0xEF, 0x0360}};

struct ByteCheck {
    const char* name;
    void (*check)(std::string_view span, BytePair pair, const std::string& where);
};

constexpr char16_t kUntouched = 0xBEEF;

const ByteCheck kByteChecks[] = {
    {"FindEqual",
     [](std::string_view span, BytePair pair, const std::string& where) {
         const auto c = static_cast<char>(pair.sought);
         ASSERT_EQ(FindEqual(span, c), plain::FindEqual(span, c)) << where;
     }},
    {"FindBelow",
     [](std::string_view span, BytePair pair, const std::string& where) {
         for (const int limit : {pair.sought + 1, int{pair.sought}, int{pair.filler}, 0, 0xFF}) {
             const auto c = static_cast<char>(limit);
             ASSERT_EQ(FindBelow(span, c), plain::FindBelow(span, c)) << where << " " << limit;
             // The counting search also after 58 or 70 bytes of filler: each place of the
             // four blocks of its longest steps and of the blocks after them.
             for (const size_t lead : {size_t{0}, size_t{58}, size_t{70}}) {
                 const std::string led =
                     std::string(lead, static_cast<char>(pair.filler)) + std::string(span);
                 const std::string_view text = led;
                 const size_t found = plain::FindBelow(text, c);
                 const std::string_view before = text.substr(0, found);
                 for (const unsigned char counted : {pair.sought, pair.filler}) {
                     const auto d = static_cast<char>(counted);
                     size_t count = 99;
                     ASSERT_EQ(FindBelowCountingLong(text, c, d, count), found)
                         << where << " " << limit << " after " << lead
                         << " (FindBelowCountingLong)";
                     ASSERT_EQ(count, plain::CountEqual(before, d))
                         << where << " " << limit << " " << int{counted} << " after " << lead
                         << " (counted)";
                     ASSERT_EQ(plain::FindBelowCounting(text, c, d, count), found) << where;
                     ASSERT_EQ(count, plain::CountEqual(before, d)) << where << " (plain counted)";
                 }
             }
         }
         // The span over and over, longer than the steps whose counts a block holds at
         // once, also where every byte is counted.
         if (span.size() == kLongest || span.size() == kLongest - 1) {
             std::string runs;
             for (int k = 0; k < 400; ++k) {
                 runs += span;
             }
             for (const std::string& run : {runs, runs + runs.substr(0, 37)}) {
                 for (const int limit : {int{pair.sought}, 0x01}) {
                     const auto c = static_cast<char>(limit);
                     const size_t found = plain::FindBelow(std::string_view(run), c);
                     size_t count = 0;
                     ASSERT_EQ(FindBelowCountingLong(run, c, static_cast<char>(pair.sought), count),
                               found)
                         << where << " (runs)";
                     ASSERT_EQ(count, plain::CountEqual(std::string_view(run).substr(0, found),
                                                        static_cast<char>(pair.sought)))
                         << where << " (runs counted)";
                 }
             }
         }
     }},
    {"FindInRange",
     [](std::string_view span, BytePair pair, const std::string& where) {
         const auto s = static_cast<char>(pair.sought);
         const auto f = static_cast<char>(pair.filler);
         ASSERT_EQ(FindInRange(span, s, s), plain::FindInRange(span, s, s)) << where;
         ASSERT_EQ(FindInRange(span, s, f), plain::FindInRange(span, s, f)) << where;
         ASSERT_EQ(FindInRange(span, '\0', s), plain::FindInRange(span, '\0', s)) << where;
     }},
    {"ForEachEqual",
     [](std::string_view span, BytePair pair, const std::string& where) {
         std::vector<size_t> hits;
         std::vector<size_t> plainHits;
         const auto c = static_cast<char>(pair.sought);
         ForEachEqual(span, c, [&](size_t at) {
             hits.push_back(at);
             return hits.size() < 2;
         });
         plain::ForEachEqual(span, c, [&](size_t at) {
             plainHits.push_back(at);
             return plainHits.size() < 2;
         });
         ASSERT_EQ(hits, plainHits) << where;
     }},
    {"CountEqual",
     [](std::string_view span, BytePair pair, const std::string& where) {
         for (const unsigned char c : {pair.sought, pair.filler}) {
             ASSERT_EQ(CountEqual(span, static_cast<char>(c)),
                       plain::CountEqual(span, static_cast<char>(c)))
                 << where;
             ASSERT_EQ(CountEqualLong(span, static_cast<char>(c)),
                       plain::CountEqual(span, static_cast<char>(c)))
                 << where << " (CountEqualLong)";
         }
         // The span over and over, as long as a data area or longer: the counts the lanes
         // hold are summed before one could overflow, also where every byte is a hit.
         if (span.size() == kLongest || span.size() == kLongest - 1) {
             std::string runs;
             for (int k = 0; k < 400; ++k) {
                 runs += span;
             }
             for (const unsigned char c : {pair.sought, pair.filler}) {
                 ASSERT_EQ(CountEqualLong(runs, static_cast<char>(c)),
                           plain::CountEqual(std::string_view(runs), static_cast<char>(c)))
                     << where << " (CountEqualLong of " << runs.size() << ")";
             }
         }
     }},
    {"WriteIndexesOf",
     [](std::string_view span, BytePair pair, const std::string& where) {
         for (const unsigned char c : {pair.sought, pair.filler}) {
             std::vector<int> places(span.size() + 1, -1);
             std::vector<int> plainPlaces(span.size() + 1, -1);
             const int* end = WriteIndexesOf(span, static_cast<char>(c), places.data());
             const int* plainEnd =
                 plain::WriteIndexesOf(span, static_cast<char>(c), plainPlaces.data());
             ASSERT_EQ(end - places.data(), plainEnd - plainPlaces.data()) << where;
             ASSERT_EQ(places, plainPlaces) << where;
         }
     }},
    {"AllInRange",
     [](std::string_view span, BytePair pair, const std::string& where) {
         const auto f = static_cast<char>(pair.filler);
         ASSERT_EQ(AllInRange(span, '0', '9'), plain::AllInRange(span, '0', '9')) << where;
         ASSERT_EQ(AllInRange(span, f, f), plain::AllInRange(span, f, f)) << where;
         ASSERT_EQ(AllInRange(span, '\0', f), plain::AllInRange(span, '\0', f)) << where;
     }},
    {"WidenAscii",
     [](std::string_view span, BytePair, const std::string& where) {
         std::u16string out(span.size() + 16, kUntouched);
         std::u16string plainOut(span.size() + 16, kUntouched);
         const size_t ascii = WidenAscii(span, out.data());
         ASSERT_EQ(ascii, plain::WidenAscii(span, plainOut.data())) << where;
         ASSERT_EQ(out.substr(0, ascii), plainOut.substr(0, ascii)) << where;
         ASSERT_EQ(out.substr(span.size()), std::u16string(16, kUntouched))
             << "written past the room, " << where;
     }},
    {"WidenToUtf16Le",
     [](std::string_view span, BytePair, const std::string& where) {
         std::string out(2 * span.size() + 32, '#');
         std::string plainOut(2 * span.size() + 32, '#');
         WidenToUtf16Le(span, out.data());
         plain::WidenToUtf16Le(span, plainOut.data());
         ASSERT_EQ(out, plainOut) << where;
     }},
    {"WidenFour",
     [](std::string_view span, BytePair, const std::string& where) {
         for (size_t at = 0; at + 4 <= span.size(); ++at) {
             std::uint32_t four = 0;
             std::memcpy(&four, span.data() + at, sizeof four);
             std::u16string out(8, kUntouched);
             std::u16string plainOut(8, kUntouched);
             WidenFour(four, out.data());
             plain::WidenFour(four, plainOut.data());
             ASSERT_EQ(out, plainOut) << where << " at " << at;
         }
     }},
    {"TranslateBytes",
     [](std::string_view span, BytePair, const std::string& where) {
         for (const ByteStretches& linear : {kTopQuarter, kTwoStretches}) {
             const ByteTable table = TableOf(linear);
             std::u16string out(span.size() + 8, kUntouched);
             std::u16string plainOut(span.size() + 8, kUntouched);
             TranslateBytes(span, table, linear, out.data());
             plain::TranslateBytes(span, table, linear, plainOut.data());
             ASSERT_EQ(out, plainOut) << where;
         }
     }},
    {"EqualMask16",
     [](std::string_view span, BytePair pair, const std::string& where) {
         const auto c = static_cast<char>(pair.sought);
         for (size_t at = 0; at + 16 <= span.size(); ++at) {
             ASSERT_EQ(EqualMask16(span.data() + at, c), plain::EqualMask16(span.data() + at, c))
                 << where << " at " << at;
         }
     }},
    {"DecodeUtf8Pairs8",
     [](std::string_view span, BytePair, const std::string& where) {
         const auto* bytes = reinterpret_cast<const unsigned char*>(span.data());
         for (size_t at = 0; at + 16 <= span.size(); ++at) {
             char16_t out[8];
             char16_t plainOut[8];
             const size_t characters = DecodeUtf8Pairs8(bytes + at, out);
             ASSERT_EQ(characters, plain::DecodeUtf8Pairs8(bytes + at, plainOut))
                 << where << " at " << at;
             ASSERT_EQ(std::u16string_view(out, characters),
                       std::u16string_view(plainOut, characters))
                 << where << " at " << at;
         }
     }},
};

TEST(Simd, EveryOperationOnBytesAsItsPlainTwin) {
    for (const ByteCheck& op : kByteChecks) {
        for (const BytePair pair : kBytePairs) {
            ForEachSpan<char>(static_cast<char>(pair.sought), static_cast<char>(pair.filler),
                              [&](const std::string& span, const std::string& where) {
                                  op.check(span, pair, std::string(op.name) + ", " + where);
                              });
        }
    }
}

// A whole decoding by the blocks of thirty-two bytes against the plain twin: where each
// stops, the units, nothing written past the room of the bytes, and the marks. At a stop
// both go on a byte later, as the caller does after a character of its own.
void ExpectBlocksAsPlain(std::string_view bytes, const std::string& where) {
    struct Decoding {
        std::u16string units;
        std::vector<int> marks, ends, before;
        Utf8Marks found;
        char16_t* to = nullptr;
        explicit Decoding(size_t size)
            : units(size + 16, kUntouched), marks(size), ends(size), before(size) {
            found.marks = marks.data();
            found.ends = ends.data();
            found.marksBefore = before.data();
            to = units.data();
        }
    };
    for (const bool noting : {false, true}) {
        Decoding wide(bytes.size());
        Decoding own(bytes.size());
        size_t at = 0;
        while (true) {
            const Utf8BlocksEnd end = DecodeUtf8Blocks(bytes, at, wide.units.data(), wide.to,
                                                       noting ? &wide.found : nullptr);
            const Utf8BlocksEnd plainEnd = plain::DecodeUtf8Blocks(
                bytes, at, own.units.data(), own.to, noting ? &own.found : nullptr);
            ASSERT_EQ(end.at, plainEnd.at) << where << " from " << at;
            ASSERT_EQ(end.beforeOther, plainEnd.beforeOther) << where << " from " << at;
            const auto written = static_cast<size_t>(own.to - own.units.data());
            ASSERT_EQ(wide.to - wide.units.data(), own.to - own.units.data()) << where;
            ASSERT_EQ(wide.units.substr(0, written), own.units.substr(0, written)) << where;
            ASSERT_EQ(wide.units.substr(bytes.size()), std::u16string(16, kUntouched))
                << "written past the room, " << where;
            if (!end.beforeOther) {
                break;
            }
            at = end.at + 1;
        }
        ASSERT_EQ(wide.found.markCount, own.found.markCount) << where;
        ASSERT_EQ(wide.found.endCount, own.found.endCount) << where;
        for (int k = 0; k < own.found.markCount; ++k) {
            ASSERT_EQ(wide.marks[k], own.marks[k]) << where;
        }
        for (int k = 0; k < own.found.endCount; ++k) {
            ASSERT_EQ(wide.ends[k], own.ends[k]) << where;
            ASSERT_EQ(wide.before[k], own.before[k]) << where;
        }
    }
}

TEST(Simd, Utf8BlocksAsTheirPlainTwin) {
    // Across the edges of one and two blocks of thirty-two bytes and the byte after them.
    testing::ForEachUtf8Trouble(70, [](const std::string& bytes, const std::string& where) {
        ExpectBlocksAsPlain(bytes, where);
        return !HasFatalFailure();
    });
}

TEST(Simd, TheBuildSaysWhetherItHasTheBlocks) {
#if defined(VORLANE_SIMD_OFF)
    EXPECT_FALSE(kBlocksBuilt);
#endif
    if (!kBlocksBuilt) {
        EXPECT_FALSE(Avx2Runs());
    }
}

}  // namespace
}  // namespace vorlane::sys::simd
