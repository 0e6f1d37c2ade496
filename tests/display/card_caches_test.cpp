// The texts card builders write their blocks into: each builder alive at once holds a
// text of its own, and a text given back serves the next builder with its room but none
// of its characters. The own identifier a rendering looks up once answers as the index
// does for the very text it stands for, and for no other.
#include "display/card_caches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/render_test_support.h"
#include "record/link_index.h"
#include "support/indexed_records.h"

namespace vorlane {
namespace {

class PooledTextTest : public ::testing::Test {
  protected:
    void SetUp() override { g_cardCaches.Reset(); }
    void TearDown() override { g_cardCaches.Reset(); }
};

TEST_F(PooledTextTest, ABuilderInsideAnotherTakesATextOfItsOwn) {
    PooledText outer;
    outer.text() = u"the volume's block";
    {
        PooledText inner;
        EXPECT_TRUE(inner.text().empty());
        inner.text() = u"the set's block";
        EXPECT_NE(inner.text().data(), outer.text().data());
    }
    EXPECT_EQ(outer.text(), u"the volume's block");
}

TEST_F(PooledTextTest, ATextGivenBackServesTheNextBuilderEmptyWithItsRoom) {
    const char16_t* room = nullptr;
    {
        PooledText first;
        first.text().assign(200, u'x');
        room = first.text().data();
    }
    PooledText next;
    EXPECT_TRUE(next.text().empty());
    EXPECT_GE(next.text().capacity(), 200u);
    EXPECT_EQ(next.text().data(), room);
    PooledText another;
    EXPECT_TRUE(another.text().empty());
    EXPECT_NE(another.text().data(), room);
}

TEST_F(PooledTextTest, BuildersPastThePoolsDepthTakeTextsOfTheirOwn) {
    const char16_t* first = nullptr;
    {
        std::vector<std::unique_ptr<PooledText>> taken;
        std::vector<const char16_t*> rooms;
        for (size_t k = 0; k < CardCaches::kPooledTexts + 3; ++k) {
            taken.push_back(std::make_unique<PooledText>());
            EXPECT_TRUE(taken.back()->text().empty()) << k;
            taken.back()->text().assign(100 + k, static_cast<char16_t>(u'a' + k));
            rooms.push_back(taken.back()->text().data());
        }
        first = rooms.front();
        std::sort(rooms.begin(), rooms.end());
        EXPECT_EQ(std::adjacent_find(rooms.begin(), rooms.end()), rooms.end())
            << "every builder writes into a text of its own";
        for (size_t k = 0; k < taken.size(); ++k) {
            EXPECT_EQ(taken[k]->text(), Text(100 + k, static_cast<char16_t>(u'a' + k))) << k;
        }
        // Given back the other way round, as builders' frames end.
        while (!taken.empty()) {
            taken.pop_back();
        }
    }
    PooledText next;
    EXPECT_TRUE(next.text().empty());
    EXPECT_EQ(next.text().data(), first) << "the pool's first text again, with its room";
}

TEST_F(PooledTextTest, ResetGivesTheRoomBack) {
    {
        PooledText first;
        first.text().assign(200, u'x');
    }
    g_cardCaches.Reset();
    PooledText next;
    EXPECT_LT(next.text().capacity(), 200u);
}

TEST(OwnIdLookupTest, AnswersAsTheIndexDoesForTheTextItStandsForAndOnlyForIt) {
    testing::IndexedRecords first;
    testing::IndexedRecords second;
    const Text a = testing::SetRecord(u"RU\\a");
    const Text b = testing::SetRecord(u"RU\\b");
    const Text unknown = testing::SetRecord(u"RU\\none");
    first.Add(a);
    first.Add(b);
    second.Add(b);
    second.Add(a);
    const auto plain = [](const LinkIndex& index, TextView record) {
        return index.IdOf(OwnIdentifierOf(record));
    };
    ASSERT_GE(plain(first.index(), a), 0);
    ASSERT_NE(plain(first.index(), a), plain(second.index(), a));
    ASSERT_EQ(plain(first.index(), unknown), -1);

    const Text copyOfA = a;
    Text room = unknown;
    {
        const OwnIdLookupScope scope(room);
        // The scope's text, asked again and again, and in another index.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(OwnIdNumberOf(first.index(), room), -1) << k;
        }
        EXPECT_EQ(OwnIdNumberOf(second.index(), room), -1);
        // Other texts, a copy of the scope's and a part of its text among them.
        EXPECT_EQ(OwnIdNumberOf(first.index(), a), plain(first.index(), a));
        EXPECT_EQ(OwnIdNumberOf(first.index(), b), plain(first.index(), b));
        EXPECT_EQ(OwnIdNumberOf(first.index(), TextView(room).substr(0, 30)),
                  plain(first.index(), TextView(room).substr(0, 30)));
        {
            // A volume rendered inside: its own record while it lasts.
            const OwnIdLookupScope inner(b);
            EXPECT_EQ(OwnIdNumberOf(first.index(), b), plain(first.index(), b));
            // A text as long at another place.
            ASSERT_EQ(a.size(), b.size());
            EXPECT_EQ(OwnIdNumberOf(first.index(), a), plain(first.index(), a));
            EXPECT_EQ(OwnIdNumberOf(second.index(), b), plain(second.index(), b));
            EXPECT_EQ(OwnIdNumberOf(first.index(), room), -1);
        }
        EXPECT_EQ(OwnIdNumberOf(first.index(), room), -1);
    }
    // Out of every scope, the room written over with another record at the same place.
    room.replace(0, room.size(), a);
    EXPECT_EQ(OwnIdNumberOf(first.index(), room), plain(first.index(), a));
    {
        OwnIdLookupScope scope(room);
        EXPECT_EQ(OwnIdNumberOf(first.index(), room), plain(first.index(), a));
        EXPECT_EQ(OwnIdNumberOf(second.index(), room), plain(second.index(), a));
        // The rendering reads a copy from now on.
        scope.Rebind(copyOfA);
        EXPECT_EQ(OwnIdNumberOf(second.index(), copyOfA), plain(second.index(), a));
        EXPECT_EQ(OwnIdNumberOf(first.index(), copyOfA), plain(first.index(), a));
    }
}

}  // namespace
}  // namespace vorlane
