/*
 * Converts the settings to and from a binary file of fixed length and runs the save, load and
 * restore commands on it. The file is a row of equal records: each carries the same header of
 * switches and field lists, followed by the profile texts of one entry. Numbers and characters are
 * stored low byte first, texts in zero-padded slots. Loading checks the length before it touches
 * any setting, then copies the values in and updates the settings state and its text. Saving
 * builds the whole image in memory before it writes, and counts the texts that had to be
 * shortened.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <array>

#include "settings/settings.h"
#include "sys/utf8.h"
#include "sys/work_folder.h"

namespace vorlane {
namespace {

namespace layout = settings_layout;

// The longest field list kept whole: a longer one is cut to its first 66 tags.
constexpr std::size_t kFieldListCutLength = 198;

// Stores the value low byte first whatever the machine's own order: 258 becomes 02 01 00 00, and
// -1 becomes four FF bytes.
void PutInt32(char* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

std::int32_t GetInt32(const char* at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned char comes first: where char is signed, a byte of 0x80 or more
        // would otherwise spread ones over the higher bytes.
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// The offset counts bytes and each value takes four, so value i lies at offset + 4 * i. The caller
// must leave room for count values.
void PutInt32s(char* record, std::size_t offset, const std::int32_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PutInt32(record + offset + 4 * i, values[i]);
    }
}

void GetInt32s(const char* record, std::size_t offset, std::int32_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = GetInt32(record + offset + 4 * i);
    }
}

// Writes text into a slot that the caller has zeroed. A text longer than the slot
// holds is cut to cutLength characters and counted.
void PutSlot(char* record, std::size_t offset, std::size_t slotUnits, TextView text,
             std::size_t cutLength, int& cutTexts) {
    std::size_t length = text.size();
    // One unit is kept for the terminator. An indicator slot keeps 9 characters, so a text of 12
    // is cut to 9 and adds one to cutTexts. Field lists pass their own cut length, 198 characters
    // or 66 tags of three digits, so that no tag is split.
    if (length > slotUnits - 1) {
        length = cutLength;
        ++cutTexts;
    }
    char* at = record + offset;
    // Only the characters are written; the terminator is the zero already in the slot. A character
    // 0x0061 is stored as 61 00.
    for (std::size_t i = 0; i < length; ++i) {
        at[2 * i] = static_cast<char>(text[i] & 0xFF);
        at[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
}

// text := the characters of a slot before its first U+0000, never more than the slot
// holds less one; whatever follows the terminator is ignored. The memory text has is used
// again: a file read into settings allocates nothing for a text no longer than the one
// it replaces (a file holds 5,002 texts).
void GetSlot(const char* record, std::size_t offset, std::size_t slotUnits, Text& text) {
    const char* at = record + offset;
    const auto unit = [at](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(at[2 * i]) |
                                     (static_cast<unsigned char>(at[2 * i + 1]) << 8));
    };
    std::size_t length = 0;
    // The first condition stops the scan one unit short of the slot's end, so a slot without a
    // terminator is not read past: ten units give at most nine characters.
    while (length + 1 < slotUnits && unit(length) != 0) {
        ++length;
    }
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        text[i] = unit(i);
    }
}

// Progress is optional: an empty function is skipped, since calling it would throw.
void Report(const SettingsProgress& progress, int percent) {
    if (progress) {
        progress(percent);
    }
}

Text Quoted(TextView path) {
    return u"«" + Text(path) + u"»";
}

Text Number(std::uint64_t n) {
    return sys::DecodeUtf8(std::to_string(n));
}

SettingsFileOutcome Failure(Text message) {
    return SettingsFileOutcome{false, std::move(message)};
}

// Added to the read failures, which all arise before the first setting is written.
constexpr char16_t kUnchanged[] = u" Настройки не изменены.";

// Reads a whole settings file, refusing one that is not a settings file by its length.
SettingsFileOutcome ReadSettingsBytes(TextView name, const std::filesystem::path& path,
                                      std::string& bytes) {
    std::uint64_t size = 0;
    if (sys::IoResult result = sys::GetFileSize(path, size); !result) {
        return Failure(result.message() + kUnchanged);
    }
    // The length is compared before reading, so that a large file of another kind is not brought
    // into memory just to be refused.
    if (size == kSettingsFileSize) {
        if (sys::IoResult result = sys::ReadWholeFile(path, bytes); !result) {
            return Failure(result.message() + kUnchanged);
        }
        size = bytes.size();  // the file may have changed since it was measured
    }
    // Catches both a wrong length found at first and one that changed between measuring and
    // reading; the message names the latest length.
    if (size != kSettingsFileSize) {
        return Failure(u"Файл " + Quoted(name) + u" не является файлом настроек: его длина " +
                       Number(size) + u" байт, а длина файла настроек " +
                       Number(kSettingsFileSize) + u" байт." + kUnchanged);
    }
    return SettingsFileOutcome{};
}

// Reads the settings file at path into the settings in force.
SettingsFileOutcome ReadSettingsFrom(TextView name, const std::filesystem::path& path,
                                     const SettingsProgress& progress) {
    std::string bytes;
    SettingsFileOutcome outcome = ReadSettingsBytes(name, path, bytes);
    if (outcome.ok) {
        // The result needs no test: ReadSettingsBytes succeeds only with the exact length, and a
        // wrong length is all ReadSettingsFile refuses.
        ReadSettingsFile(bytes, progress);
    }
    return outcome;
}

}  // namespace

std::string WriteSettingsFile(const Settings& settings, const SettingsProgress& progress,
                              int* cutTexts) {
    std::string bytes;
    WriteSettingsFileInto(bytes, settings, progress, cutTexts);
    return bytes;
}

// Replaces the contents of bytes with the file image, so a caller can use one string for several
// images. The header is encoded once and then goes out again with each record; only the profile
// slots are filled anew.
void WriteSettingsFileInto(std::string& bytes, const Settings& settings,
                           const SettingsProgress& progress, int* cutTexts) {
    const FormatProfile& profile = settings.profile;
    int cut = 0;
    // Starts as zeros, so that bytes of the header no field covers, and the ends of its texts, are
    // zero in the file.
    std::array<char, kSettingsRecordSize> record{};
    char* rec = record.data();
    PutInt32s(rec, layout::kCheckKinds, settings.checkKinds.data(), kCheckKindCount);
    PutInt32(rec + layout::kRecordScope, settings.recordScope);
    PutInt32s(rec, layout::kBlockSwitches, settings.blockSwitches.data(), kBlockSwitchCount);
    PutInt32s(rec, layout::kTagSwitches, settings.tagSwitches.data(), kTagCount);
    PutInt32(rec + layout::kProtocolLayout, settings.protocolLayout);
    PutInt32s(rec, layout::kListOptions, settings.listOptions.data(), kSavedListOptionCount);
    // The field lists are put in before the loop, so a shortened list counts once although each
    // record repeats it.
    PutSlot(rec, layout::kMandatoryFields, layout::kFieldListSlot, profile.mandatoryFields,
            kFieldListCutLength, cut);
    PutSlot(rec, layout::kNonRepeatableFields, layout::kFieldListSlot, profile.nonRepeatableFields,
            kFieldListCutLength, cut);

    bytes.clear();
    bytes.reserve(kSettingsFileSize);
    for (int k = 0; k < kSettingsRecordCount; ++k) {
        // PutSlot relies on zeroed slots. Without this, "x" written over the previous entry's
        // "abc" would be read back as "xbc". The header in front is left as it is.
        std::fill(record.begin() + layout::kHeaderSize, record.end(), '\0');
        PutSlot(rec, layout::kInd1Values, layout::kIndicatorSlot, profile.ind1Values[k],
                layout::kIndicatorSlot - 1, cut);
        PutSlot(rec, layout::kInd2Values, layout::kIndicatorSlot, profile.ind2Values[k],
                layout::kIndicatorSlot - 1, cut);
        PutSlot(rec, layout::kAllowedSubfields, layout::kSubfieldSlot, profile.allowedSubfields[k],
                layout::kSubfieldSlot - 1, cut);
        PutSlot(rec, layout::kMandatorySubfields, layout::kSubfieldSlot,
                profile.mandatorySubfields[k], layout::kSubfieldSlot - 1, cut);
        PutSlot(rec, layout::kNonRepeatableSubfields, layout::kSubfieldSlot,
                profile.nonRepeatableSubfields[k], layout::kSubfieldSlot - 1, cut);
        bytes.append(record.data(), record.size());
        // Integer division rounds down and k stays below the record count, so 100 is never
        // reported.
        Report(progress, k * 100 / kSettingsRecordCount);
    }
    // The sequence ends with 0, so a receiver has to expect the figure to fall back once the last
    // record is done.
    Report(progress, 0);
    if (cutTexts != nullptr) {
        *cutTexts = cut;
    }
}

std::string WriteSettingsFile(const SettingsProgress& progress, int* cutTexts) {
    return WriteSettingsFile(g_settings, progress, cutTexts);
}

// Values are taken as they stand, with no range check. Existing texts are overwritten in place, so
// the settings passed in must not be in use by another thread meanwhile.
bool ReadSettingsFile(std::string_view bytes, const SettingsProgress& progress,
                      Settings& settings) {
    // Tested before the first assignment, so a refused file leaves the settings untouched; it also
    // guarantees that the record offsets below lie within bytes.
    if (bytes.size() != kSettingsFileSize) {
        return false;
    }
    FormatProfile& profile = settings.profile;
    // The header is taken from record 0 only.
    const char* header = bytes.data();
    GetInt32s(header, layout::kCheckKinds, settings.checkKinds.data(), kCheckKindCount);
    settings.recordScope = GetInt32(header + layout::kRecordScope);
    GetInt32s(header, layout::kBlockSwitches, settings.blockSwitches.data(), kBlockSwitchCount);
    GetInt32s(header, layout::kTagSwitches, settings.tagSwitches.data(), kTagCount);
    settings.protocolLayout = GetInt32(header + layout::kProtocolLayout);
    GetInt32s(header, layout::kListOptions, settings.listOptions.data(), kSavedListOptionCount);
    GetSlot(header, layout::kMandatoryFields, layout::kFieldListSlot, profile.mandatoryFields);
    GetSlot(header, layout::kNonRepeatableFields, layout::kFieldListSlot,
            profile.nonRepeatableFields);

    // Record k fills profile entry k, which belongs to tag k + 1: record 0 holds the texts of tag
    // 001, record 199 those of tag 200.
    for (int k = 0; k < kSettingsRecordCount; ++k) {
        const char* rec = bytes.data() + kSettingsRecordSize * static_cast<std::size_t>(k);
        GetSlot(rec, layout::kInd1Values, layout::kIndicatorSlot, profile.ind1Values[k]);
        GetSlot(rec, layout::kInd2Values, layout::kIndicatorSlot, profile.ind2Values[k]);
        GetSlot(rec, layout::kAllowedSubfields, layout::kSubfieldSlot, profile.allowedSubfields[k]);
        GetSlot(rec, layout::kMandatorySubfields, layout::kSubfieldSlot,
                profile.mandatorySubfields[k]);
        GetSlot(rec, layout::kNonRepeatableSubfields, layout::kSubfieldSlot,
                profile.nonRepeatableSubfields[k]);
        Report(progress, k * 100 / kSettingsRecordCount);
    }
    Report(progress, 0);
    return true;
}

bool ReadSettingsFile(std::string_view bytes, const SettingsProgress& progress) {
    return ReadSettingsFile(bytes, progress, g_settings);
}

// Leaves the settings state and the remembered file path alone: saving does not make the file the
// one in force.
SettingsFileOutcome SaveSettingsFile(const std::filesystem::path& path,
                                     const SettingsProgress& progress) {
    int cut = 0;
    const std::string bytes = WriteSettingsFile(progress, &cut);
    if (sys::IoResult result = sys::WriteFileAtomically(path, bytes); !result) {
        return Failure(u"Настройки не сохранены. " + result.message());
    }
    SettingsFileOutcome outcome;
    // Shortened texts still count as success, so outcome.ok alone does not tell the caller that
    // there is a message to show.
    if (cut > 0) {
        outcome.message = u"Настройки сохранены в файле " + Quoted(sys::TextFromPath(path)) +
                          u", но не все строки поместились в поля файла настроек: "
                          u"сокращено строк — " +
                          Number(static_cast<std::uint64_t>(cut)) + u".";
    }
    return outcome;
}

// On failure the settings, the state, the path and the status text all stay as they were.
SettingsFileOutcome LoadSettingsFile(const std::filesystem::path& path,
                                     const SettingsProgress& progress) {
    const Text shown = sys::TextFromPath(path);
    SettingsFileOutcome outcome = ReadSettingsFrom(shown, path, progress);
    if (outcome.ok) {
        // The path and the state are set before ShowSettingsState, which composes its text from
        // both.
        g_settingsFilePath = shown;
        g_settingsState = SettingsState::FromFile;
        ShowSettingsState();
    }
    return outcome;
}

// Assigns path only when the work folder is found; on failure the caller's value is unchanged.
sys::IoResult GetInitialSettingsFilePath(std::filesystem::path& path) {
    std::filesystem::path folder;
    if (sys::IoResult result = sys::GetWorkFolder(folder); !result) {
        return result;
    }
    path = folder / sys::PathFromText(kInitialSettingsFileName);
    return sys::IoResult::Ok();
}

// Saves whatever is in force at the time of the call, so it has to run before a dialog or a loaded
// file changes the defaults. Texts cut to fit are not reported here.
SettingsFileOutcome WriteInitialSettingsFile() {
    std::filesystem::path path;
    sys::IoResult result = GetInitialSettingsFilePath(path);
    // The write is tried only with a valid path; either failure ends in the same message below.
    if (result) {
        result = sys::WriteFileAtomically(path, WriteSettingsFile({}));
    }
    if (!result) {
        return Failure(u"Исходные настройки не сохранены. " + result.message());
    }
    return SettingsFileOutcome{};
}

// Reads back the file WriteInitialSettingsFile made, so it fails if that file is absent or has
// another length, and then keeps the current settings and state.
SettingsFileOutcome RestoreInitialSettings(const SettingsProgress& progress) {
    std::filesystem::path path;
    if (sys::IoResult result = GetInitialSettingsFilePath(path); !result) {
        return Failure(u"Исходные настройки не восстановлены. " + result.message());
    }
    SettingsFileOutcome outcome = ReadSettingsFrom(sys::TextFromPath(path), path, progress);
    if (!outcome.ok) {
        outcome.message = u"Исходные настройки не восстановлены. " + outcome.message;
        return outcome;
    }
    // The state becomes Initial, not FromFile, although the values came from a file;
    // g_settingsFilePath keeps the last loaded path.
    g_settingsState = SettingsState::Initial;
    ShowSettingsState();
    return outcome;
}

// Changes the settings in force but neither the state nor the status text, and reports no
// progress; the outcome is all the caller gets.
SettingsFileOutcome ReadBatchSettingsFile(const std::filesystem::path& path) {
    return ReadSettingsFrom(sys::TextFromPath(path), path, {});
}

}  // namespace vorlane
