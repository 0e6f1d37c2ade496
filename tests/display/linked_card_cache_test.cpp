// The cards of linked records kept by a batch run: handed back only for the same record
// asked for in the same way under the same inputs, kept from a volume's second showing
// and within their bounds, and every card of a file whose copies repeat their
// identifiers the same with the cache as without it.
#include "display/linked_card_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardtext/subject_tracings.h"
#include "cardtext/tracing.h"
#include "display/render_test_support.h"
#include "display/volume_cards.h"
#include "support/indexed_records.h"
#include "support/parse_description.h"
#include "support/record_builder.h"
#include "sys/utf8.h"

namespace vorlane {
namespace {

using testing::LoadedInput;
using Key = LinkedCardCache::VolumeKey;
using NestedKey = LinkedCardCache::NestedKey;

class LinkedCardCacheTest : public testing::RenderTest {};

TEST_F(LinkedCardCacheTest, AVolumeCardIsKeptFromItsSecondShowingForItsKeyAndInputs) {
    LinkedCardCache cache;
    const Key key{7, 2, DisplayMode::Card, true, false};
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    VolumeCardEffects effects;
    effects.filedDesignation = true;
    effects.filedNumber = 12;
    effects.filedNumbers = {1, 2};
    Text text;

    EXPECT_FALSE(cache.VolumeShownBefore(7));
    cache.KeepVolume(key, before, u"card", effects);
    EXPECT_EQ(cache.FindVolume(key, before, text), nullptr) << "shown once: not kept";
    EXPECT_TRUE(cache.VolumeShownBefore(7));
    EXPECT_FALSE(cache.VolumeShownBefore(8));
    cache.KeepVolume(key, before, u"card", effects);
    const VolumeCardEffects* found = cache.FindVolume(key, before, text);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(text, u"card");
    EXPECT_EQ(found->filedNumber, 12);
    EXPECT_EQ(found->filedNumbers, (std::vector<int>{1, 2}));

    struct Case {
        const char* what;
        Key key;
    };
    const Case otherKeys[] = {
        {"another record", {8, 2, DisplayMode::Card, true, false}},
        {"another place among the set's cards", {7, 3, DisplayMode::Card, true, false}},
        {"another display mode", {7, 2, DisplayMode::RusmarcFields, true, false}},
        {"the export's loop", {7, 2, DisplayMode::Card, false, true}},
    };
    for (const Case& c : otherKeys) {
        EXPECT_EQ(cache.FindVolume(c.key, before, text), nullptr) << c.what;
    }

    const auto changed = [&](auto change) {
        LinkedCardInputs inputs = before;
        change(inputs);
        return cache.FindVolume(key, inputs, text) != nullptr;
    };
    EXPECT_FALSE(changed([](LinkedCardInputs& i) { i.settings.listOptions[0] ^= 1; }));
    EXPECT_FALSE(changed([](LinkedCardInputs& i) { i.lines.width += 1; }));
    EXPECT_FALSE(changed([](LinkedCardInputs& i) { i.lines.lineEndLf = u""; }));
    EXPECT_FALSE(changed([](LinkedCardInputs& i) { i.numbering.tracingNumber += 1; }));
    EXPECT_FALSE(changed([](LinkedCardInputs& i) { i.shown.collectiveHeadingTag = u"740"; }));
    EXPECT_FALSE(changed([](LinkedCardInputs& i) {
        i.settings.analyticDisplayMode =
            i.settings.analyticDisplayMode == AnalyticDisplayMode::WithCommonTitle
                ? AnalyticDisplayMode::WithoutCommonTitle
                : AnalyticDisplayMode::WithCommonTitle;
    }));
    EXPECT_EQ(cache.volumeCardsKept(), 1u);
}

// A volume noted shown by its card's builder, which takes no inputs for its first
// showing, is kept from its next showing as one that KeepVolume saw.
TEST_F(LinkedCardCacheTest, AVolumeNotedShownIsKeptFromItsNextShowing) {
    LinkedCardCache cache;
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    const Key key{5, 1, DisplayMode::Card, true, false};
    Text text;
    cache.NoteVolumeShown(0);
    cache.NoteVolumeShown(-3);
    EXPECT_FALSE(cache.VolumeShownBefore(0));
    EXPECT_FALSE(cache.VolumeShownBefore(-3));
    cache.NoteVolumeShown(5);
    EXPECT_TRUE(cache.VolumeShownBefore(5));
    EXPECT_FALSE(cache.VolumeShownBefore(4));
    EXPECT_FALSE(cache.VolumeShownBefore(6));
    cache.KeepVolume(key, before, u"card", {});
    ASSERT_NE(cache.FindVolume(key, before, text), nullptr);
    EXPECT_EQ(text, u"card");
}

TEST_F(LinkedCardCacheTest, VolumeCardsStopBeingKeptAtTheBudget) {
    LinkedCardCache cache;
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    const Text large(LinkedCardCache::kVolumeBudgetBytes / sizeof(char16_t) / 2 + 1, u'x');
    for (int number = 1; number <= 3; ++number) {
        const Key key{number, 1, DisplayMode::Card, true, false};
        cache.KeepVolume(key, before, large, {});
        cache.KeepVolume(key, before, large, {});
    }
    EXPECT_EQ(cache.volumeCardsKept(), 1u);
    Text text;
    EXPECT_NE(cache.FindVolume({1, 1, DisplayMode::Card, true, false}, before, text), nullptr);
    EXPECT_EQ(cache.FindVolume({3, 1, DisplayMode::Card, true, false}, before, text), nullptr);
}

TEST_F(LinkedCardCacheTest, NestedSetCardsAreTheMostRecentlyUsedOnes) {
    LinkedCardCache cache;
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    LinkedCardInputs after = before;
    after.numbering.tracingNumber = 5;
    for (int set = 1; set <= static_cast<int>(LinkedCardCache::kNestedCardSlots); ++set) {
        cache.KeepNested({set, 0, DisplayMode::Card}, before,
                         u"set " + FromAscii(std::to_string(set)), after);
    }
    LinkedCardInputs found;
    const Text* text = cache.FindNested({1, 0, DisplayMode::Card}, before, found);  // now recent
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u"set 1");
    EXPECT_EQ(found.numbering.tracingNumber, 5);
    EXPECT_EQ(cache.FindNested({1, 1, DisplayMode::Card}, before, found), nullptr);
    LinkedCardInputs otherInputs = before;
    otherInputs.numbering.subjectHeadingNumber += 1;
    EXPECT_EQ(cache.FindNested({1, 0, DisplayMode::Card}, otherInputs, found), nullptr);

