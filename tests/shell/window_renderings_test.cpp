// What the window shows for every record of the real files, pinned: the view's text and
// the dialog bars (the record edits, the three link selectors, the error flag, the
// end-of-file warning, the settings status) in each display mode, reached by stepping
// with "След." from record 1, back with "Пред." from the last record, by go to, and by
// each entry of the link selectors (the card only). The window copies the session's text
// and bars into its controls and nothing else, so the session, loaded as the window loads
// a file, is what the user sees.
//
// The digests are kept in tests/data/golden/window_renderings.sha256. Work on the card
// builders, the record parse or the load must leave them as they are; to regenerate them
// after an intended change of what the window shows, run the test with
// VORLANE_UPDATE_GOLDEN=1 and say which renderings changed and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checks/record_structure.h"
#include "record/input_session.h"
#include "settings/department.h"
#include "shell/file_scan.h"
#include "shell/load.h"
#include "shell/navigation.h"
#include "shell/shell_test_support.h"
#include "support/environment_scope.h"
#include "support/sha256.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

using testing::U8;

const fs::path kManifest = fs::path(VORLANE_TEST_DATA) / "golden" / "window_renderings.sha256";

// The text's UTF-16 code units as little-endian bytes: the digest sees every unit, line
// ends and unpaired surrogates included.
std::string Utf16Bytes(TextView text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xff));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void AppendSelector(Text& out, TextView name, const LinkSelector& selector) {
    out += name;
    out += u'=';
    out += FromAscii(std::to_string(selector.selected));
    for (size_t k = 0; k < selector.items.size(); ++k) {
        out += u'|';
        out += FromAscii(std::to_string(k < selector.numbers.size() ? selector.numbers[k] : -1));
        out += u':';
        out += selector.items[k];
    }
    out += u'\n';
}

// Every text of the bars, one line each.
Text BarsText(const RecordBars& bars) {
    Text out;
    const auto line = [&out](TextView name, TextView value) {
        out += name;
        out += u'=';
        out += value;
        out += u'\n';
    };
    line(u"current", bars.currentRecord);
    line(u"count", bars.recordCount);
    line(u"goto", bars.gotoNumber);
    AppendSelector(out, u"multivolume", bars.multiVolumeLinks);
    AppendSelector(out, u"analytic", bars.analyticLinks);
    AppendSelector(out, u"other", bars.otherLinks);
    line(u"errors", bars.errorFlag);
    line(u"endoffile", bars.endOfFileWarning);
    line(u"settings", bars.settingsStatus);
    return out;
}

struct Mode {
    const char* name;
    void (RecordViewSession::*show)();
};

const Mode kModes[] = {
    {"card", &RecordViewSession::OnShowCard},
    {"fields", &RecordViewSession::OnShowRusmarcFields},
    {"errors", &RecordViewSession::OnShowErrors},
};

// The first four words of a manifest line.
std::string KeyOf(const std::string& line) {
    size_t end = 0;
    for (int word = 0; word < 4 && end != std::string::npos; ++word) {
        end = line.find(' ', end == 0 ? 0 : end + 1);
    }
    return line.substr(0, end);
}

class WindowRenderingsTest : public testing::LoadedFileTest {
  protected:
    // Loads the file as the window's "Загрузить" does, with the structure state of the
    // raw bytes kept for every record.
    void LoadAsTheWindow(const std::string& file) {
        ResetSettings();
        ScanHooks hooks;
        hooks.rawStructureState = [](const RawRecord& raw, int recordNumber) {
            return RawStructureStateOf(raw.bytes, recordNumber);
        };
        const std::string path = testing::RealDataPath(file);
        const LoadOutcome outcome = LoadInputFile(path, true, hooks);
        // What the load has to say names the file by its path, which depends on where the
        // repo lies: the digest is of the text with the path as the manifest names it.
        Text said = outcome.message + u"\n" + outcome.warnings;
        const Text fullPath = FromAscii(path);
        for (size_t at = said.find(fullPath); at != Text::npos;
             at = said.find(fullPath, at + file.size())) {
            said.replace(at, fullPath.size(), FromAscii(file));
        }
        Add(file + " 0 load " + (outcome.ok ? "ok" : "refused"),
            testing::Sha256Hex(Utf16Bytes(said)), said);
    }

    void AddShown(const std::string& file, const char* mode, const char* path,
                  const RecordViewSession& session) {
        const Text bars = BarsText(session.bars());
        Add(file + " " + std::to_string(g_currentRecordNumber) + " " + mode + " " + path,
            testing::Sha256Hex(Utf16Bytes(session.viewText())) + " " +
                testing::Sha256Hex(Utf16Bytes(bars)),
            session.viewText() + u"\n----- bars\n" + bars);
        ++renderings_;
    }

    // A line of the manifest: what was shown where (file, record, mode, how it was
    // reached), then the digests.
    void Add(const std::string& key, const std::string& digests, Text shown) {
        shown_[key] = std::move(shown);
        manifest_ += key + " " + digests + "\n";
    }

