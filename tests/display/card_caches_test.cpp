// The texts card builders write their blocks into: each builder alive at once holds a
// text of its own, and a text given back serves the next builder with its room but none
// of its characters.
#include "display/card_caches.h"

#include <gtest/gtest.h>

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
