// Helpers of the tests of the record commands and the exports: a loaded file made of
// built records (or a real one), the settings of the start-up around every test, and
// the bytes of the text files the commands write.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/wide_string.h"
#include "settings/default_format_profile.h"
#include "settings/settings.h"
#include "settings/settings_fixture.h"
#include "shell/load.h"
#include "shell/start_up.h"
#include "support/record_builder.h"
#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane::testing {

inline std::string U8(TextView text) {
    return sys::EncodeUtf8(text);
}

// A record with a 001 and a 200, its field 100 declaring the character set code
// ("89" code page 1251, "79" code page 866, "50" UTF-8).
inline RecordBuilder BookRecord(TextView id, TextView title, TextView charset = u"89") {
    RecordBuilder builder;
    builder.Control("001", id)
        .Field("100", u"  ",
               {{'a', Text(u"20200101d2020    k  y0rusy01") + Text(charset) + u"    ca"}})
        .Field("200", u"1 ", {{'a', Text(title)}});
    return builder;
}

// A record in code page 1251 (as its 100 declares) with a 001, a 101 "rus" and a 200.
inline RecordBuilder SoundRecord(TextView id) {
    RecordBuilder builder;
    builder.Control("001", id)
        .Field("100", u"  ", {{'a', u"20050101d2005    k  y0rusy0189    ca"}})
        .Field("101", u"0 ", {{'a', u"rus"}})
        .Field("200", u"1 ", {{'a', u"Заглавие"}});
    return builder;
}

// The settings of the start-up and a folder of the test's own; the loaded file is closed
// afterwards.
class LoadedFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareRun();
        ResetSettings();
    }
    void TearDown() override {
        CloseLoadedFile();
        ResetSettings();
    }

    // The link index of the file loaded; null before a load.
    static const LinkIndex* LoadedIndex() {
        return g_loadedFile ? g_loadedFile->index.get() : nullptr;
    }

    static void ResetSettings() {
        SetDefaultSettings();
        SetDefaultFormatProfile();
        g_settingsState = SettingsState::Initial;
        g_settingsFilePath.clear();
        g_displayEncodingChosen = false;
    }

    // Writes the bytes into a file of the test's folder and loads it as the window does.
    void LoadBytes(const std::string& bytes) {
        const std::filesystem::path path = scratch_ / "input.iso";
        ASSERT_TRUE(sys::WriteWholeFile(path, bytes).ok());
        const LoadOutcome outcome = LoadInputFile(path.string(), true);
        ASSERT_TRUE(outcome.ok) << U8(outcome.message);
    }
    void LoadRecords(const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& record : records) {
            bytes += record;
        }
        LoadBytes(bytes);
    }
    void LoadShared(std::string_view relative) {
        const LoadOutcome outcome = LoadInputFile(RealDataPath(relative), true);
        ASSERT_TRUE(outcome.ok) << U8(outcome.message);
    }

    // The text of a UTF-16LE file with byte-order mark; fails the test on anything else.
    static Text ReadTextFile(const std::filesystem::path& path) {
        std::string bytes;
        EXPECT_TRUE(sys::ReadWholeFile(path, bytes).ok()) << path;
        if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE' || bytes.size() % 2 != 0) {
            ADD_FAILURE() << path << " is not a UTF-16LE file with byte-order mark";
            return {};
        }
        Text text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        }
        return text;
    }

    ScratchFolder scratch_;
};

}  // namespace vorlane::testing
