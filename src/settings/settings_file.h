// Settings files: the user's "*.frm" files, the initial-settings snapshot
// "SUMMAR.UST" and the settings file of a batch run. All three share one binary
// layout, interchangeable with the settings files already in use: 1000 records of
// 5280 bytes, no header and no trailer, integers signed 32-bit little-endian, texts
// UTF-16LE in fixed slots (the characters, U+0000, zero bytes to the end of the slot).
// Every record carries the same header (the switches, the options and the two field
// lists); record k carries in its per-tag part the five profile texts of entry k,
// that is of tag k + 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "record/wide_string.h"
#include "settings/settings.h"
#include "sys/file_io.h"

namespace vorlane {

constexpr std::size_t kSettingsRecordSize = 5280;
constexpr int kSettingsRecordCount = 1000;
constexpr std::size_t kSettingsFileSize = kSettingsRecordSize * kSettingsRecordCount;

// Byte offsets inside one record, and the slot sizes in UTF-16 units (terminator
// included: a slot of n units holds at most n - 1 characters).
namespace settings_layout {
constexpr std::size_t kCheckKinds = 0;              // int32[17]
constexpr std::size_t kRecordScope = 68;            // int32
constexpr std::size_t kBlockSwitches = 72;          // int32[11]
constexpr std::size_t kTagSwitches = 116;           // int32[1000]
constexpr std::size_t kProtocolLayout = 4116;       // int32
constexpr std::size_t kListOptions = 4120;          // int32[5]: options 0 to 4
constexpr std::size_t kMandatoryFields = 4140;      // 200 units
constexpr std::size_t kNonRepeatableFields = 4540;  // 200 units
constexpr std::size_t kHeaderSize = 4940;
constexpr std::size_t kInd1Values = 4940;              // 10 units
constexpr std::size_t kInd2Values = 4960;              // 10 units
constexpr std::size_t kAllowedSubfields = 4980;        // 50 units
constexpr std::size_t kMandatorySubfields = 5080;      // 50 units
constexpr std::size_t kNonRepeatableSubfields = 5180;  // 50 units
constexpr std::size_t kFieldListSlot = 200;
constexpr std::size_t kIndicatorSlot = 10;
constexpr std::size_t kSubfieldSlot = 50;
}  // namespace settings_layout

// The snapshot's name; it lives in the program's private work folder.
inline constexpr char16_t kInitialSettingsFileName[] = u"SUMMAR.UST";

// Follows the records as they are written or read, with k * 100 / 1000 for record k
// (0 to 99), then 0 once all are done. An empty function shows no progress.
using SettingsProgress = std::function<void(int percent)>;

// What a settings command did: on failure, why (the settings in force and the files
// are then as they were); on success, a warning or nothing.
struct [[nodiscard]] SettingsFileOutcome {
    bool ok = true;
    Text message;
};

// The bytes of a settings file holding the settings given. A text longer than its
// slot holds is cut: a profile text to 9 or 49 characters, a field list longer than
// 199 characters to its first 66 tags (198 characters). cutTexts, when given,
// receives the number of texts cut.
std::string WriteSettingsFile(const Settings& settings, const SettingsProgress& progress,
                              int* cutTexts = nullptr);
// The same for the settings in force.
std::string WriteSettingsFile(const SettingsProgress& progress, int* cutTexts = nullptr);
// WriteSettingsFile into bytes, which it replaces, using the memory bytes holds already:
// a caller that writes many files one after another allocates no new 5.28 MB each time.
void WriteSettingsFileInto(std::string& bytes, const Settings& settings,
                           const SettingsProgress& progress, int* cutTexts = nullptr);

// Takes what a settings file holds from its bytes into settings, as it stands (a value
// other than 0 and 1, a list with blanks or commas reach the checks unchanged). Bytes
// that are not exactly kSettingsFileSize long are refused: false, nothing changed.
// List options 5 and 6 are not in the file and stay as they are.
bool ReadSettingsFile(std::string_view bytes, const SettingsProgress& progress, Settings& settings);
// The same into the settings in force; the display options, the state and the counters
// are not in the file either and stay as they are.
bool ReadSettingsFile(std::string_view bytes, const SettingsProgress& progress);

// The save command: writes the settings in force to the file (created, or replaced
// whole: never left half-written). The state and its text stay as they were.
// path is kept as the bytes it was given; messages show it as text.
SettingsFileOutcome SaveSettingsFile(const std::filesystem::path& path,
                                     const SettingsProgress& progress);

// The load command: reads the settings from the file; then g_settingsFilePath := path,
// g_settingsState := FromFile, and the status text is shown. A file that cannot be read
// or is not 5,280,000 bytes long is refused with a message naming it, and nothing
// changes.
SettingsFileOutcome LoadSettingsFile(const std::filesystem::path& path,
                                     const SettingsProgress& progress);

// The snapshot of the first file load of an interactive run: the settings in force,
// written to "SUMMAR.UST" in the work folder. No progress, no change of state.
SettingsFileOutcome WriteInitialSettingsFile();

// The restore command: reads the snapshot back; g_settingsState := Initial and the
// status text is shown. On failure nothing changes.
SettingsFileOutcome RestoreInitialSettings(const SettingsProgress& progress);

// The settings file of a batch run (-N): read like a loaded file, but the state, the
// remembered path and the status text are left alone.
SettingsFileOutcome ReadBatchSettingsFile(const std::filesystem::path& path);

// path := the snapshot's path in the work folder (the folder is made when missing).
sys::IoResult GetInitialSettingsFilePath(std::filesystem::path& path);

}  // namespace vorlane