    // Each mode chosen on record 1, then "След." to the last record.
    void StepForward(const std::string& file) {
        for (const Mode& mode : kModes) {
            RecordViewSession session;
            session.OnFileLoaded();
            (session.*mode.show)();
            AddShown(file, mode.name, "next", session);
            for (int n = 2; n <= g_recordCount; ++n) {
                session.OnNextRecord();
                AddShown(file, mode.name, "next", session);
            }
        }
    }

    // Each mode chosen on the last record, then "Пред." to record 1.
    void StepBack(const std::string& file) {
        for (const Mode& mode : kModes) {
            RecordViewSession session;
            session.OnFileLoaded();
            session.OnChangeGotoNumber(FromAscii(std::to_string(g_recordCount)));
            session.OnGotoRecord();
            (session.*mode.show)();
            AddShown(file, mode.name, "prev", session);
            for (int n = g_recordCount - 1; n >= 1; --n) {
                session.OnPrevRecord();
                AddShown(file, mode.name, "prev", session);
            }
        }
    }

    // Every record by go to, shown in the three modes in turn.
    void GoToEach(const std::string& file) {
        RecordViewSession session;
        session.OnFileLoaded();
        for (int n = 1; n <= g_recordCount; ++n) {
            session.OnChangeGotoNumber(FromAscii(std::to_string(n)));
            session.OnGotoRecord();
            for (const Mode& mode : kModes) {
                (session.*mode.show)();
                AddShown(file, mode.name, "goto", session);
            }
        }
    }

    // From every record's card, each entry of each link selector picked and gone to; the
    // card of the target is shown (the path names the selector, the record it was picked
    // on and the entry's index).
    void FollowLinks(const std::string& file) {
        struct Selector {
            const char* name;
            const LinkSelector RecordBars::*bar;
            void (RecordViewSession::*pick)(int);
        };
        const Selector selectors[] = {
            {"multivolume", &RecordBars::multiVolumeLinks,
             &RecordViewSession::OnSelchangeMultiVolumeLinks},
            {"analytic", &RecordBars::analyticLinks, &RecordViewSession::OnSelchangeAnalyticLinks},
            {"other", &RecordBars::otherLinks, &RecordViewSession::OnSelchangeOtherLinks},
        };
        RecordViewSession session;
        session.OnFileLoaded();
        for (int n = 1; n <= g_recordCount; ++n) {
            for (const Selector& selector : selectors) {
                session.OnChangeGotoNumber(FromAscii(std::to_string(n)));
                session.OnGotoRecord();
                const size_t links = (session.bars().*selector.bar).items.size();
                for (size_t k = 0; k < links; ++k) {
                    session.OnChangeGotoNumber(FromAscii(std::to_string(n)));
                    session.OnGotoRecord();
                    (session.*selector.pick)(static_cast<int>(k));
                    session.OnGotoRecord();
                    AddShown(file, "card",
                             (std::string(selector.name) + ":" + std::to_string(n) + ":" +
                              std::to_string(k))
                                 .c_str(),
                             session);
                }
            }
        }
    }

    // Without the variable the department's characters come from the input file's path,
    // which depends on where the repo lies; these name no department.
    testing::EnvironmentScope department_{kDepartmentVariable, "-----"};
    std::string manifest_;
    std::map<std::string, Text> shown_;  // by key, for the failure message
    int renderings_ = 0;
};

TEST_F(WindowRenderingsTest, EveryRealRecordShowsAsKept) {
    for (const std::string& file : testing::RealRecordFiles()) {
        LoadAsTheWindow(file);
        StepForward(file);
        StepBack(file);
        GoToEach(file);
        FollowLinks(file);
    }
    EXPECT_GT(renderings_, 1000);

    if (std::getenv("VORLANE_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(kManifest, std::ios::binary) << manifest_;
        return;
    }
    ASSERT_TRUE(fs::exists(kManifest)) << kManifest;
    const std::string kept = testing::ReadFileBytes(kManifest.string());
    if (kept == manifest_) {
        return;
    }
    // Each kept line the run does not give, with what the run shows under its key.
    std::map<std::string, std::string> run;
    std::istringstream runLines(manifest_);
    for (std::string line; std::getline(runLines, line);) {
        run[KeyOf(line)] = line;
    }
    std::istringstream keptLines(kept);
    int reported = 0;
    int differing = 0;
    for (std::string line; std::getline(keptLines, line);) {
        const std::string key = KeyOf(line);
        const auto found = run.find(key);
        if (found != run.end() && found->second == line) {
            continue;
        }
        ++differing;
        if (++reported <= 5) {
            ADD_FAILURE() << "kept: " << line
                          << "\nrun:  " << (found != run.end() ? found->second : "(none)")
                          << "\nshown:\n"
                          << (shown_.count(key) != 0 ? U8(shown_[key]) : "");
        }
    }
    ADD_FAILURE() << differing << " kept renderings differ; run has " << run.size()
                  << " lines, the manifest " << std::count(kept.begin(), kept.end(), '\n');
}

TEST(Sha256Test, GivesTheStandardDigests) {
    EXPECT_EQ(testing::Sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(testing::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding takes a second block.
    EXPECT_EQ(testing::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
}  // namespace vorlane
