// The texts card builders write their blocks into: each builder alive at once holds a
// text of its own, and a text given back serves the next builder with its room but none
// of its characters.
#include "display/card_caches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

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

}  // namespace
}  // namespace vorlane
