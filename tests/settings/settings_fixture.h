// Puts the settings back to their start-up state around each test, and gives each
// test a scratch folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "settings/default_format_profile.h"
#include "settings/settings.h"

namespace vorlane::testing {

// A fresh folder under the test temporary folder, removed with its contents.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vorlane-test-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Everything the settings dialogs and the settings files can change, to compare before
// and after: the settings in force, the encodings and the analytic display mode.
struct SettingsSnapshot {
    Settings settings;
    Encodings encodings;
    AnalyticDisplayMode analyticMode = AnalyticDisplayMode::WithCommonTitle;

    static SettingsSnapshot Take() { return {g_settings, g_encodings, g_analyticDisplayMode}; }
    bool operator==(const SettingsSnapshot&) const = default;
};

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetToStartUp(); }
    void TearDown() override { ResetToStartUp(); }

    static void ResetToStartUp() {
        SetDefaultSettings();
        SetDefaultFormatProfile();
        g_settingsState = SettingsState::Initial;
        g_settingsFilePath.clear();
        g_settingsStatusText.clear();
        g_settingsStatusSink = nullptr;
    }

    ScratchFolder scratch_;
};

}  // namespace vorlane::testing
