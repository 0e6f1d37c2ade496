// What the record layer keeps from one record to the next, emptied by a reset.

#include "record/record_caches.h"

#include <gtest/gtest.h>

#include "record/parsed_record.h"
#include "record/record_text.h"
#include "support/record_builder.h"

namespace vorlane {
namespace {

using testing::RecordBuilder;

// A reset in the middle of a card's work (a record in scope, the records it links to
// read in turn) gives back the parses no scope holds and keeps those of the scopes in
// force: the record in scope still answers from its own parse, a scope opened after
// the reset gets one of its own, and the caches work on as before.
TEST(RecordCachesTest, AResetKeepsTheParsesOfTheScopesInForce) {
    const Text outer = RecordBuilder()
                           .Control("001", u"OUTER")
                           .Field("200", u"1 ", {{'a', u"Заглавие"}})
                           .BuildText();
    const Text linked = RecordBuilder()
                            .Control("001", u"LINKED")
                            .Field("700", u" 1", {{'a', u"Автор"}})
                            .Field("701", u" 1", {{'a', u"Второй"}})
                            .BuildText();
    const std::string bytes = RecordBuilder()
                                  .Control("001", u"BYTES")
                                  .Field("200", u"1 ", {{'a', u"Т"}})
                                  .BuildBytes(testing::FixtureEncoding::kUtf8);
    {
        // Parses kept at two depths, then given back.
        const RecordParseScope first(linked);
        const RecordParseScope second(outer);
    }
    const RecordParseScope scope(outer);
    const RecordBytesParseScope bytesScope(bytes);
    g_recordCaches.Reset();

    EXPECT_EQ(ScopedParseOf(outer), &scope.parsed());
    EXPECT_EQ(ScopedParseOf(bytes), &bytesScope.parsed());
    ASSERT_NE(scope.parsed().Find(u"200", 1), nullptr);
    EXPECT_EQ(scope.parsed().Field(*scope.parsed().Find(u"200", 1)).text(),
              Text(u"1 ") + kSubfieldMarker + u"aЗаглавие");
    {
        const RecordParseScope inner(linked);
        EXPECT_NE(&inner.parsed(), &scope.parsed());
        EXPECT_EQ(ScopedParseOf(linked), &inner.parsed());
        EXPECT_EQ(inner.parsed().entries().size(), 3u);
    }
    EXPECT_EQ(ScopedParseOf(outer), &scope.parsed());
    EXPECT_NE(scope.parsed().Find(u"200", 1), nullptr);
}

}  // namespace
}  // namespace vorlane
