// An input loaded as the window loads a file (the bytes scanned into a link index of a
// scratch folder, which reads its records from g_inputFile and is the loaded file's
// while the input lives), and the show step of the view over it, for the tests of the
// record rendering and the record card.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cardtext/card_text.h"
#include "display/analytic_cards.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "display/render_record.h"
#include "display/volume_cards.h"
#include "record/code_tables.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/default_format_profile.h"
#include "settings/settings.h"
#include "shell/file_scan.h"
#include "support/indexed_records.h"
#include "support/record_builder.h"

namespace vorlane::testing {

inline const Text kCrLf = u"\r\n";

// A set record (Leader/08 "1") with the identifier id: the scan keeps the identifier.
inline Text SetRecord(TextView id) {
    return RecordBuilder()
        .Leader(LeaderWith(u'm', u'1'))
        .Control("001", id)
        .Field("200", u"1 ", {{'a', u"Собрание"}})
        .BuildText();
}

// The bytes of a file holding the records one after another.
inline std::string FileOf(const std::vector<Text>& records,
                          FixtureEncoding encoding = FixtureEncoding::kCp1251) {
    std::string bytes;
    for (const Text& record : records) {
        bytes += EncodeAs(encoding, record);
    }
    return bytes;
}

class LoadedInput {
  public:
    explicit LoadedInput(std::string bytes) {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "vorlane-render-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder_ = pattern;
        std::string error;
        index_ = LinkIndex::Create(folder_.string(), error);
        if (!index_) {
            throw std::runtime_error(error);
        }
        ResetEncodingsForLoad();
        PrepareSettingsForFileLoad();
        g_inputFile.Close();
        g_inputFile.OpenBytes(std::move(bytes));
        loaded_.emplace(index_.get());
        InstallRecordFetcher(g_inputFile, *index_);
        scan_ = ScanInputFile(g_inputFile, *index_, {});
        g_recordCount = scan_.recordCount;
        g_inputFile.Seek(0);
    }
    ~LoadedInput() {
        loaded_.reset();
        g_inputFile.Close();
        index_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LoadedInput(const LoadedInput&) = delete;
    LoadedInput& operator=(const LoadedInput&) = delete;

    int count() const { return scan_.recordCount; }
    LinkIndex& index() { return *index_; }

    // The show step of the view for record n: its entry read, the input positioned,
    // the link lists emptied, the record rendered in mode.
    Text Show(int n, DisplayMode mode, int* level = nullptr) {
        const RecordOffsetEntry entry = index_->OffsetOf(n);
        g_inputFile.Seek(entry.offset);
        g_recordLength = entry.length;
        ClearLinkLists();
        g_setVolumeOrder.clear();
        g_currentRecordNumber = n;
        Text out;
        int hierarchy = -1;
        RenderRecord(out, g_inputFile, mode, 0, 0, 0, 0, n, hierarchy);
        if (level != nullptr) {
            *level = hierarchy;
        }
        return out;
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<LinkIndex> index_;
    std::optional<LoadedIndexScope> loaded_;
    ScanResult scan_;
};

// Settings, card-text globals and display state as a load leaves them, around a test.
class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        SetDefaultSettings();
        SetDefaultFormatProfile();
        ResetCardTextGlobals();
        g_cardWidth = kViewCardWidth;
        g_displayMode = DisplayMode::Card;
        g_currentRecord.clear();
        g_recordHasErrors = 0;
        g_recordEndWithoutFieldEnd = 0;
        g_collectiveHeadingTag = u"710";
        g_recordTypeCode = u'a';
        ClearLinkLists();
        g_setVolumeOrder.clear();
        g_recordLength = 0;
        g_inputFilePath.clear();  // no department siglum on cards without holdings
    }
};

// The card of a record by each of the builders, called directly (volume ordinal 0: no
// number filed), so that a test can tell from the text of a rendering which builder
// made it and with which arguments.
inline Text OrdinaryCard(TextView record) {
    Text out;
    BuildRecordCard(record, out, 0, 0);
    return out;
}
inline Text MultiVolumeCard(TextView record, int asVolume, int hasVolumeNumber) {
    Text out;
    BuildMultiVolumeCard(record, out, asVolume, hasVolumeNumber, 0);
    return out;
}
inline Text CommonTitleCard(TextView record, int asVolume) {
    Text out;
    BuildAnalyticCardWithCommonTitle(record, out, asVolume, 0);
    return out;
}
inline Text PartAndHostCard(TextView record, int asVolume) {
    Text out;
    BuildAnalyticCardWithoutCommonTitle(record, out, asVolume, 0);
    return out;
}

// The lines of a text kept as UTF-8 with bare line feeds, each line feed read as CR LF.
inline Text WithCrLf(TextView text) {
    Text out;
    for (char16_t c : text) {
        if (c == u'\n') {
            out += u'\r';
        }
        out += c;
    }
    return out;
}

}  // namespace vorlane::testing
