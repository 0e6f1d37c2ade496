// Any content through the settings-file reader, then through what reads the settings:
// the summaries of the dialogs, the writer, and the check of a record under them.
//
// A settings file is 5,280,000 bytes, far more than a fuzz input: the input is a list of
// patches laid over the file of the built-in settings (three bytes of offset, one of
// length, then that many bytes), so that every slot of every record can be reached. An
// input whose first byte is 0xFF is read as it stands (a file of the wrong length is
// refused).
//
// Nothing of 5.28 MB is made anew for an input: the patches go onto one copy of the file
// and are taken back after the read, and the writer writes into the memory of the file
// written before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks/field_dispatch.h"
#include "checks/record_check.h"
#include "settings/default_format_profile.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "settings/settings_summary.h"
#include "shell/start_up.h"

namespace {

using namespace vorlane;

// A record with a field of every kind the profile speaks of, in code page 1251 order.
const Text kRecord =
    u"00000nam0 2200000 i 450 "
    u"001000300000"
    u"100004100003"
    u"200002000044"
    u"700001100064"
    u"\x1E"
    u"ID\x1E"
    u"  \x1F"
    u"a20050101d2005    k  y0rusy0189    ca\x1E"
    u"1 \x1F"
    u"aЗаглавие\x1F"
    u"fАвтор\x1E"
    u" 1\x1F"
    u"aИванов\x1E\x1D";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // PrepareRun puts the built-in profile in force once: a read that succeeds replaces
    // the whole profile, and SetDefaultSettings resets the rest for every input.
    PrepareRun();
    SetDefaultSettings();
    // The file of the built-in settings, written once: the patches of each input are laid
    // over it and taken back after the read, so that no input copies the whole file.
    static std::string file = WriteSettingsFile({});
    static const std::string builtIn = file;

    bool read = false;
    if (size > 0 && data[0] == 0xFF) {
        read = ReadSettingsFile(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                                {});
    } else {
        struct Patch {
            size_t offset;
            size_t count;
        };
        std::vector<Patch> patches;
        for (size_t at = 0; at + 4 <= size;) {
            // Three bytes reach 16 MB; the file is 5.28 MB.
            const size_t offset = (static_cast<size_t>(data[at]) << 16 |
                                   static_cast<size_t>(data[at + 1]) << 8 | data[at + 2]) %
                                  file.size();
            const size_t length = data[at + 3];
            at += 4;
            const size_t count = std::min({length, size - at, file.size() - offset});
            file.replace(offset, count, reinterpret_cast<const char*>(data) + at, count);
            patches.push_back({offset, count});
            at += count;
        }
        read = ReadSettingsFile(file, {});
        for (const Patch& patch : patches) {
            file.replace(patch.offset, patch.count, builtIn, patch.offset, patch.count);
        }
    }
    if (!read) {
        return 0;
    }
    Text summary;
    DescribeEnabledChecks(summary);
    DescribeCheckedTags(summary);
    static std::string written;
    WriteSettingsFileInto(written, g_settings, {});
    if (written.size() != kSettingsFileSize) {
        __builtin_trap();
    }
    Text report;
    int status = 0;
    CheckRecord(nullptr, kRecord, 1, ProfileInForce(), report, 0, 0, status);
    return 0;
}