    // The slot made room for the new card is written over whole: its key, its inputs,
    // its text and what building it left.
    LinkedCardInputs afterNew = before;
    afterNew.numbering.tracingNumber = 9;
    EXPECT_EQ(cache.KeepNested({1000, 0, DisplayMode::Card}, otherInputs, u"new", afterNew),
              u"new");
    EXPECT_EQ(cache.nestedCardsKept(), LinkedCardCache::kNestedCardSlots);
    EXPECT_NE(cache.FindNested({1, 0, DisplayMode::Card}, before, found), nullptr);
    EXPECT_EQ(cache.FindNested({2, 0, DisplayMode::Card}, before, found), nullptr)
        << "the least recently used one made room";
    EXPECT_EQ(cache.FindNested({1000, 0, DisplayMode::Card}, before, found), nullptr);
    text = cache.FindNested({1000, 0, DisplayMode::Card}, otherInputs, found);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u"new");
    EXPECT_EQ(found.numbering.tracingNumber, 9);

    // Found for the inputs in force, as for those given, with what building it left put
    // in force.
    EXPECT_EQ(cache.FindNestedInForce({1000, 0, DisplayMode::Card}), nullptr);
    text = cache.FindNestedInForce({1, 0, DisplayMode::Card});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u"set 1");
    EXPECT_TRUE(after.AreInForce());
    EXPECT_EQ(cache.FindNestedInForce({1, 0, DisplayMode::Card}), nullptr)
        << "built under other inputs than those it left";
    before.PutInForce();
    EXPECT_EQ(cache.FindNestedInForce({1, 1, DisplayMode::Card}), nullptr);
    otherInputs.PutInForce();
    text = cache.FindNestedInForce({1000, 0, DisplayMode::Card});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u"new");
    EXPECT_TRUE(afterNew.AreInForce());
    EXPECT_EQ(cache.FindNestedInForce({1, 0, DisplayMode::Card}), nullptr);
    before.PutInForce();
}

