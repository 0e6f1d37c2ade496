#include "record/text_room.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// The characters a text of size characters holds before it is resized: each its own.
Text Numbered(size_t size) {
    Text text;
    for (size_t k = 0; k < size; ++k) {
        text.push_back(static_cast<char16_t>(u'a' + k % 26));
    }
    return text;
}

TEST(ResizeForOverwrite, KeepsWhatTheTextHeldAndTakesTheSizeAskedFor) {
    struct Case {
        size_t size;      // of the text before
        size_t capacity;  // reserved before, at least
        size_t resized;
    };
    // Within the text's own storage, within what it reserved, past it (the storage grows,
    // also to more than twice its old size) and smaller than before.
    const Case cases[] = {{0, 0, 0},      {0, 0, 3},       {3, 0, 7},         {5, 0, 40},
                          {40, 0, 41},    {40, 0, 79},     {40, 0, 81},       {40, 0, 1000},
                          {10, 200, 150}, {10, 200, 201},  {300, 0, 2 * 300}, {300, 0, 100},
                          {7, 0, 7},      {1024, 0, 1025}, {1024, 0, 5000}};
    for (const Case& c : cases) {
        const Text before = Numbered(c.size);
        Text text = before;
        text.reserve(c.capacity);
        ResizeForOverwrite(text, c.resized);
        ASSERT_EQ(text.size(), c.resized) << c.size << " -> " << c.resized;
        EXPECT_GE(text.capacity(), c.resized);
        const size_t kept = std::min(c.size, c.resized);
        EXPECT_EQ(TextView(text).substr(0, kept), TextView(before).substr(0, kept));
        EXPECT_EQ(text.data()[text.size()], u'\0');
#ifndef NDEBUG
        // A debugging build shows what is left unwritten.
        EXPECT_EQ(TextView(text).substr(kept).find_first_not_of(u'\uFFFF'), TextView::npos);
#endif
        // The room is the caller's to write, and the text is then what was written.
        for (size_t k = kept; k < text.size(); ++k) {
            text[k] = u'#';
        }
        EXPECT_EQ(text, before.substr(0, kept) + Text(c.resized - kept, u'#'));
    }
}

TEST(ResizeForOverwrite, GrowsTheStorageAsResizeDoes) {
    // A text grown a few characters at a time is copied a few times only.
    Text text;
    size_t moves = 0;
    const char16_t* storage = text.data();
    for (size_t size = 1; size <= 4096; ++size) {
        ResizeForOverwrite(text, size);
        text[size - 1] = u'x';
        if (text.data() != storage) {
            ++moves;
            storage = text.data();
        }
    }
    EXPECT_EQ(text, Text(4096, u'x'));
    EXPECT_LE(moves, 12u);
}

}  // namespace
}  // namespace vorlane