TEST_F(LinkedCardCacheTest, ASetsNestedCardIsFoundWhileAnySlotHoldsOneOfItsCards) {
    LinkedCardCache cache;
    const LinkedCardInputs before = LinkedCardInputs::InForce();
    const LinkedCardInputs after = before;
    // Set 1 takes two slots (with and without its shelf marks), the oldest two.
    cache.KeepNested({1, 0, DisplayMode::Card}, before, u"set 1", after);
    cache.KeepNested({1, 1, DisplayMode::Card}, before, u"set 1 without marks", after);
    for (int set = 2; set < static_cast<int>(LinkedCardCache::kNestedCardSlots); ++set) {
        cache.KeepNested({set, 0, DisplayMode::Card}, before, u"set", after);
    }
    LinkedCardInputs found;
    const auto textOf = [&](const NestedKey& key) {
        const Text* text = cache.FindNested(key, before, found);
        return text != nullptr ? *text : Text(u"(none)");
    };
    EXPECT_EQ(cache.FindNested({100000, 0, DisplayMode::Card}, before, found), nullptr)
        << "a set past every one kept";
    EXPECT_EQ(cache.FindNested({-1, 0, DisplayMode::Card}, before, found), nullptr);
    cache.KeepNested({500, 0, DisplayMode::Card}, before, u"set 500", after);
    EXPECT_EQ(cache.FindNested({1, 0, DisplayMode::Card}, before, found), nullptr)
        << "its slot was written over";
    const Text* text = cache.FindNested({1, 1, DisplayMode::Card}, before, found);
    ASSERT_NE(text, nullptr) << "the set's other slot still holds its card";
    EXPECT_EQ(*text, u"set 1 without marks");
    // The slot found last is looked at first; the others are still found after it.
    text = cache.FindNested({500, 0, DisplayMode::Card}, before, found);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, u"set 500");
    EXPECT_NE(cache.FindNested({2, 0, DisplayMode::Card}, before, found), nullptr);
    EXPECT_EQ(textOf({500, 0, DisplayMode::Card}), u"set 500");
    // Set 3's slot is now the least recently used: the next card takes it.
    cache.KeepNested({501, 0, DisplayMode::Card}, before, u"set 501", after);
    EXPECT_EQ(cache.FindNested({3, 0, DisplayMode::Card}, before, found), nullptr);
    EXPECT_NE(cache.FindNested({1, 1, DisplayMode::Card}, before, found), nullptr);
    EXPECT_NE(cache.FindNested({2, 0, DisplayMode::Card}, before, found), nullptr);
    EXPECT_EQ(textOf({501, 0, DisplayMode::Card}), u"set 501");
}

TEST_F(LinkedCardCacheTest, DecodedRecordsAreHandedBackForTheirNumberAndEncodingOnly) {
    LinkedCardCache cache;
    EXPECT_EQ(cache.FindDecoded(1, kEncodingCp1251), nullptr) << "nothing kept yet";
    EXPECT_EQ(cache.FindDecoded(0, kEncodingCp1251), nullptr);
    const auto recordOf = [](int n) {
        return testing::RecordBuilder()
            .Control("001", FromAscii(std::to_string(n)))
            .Field("200", u"1 ",
                   {{'a', u"Заглавие"}, {'e', Text(static_cast<size_t>(n % 7), u'x')}})
            .BuildText();
    };
    // Its parse is of the text kept, taken over from the parse given or made anew.
    const RecordText seven = recordOf(7);
    const ParsedRecord parsedSeven(seven);
    const auto kept = cache.KeepDecoded(7, kEncodingCp1251, seven, &parsedSeven);
    const auto found = cache.FindDecoded(7, kEncodingCp1251);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, kept);
    EXPECT_EQ(found->text, seven);
    EXPECT_EQ(found->parsed.record().data(), found->text.data());
    EXPECT_EQ(testing::DescribeParse(found->parsed),
              testing::DescribeParse(ParsedRecord(found->text)));
    EXPECT_EQ(cache.FindDecoded(7, kEncodingUtf8), nullptr) << "decoded by another encoding";
    EXPECT_EQ(cache.FindDecoded(8, kEncodingCp1251), nullptr);
    const RecordText eight = recordOf(8);
    cache.KeepDecoded(8, kEncodingUtf8, eight, nullptr);
    ASSERT_NE(cache.FindDecoded(8, kEncodingUtf8), nullptr);
    EXPECT_EQ(testing::DescribeParse(cache.FindDecoded(8, kEncodingUtf8)->parsed),
              testing::DescribeParse(ParsedRecord(cache.FindDecoded(8, kEncodingUtf8)->text)));
    // The same number again takes the place of what was kept for it.
    cache.KeepDecoded(7, kEncodingUtf8, eight, nullptr);
    EXPECT_EQ(cache.FindDecoded(7, kEncodingCp1251), nullptr);
    EXPECT_EQ(cache.FindDecoded(7, kEncodingUtf8)->text, eight);
    EXPECT_EQ(found->text, seven) << "a holder keeps its record";
    EXPECT_EQ(found->parsed.FieldText(u"001"), u"7");
    // A record is known by its text where it is kept, and only while it is kept.
    EXPECT_EQ(cache.DecodedOf(found->text), nullptr);
    const auto seventh = cache.FindDecoded(7, kEncodingUtf8);
    const auto eighth = cache.FindDecoded(8, kEncodingUtf8);
    EXPECT_EQ(cache.DecodedOf(seventh->text), seventh.get());
    EXPECT_EQ(cache.DecodedOf(eighth->text), eighth.get());
    EXPECT_EQ(cache.DecodedOf(TextView(eighth->text).substr(1)), nullptr);
    EXPECT_EQ(cache.DecodedOf(eight), nullptr) << "the same characters elsewhere";
    EXPECT_EQ(cache.DecodedOf(TextView()), nullptr);
    // The oldest records make room for the newest; a record too long is not kept.
    for (int n = 100; n < 100 + static_cast<int>(LinkedCardCache::kDecodedRecordSlots); ++n) {
        const RecordText record = recordOf(n);
        cache.KeepDecoded(n, kEncodingCp866, record, nullptr);
    }
    EXPECT_EQ(cache.FindDecoded(8, kEncodingUtf8), nullptr);
    EXPECT_EQ(cache.FindDecoded(7, kEncodingUtf8), nullptr);
    for (int n = 100; n < 100 + static_cast<int>(LinkedCardCache::kDecodedRecordSlots); ++n) {
        ASSERT_NE(cache.FindDecoded(n, kEncodingCp866), nullptr) << n;
        ASSERT_EQ(cache.FindDecoded(n, kEncodingCp866)->text, recordOf(n)) << n;
        ASSERT_EQ(cache.DecodedOf(cache.FindDecoded(n, kEncodingCp866)->text),
                  cache.FindDecoded(n, kEncodingCp866).get())
            << n;
    }
    EXPECT_EQ(cache.DecodedOf(seventh->text), nullptr);
    EXPECT_EQ(cache.KeepDecoded(9, kEncodingCp866,
                                Text(LinkedCardCache::kLongestDecodedRecord + 1, u'x'), nullptr),
              nullptr);
    EXPECT_EQ(cache.FindDecoded(9, kEncodingCp866), nullptr);
}

TEST_F(LinkedCardCacheTest, AHeldRecordStaysWholeWhileItsSlotServesOthers) {
    using DecodedHold = LinkedCardCache::DecodedHold;
    LinkedCardCache cache;
    const auto recordOf = [](int n) {
        return testing::RecordBuilder()
            .Control("001", FromAscii(std::to_string(n)))
            .Field("200", u"1 ", {{'a', Text(static_cast<size_t>(n % 5 + 1), u'z')}})
            .BuildText();
    };
    DecodedHold first = cache.KeepDecoded(1, kEncodingCp866, recordOf(1), nullptr);
    DecodedHold copy = first;
    EXPECT_EQ(copy, first);
    DecodedHold moved = std::move(copy);
    EXPECT_EQ(copy, nullptr) << "a hold moved from holds nothing";
    EXPECT_EQ(moved, first);
    // Its slot is taken twice over, by records of every length.
    const int others = 2 * static_cast<int>(LinkedCardCache::kDecodedRecordSlots);
    for (int n = 2; n <= 1 + others; ++n) {
        cache.KeepDecoded(n, kEncodingCp866, recordOf(n), nullptr);
    }
    EXPECT_EQ(cache.FindDecoded(1, kEncodingCp866), nullptr);
    EXPECT_EQ(cache.DecodedOf(first->text), nullptr);
    EXPECT_EQ(first->text, recordOf(1));
    EXPECT_EQ(first->parsed.record().data(), first->text.data());
    EXPECT_EQ(first->parsed.FieldText(u"001"), u"1");
    // Let go, it goes with the next record kept; the records kept since stay found.
    first = DecodedHold();
    moved = DecodedHold();
    cache.KeepDecoded(1000, kEncodingCp866, recordOf(1000), nullptr);
    for (int n = others + 1 - static_cast<int>(LinkedCardCache::kDecodedRecordSlots) + 2;
         n <= 1 + others; ++n) {
        const DecodedHold found = cache.FindDecoded(n, kEncodingCp866);
        ASSERT_NE(found, nullptr) << n;
        EXPECT_EQ(found->text, recordOf(n)) << n;
    }
    EXPECT_EQ(cache.FindDecoded(1000, kEncodingCp866)->text, recordOf(1000));
}

// What a shown record leaves that a later card can read.
struct Shown {
    std::string text;
    std::vector<int> volumeOrder;
    std::vector<int> multiVolumeLinks;
    int tracingNumber = 0;
    int subjectTracingNumber = 0;
};

// Every record shown in order, the running numbers starting from 0 as after a load.
std::vector<Shown> ShowAll(LoadedInput& input, DisplayMode mode) {
    g_tracingNumber = 0;
    g_subjectTracingNumber = 0;
    std::vector<Shown> shown;
    for (int n = 1; n <= input.count(); ++n) {
        Shown s;
        s.text = sys::EncodeUtf8(input.Show(n, mode));
        s.volumeOrder = g_setVolumeOrder;
        s.multiVolumeLinks = g_multiVolumeLinks;
        s.tracingNumber = g_tracingNumber;
        s.subjectTracingNumber = g_subjectTracingNumber;
        shown.push_back(std::move(s));
    }
    return shown;
}

// Every record shown with the cache in force, twice over (the second pass finds the cards
// the first one kept), is what it is without it, under each of a few list options.
void ExpectTheSameWithTheCache(LoadedInput& input, LinkedCardCache& cache) {
    struct Options {
        const char* what;
        int fullSetDescription;
        int subjectHeadings;
        int departmentForm;
    };
    const Options runs[] = {
        {"sets with their volumes", 1, 0, 0},
        {"with subject headings", 1, 1, 0},
        {"the department form", 1, 0, 1},
        {"sets without their volumes", 0, 0, 0},
    };
    for (const Options& run : runs) {
        SCOPED_TRACE(run.what);
        g_listOptions[ListOption::FullSetDescription] = run.fullSetDescription;
        g_listOptions[ListOption::SubjectHeadings] = run.subjectHeadings;
        g_listOptions[ListOption::DepartmentForm] = run.departmentForm;
        for (DisplayMode mode : {DisplayMode::Card, DisplayMode::RusmarcFields}) {
            const std::vector<Shown> without = ShowAll(input, mode);
            const LinkedCardCacheScope scope(cache);
            for (int pass = 0; pass < 2; ++pass) {
                const std::vector<Shown> with = ShowAll(input, mode);
                ASSERT_EQ(with.size(), without.size());
                for (size_t n = 0; n < with.size(); ++n) {
                    SCOPED_TRACE("record " + std::to_string(n + 1) + ", pass " +
                                 std::to_string(pass));
                    EXPECT_EQ(with[n].text, without[n].text);
                    EXPECT_EQ(with[n].volumeOrder, without[n].volumeOrder);
                    EXPECT_EQ(with[n].multiVolumeLinks, without[n].multiVolumeLinks);
                    EXPECT_EQ(with[n].tracingNumber, without[n].tracingNumber);
                    EXPECT_EQ(with[n].subjectTracingNumber, without[n].subjectTracingNumber);
                }
            }
        }
    }
    EXPECT_GT(cache.volumeCardsFound(), 0u);
    EXPECT_GT(cache.nestedCardsFound(), 0u);
    EXPECT_EQ(ActiveLinkedCardCache(), nullptr);
}

// TEST1 three times over: every set shows the volumes of all three copies, and every
// volume is shown on three set cards.
TEST_F(LinkedCardCacheTest, EveryCardOfRepeatedCopiesOfARealFileIsTheSameWithTheCache) {
    const std::string test1 = testing::ReadFileBytes(testing::RealDataPath("nlr/TEST1.ISO"));
    LoadedInput input(test1 + test1 + test1);
    ASSERT_EQ(input.count(), 243);
    LinkedCardCache cache;
    ExpectTheSameWithTheCache(input, cache);
}

// A volume of the set setId (Leader/08 "2", its 461 with the set's identifier and the
// volume's designation), beside the sets of testing::SetRecord.
using testing::SetRecord;
Text VolumeRecord(TextView id, TextView setId, TextView designation) {
    return testing::RecordBuilder()
        .Leader(testing::LeaderWith(u'm', u'2'))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', u"Том"}})
        .Field("461", u" 1",
               {testing::Embedded("001", setId),
                testing::Embedded("200", u"1 ", {{'v', Text(designation)}})})
        .BuildText();
}

// A record below the top level shown by itself is kept only where a set that stands after
// it in the file will show it again on its card; the cards stay the same either way.
TEST_F(LinkedCardCacheTest, AVolumeShownBeforeItsSetIsKeptForTheSetsCard) {
    const Text plain = testing::RecordBuilder()
                           .Control("001", u"PLAIN")
                           .Field("200", u"1 ", {{'a', u"Книга"}})
                           .BuildText();
    LoadedInput input(
        testing::FileOf({SetRecord(u"BEFORE"), VolumeRecord(u"V1", u"BEFORE", u"Т. 1"),
                         VolumeRecord(u"V2", u"AFTER", u"Т. 1"),
                         VolumeRecord(u"V3", u"NOWHERE", u"Т. 1"), plain, SetRecord(u"AFTER")}));
    g_listOptions[ListOption::FullSetDescription] = 1;
    LinkedCardCache cache;
    {
        const LinkedCardCacheScope scope(cache);
        struct Case {
            int record;
            bool kept;
            const char* what;
        };
        const Case cases[] = {
            {2, false, "its set stands before it"},
            {3, true, "its set stands after it"},
            {4, false, "its set is not in the file"},
            {5, false, "a record of the top level"},
        };
        for (const Case& c : cases) {
            input.Show(c.record, DisplayMode::Card);
            EXPECT_EQ(cache.FindDecoded(c.record, g_inputEncoding) != nullptr, c.kept) << c.what;
        }
    }
    LinkedCardCache fresh;
    ExpectTheSameWithTheCache(input, fresh);
}

// Volumes whose designations order them number by number ("Т. 1, кн. 2" before
// "Т. 1, кн. 10" before "Т. 2"), not by all their digits read as one number: the order
// comes from what each volume's card filed, found or built.
TEST_F(LinkedCardCacheTest, TheOrderOfVolumesFoundInTheCacheIsTheOrderOfTheirDesignations) {
    const auto volume = [](TextView id, TextView designation) {
        return VolumeRecord(id, u"SET", designation);
    };
    const std::vector<Text> copy = {SetRecord(u"SET"), volume(u"V10", u"Т. 10"),
                                    volume(u"V110", u"Т. 1, кн. 10"), volume(u"V2", u"Т. 2"),
                                    volume(u"V12", u"Т. 1, кн. 2")};
    std::vector<Text> records;
    for (int k = 0; k < 3; ++k) {
        records.insert(records.end(), copy.begin(), copy.end());
    }
    LoadedInput input(testing::FileOf(records));
    LinkedCardCache cache;
    ExpectTheSameWithTheCache(input, cache);
    g_listOptions[ListOption::FullSetDescription] = 1;
    const LinkedCardCacheScope scope(cache);
    input.Show(1, DisplayMode::Card);
    const std::vector<int> order = LinkedRecordNumbers(g_multiVolumeLinks);
    ASSERT_EQ(order.size(), 12u);
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 4)),
              (std::vector<int>{5, 10, 15, 3}));
}

}  // namespace
}  // namespace vorlane
