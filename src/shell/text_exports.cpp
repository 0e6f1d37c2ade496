/*
 * Turns records of the loaded file into text and writes it as UTF-16LE, either for the record
 * shown or for a pass over the whole file. Both ways look up the record's offset entry, seek the
 * shared input file, set g_recordLength and only then render. The single-record commands share the
 * Save As path and its flag: a successful save sets both, and Add depends on them. The passes
 * gather their encoded output in memory and write it once at the end, so they leave that pair
 * untouched.
 */
#include "shell/text_exports.h"

#include <string>
#include <string_view>
#include <utility>

#include "cardtext/card_text.h"
#include "checks/check_report.h"
#include "display/export_render.h"
#include "display/record_card.h"
#include "display/render_record.h"
#include "display/render_state.h"
#include "record/input_session.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "shell/load.h"
#include "sys/file_io.h"

namespace vorlane {

ExportState g_exportState;

namespace {

std::filesystem::path& g_saveAsFile = g_exportState.saveAsFile;

// The separator after each record of an export: three bare line feeds.
constexpr TextView kRecordSeparator = u"\n\n\n";

Text Decimal(std::int64_t n) {
    return FromAscii(std::to_string(n));
}

// The pointer is tested before its index is reached, so this must come first in every command that
// uses the index.
bool Loaded() {
    return g_loadedFile && g_loadedFile->index;
}

ExportOutcome OutcomeOf(const sys::IoResult& result) {
    ExportOutcome outcome;
    outcome.status = result ? ExportStatus::kWritten : ExportStatus::kFailed;
    outcome.message = result.message();
    return outcome;
}

// The export text of the record shown: its rendering for export and the separator;
// empty when no record is shown or its data end early.
Text ShownRecordExport(DisplayMode mode) {
    // An empty result does not stop the caller: Save As still writes a file and Add rewrites the
    // old bytes unchanged.
    if (g_currentRecordNumber < 1 || g_currentRecordNumber > g_loadedFile->index->RecordCount()) {
        return {};
    }
    const RenderStateScope shown;
    const RecordOffsetEntry entry = g_loadedFile->index->OffsetOf(g_currentRecordNumber);
    // The renderer is given only the file, so the position and the length must both be set before
    // it is called.
    g_inputFile.Seek(entry.offset);
    g_recordLength = RecordLengthOf(entry.length);
    Text text;
    // On failure whatever was rendered so far is dropped, and no separator is added.
    if (!RenderRecordForExport(g_inputFile, mode, text)) {
        return {};
    }
    text += kRecordSeparator;
    return text;
}

ExportOutcome SaveShownRecordIn(const std::filesystem::path& path, DisplayMode mode) {
    if (!Loaded()) {
        return {};
    }
    // An earlier Save As file is given up whether or not this one can be written.
    ForgetSaveAsFile();
    const ExportOutcome outcome = OutcomeOf(sys::WriteUtf16TextFile(path, ShownRecordExport(mode)));
    if (outcome.written()) {
        // Path and flag change together, since Add tests only the flag before it reads the path.
        g_saveAsFile = path;
        g_outputFileOpen = 1;
    }
    return outcome;
}

// The bytes of a pass's file, made record by record: only the encoded text is held.
class Utf16FileBytes {
  public:
    // The byte-order mark goes in here and Append encodes without one, so it stands once at the
    // front however many texts follow.
    Utf16FileBytes() : bytes_(sys::EncodeUtf16LeWithBom({})) {}
    void Append(TextView text) { bytes_ += sys::EncodeUtf16Le(text); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

void ClearSetVolumeOrder() {
    g_setVolumeOrder.clear();
}

}  // namespace

const std::filesystem::path& SaveAsFilePath() {
    return g_saveAsFile;
}

void ForgetSaveAsFile() {
    g_saveAsFile.clear();
    g_outputFileOpen = 0;
}

ExportOutcome SaveShownRecordAs(const std::filesystem::path& path) {
    return SaveShownRecordIn(path, g_displayMode);
}

ExportOutcome SaveShownRecordAsMode5(const std::filesystem::path& path) {
    return SaveShownRecordIn(path, DisplayMode::NoText);
}

ExportOutcome AddShownRecord() {
    if (!Loaded() || g_outputFileOpen != 1) {
        return {};
    }
    std::string bytes;
    const sys::IoResult read = sys::ReadWholeFile(g_saveAsFile, bytes);
    if (!read) {
        return OutcomeOf(read);
    }
    // The old content is kept as raw bytes with its byte-order mark, so the new text is encoded
    // without one.
    bytes += sys::EncodeUtf16Le(ShownRecordExport(g_displayMode));
    return OutcomeOf(sys::WriteFileAtomically(g_saveAsFile, bytes));
}

Text FormatQualitySummary(int recordsWalked, int recordsWithText) {
    Text text;
    // Each heading waits for the first count above 0, so with no counts the summary is empty. The
    // totals belong to the first heading and are missing when only tags were counted.
    bool anyKind = false;
    for (int k = 0; k < kCheckKindCount; ++k) {
        if (g_errorRecordsByCheckKind[k] <= 0) {
            continue;
        }
        if (!anyKind) {
            anyKind = true;
            text += u"\n";
            text += u"          ОБЩИЙ РЕЗУЛЬТАТ ПРОВЕРКИ КАЧЕСТВА ЗАПИСЕЙ\n\n";
            text += u"Всего записей - " + Decimal(recordsWalked) +
                    u",  из них записей с ошибками - " + Decimal(recordsWithText) + u"\n\n\n";
            text += u"1. Количество записей с ошибками по выбранным видам проверки:\n\n\n";
        }
        // The counts stand from column 62 whatever the length of the name.
        const Text& name = g_checkKindNames[k];
        constexpr int kCountColumn = 62;
        constexpr int kIndent = 5;
        // This comes to 55 less the name's length. A name of 20 characters gets 35 blanks: 5 + 20
        // + 1 + 35 fills 61 columns and the count starts in column 62. From 55 characters on there
        // are no blanks and the count follows the colon directly.
        const int blanks = kCountColumn - 1 - kIndent - static_cast<int>(name.size()) - 1;
        text += Text(kIndent, kBlank) + name + u":";
        if (blanks > 0) {
            text += Text(static_cast<size_t>(blanks), kBlank);
        }
        text += Decimal(g_errorRecordsByCheckKind[k]) + u"\n";
    }
    bool anyTag = false;
    Text tag;
    for (int t = 0; t < kTagCount; ++t) {
        if (g_errorRecordsByTag[static_cast<size_t>(t)] <= 0) {
            continue;
        }
        if (!anyTag) {
            anyTag = true;
            text += u"\n\n2. Количество записей с ошибками по тегам полей:\n\n";
        }
        FormatZeroPadded(t, 3, tag);
        text +=
            u"     " + tag + u":  " + Decimal(g_errorRecordsByTag[static_cast<size_t>(t)]) + u"\n";
    }
    return text;
}

ExportOutcome SaveAllRecordsAs(const std::filesystem::path& path, const ExportProgress& progress) {
    if (!Loaded()) {
        return {};
    }
    // Cleared only once a file is known to be loaded, so a command that does not run keeps the
    // earlier counts.
    ClearCheckCounters();
    Utf16FileBytes file;
    int walked = 0;
    int withText = 0;
    // Read once, so all records and the summary test below go by the same mode even if the global
    // changes during the pass.
    const DisplayMode mode = g_displayMode;
    {
        const RenderStateScope shown;
        ForEachLoadedRecord(
            [&](int k) {
                // Emptied for each record, so that no volume order gathered for one record reaches
                // the next.
                ClearSetVolumeOrder();
                Text text;
                int level = 0;
                RenderRecord(text, g_inputFile, mode, 1, 1, 0, 0, k, level);
                ++walked;
                // This return ends only the visit of this record; the walk goes on and progress is
                // still reported.
                if (text.empty()) {
                    return;
                }
                // Counted before the exchange-fund test, so the summary's second total can exceed
                // the number of texts in the file.
                ++withText;
                // The exchange-fund list leaves out the records of whole sets.
                if (g_listOptions[ListOption::ExchangeFundForm] == 1 && level == 1) {
                    return;
                }
                file.Append(text);
                file.Append(kRecordSeparator);
            },
            progress);
    }
    if (mode == DisplayMode::ErrorList) {
        file.Append(FormatQualitySummary(walked, withText));
    }
    return OutcomeOf(sys::WriteFileAtomically(path, file.bytes()));
}

// Unlike the pass above, this one neither clears the check counters nor adds separators or a
// summary, and it ignores the level that rendering returns.
ExportOutcome SaveAllRecordsAsMode5(const std::filesystem::path& path,
                                    const ExportProgress& progress) {
    if (!Loaded()) {
        return {};
    }
    Utf16FileBytes file;
    {
        const RenderStateScope shown;
        ForEachLoadedRecord(
            [&](int k) {
                ClearSetVolumeOrder();
                Text text;
                int level = 0;
                RenderRecord(text, g_inputFile, DisplayMode::NoText, 1, 0, 0, 0, k, level);
                file.Append(text);
            },
            progress);
    }
    return OutcomeOf(sys::WriteFileAtomically(path, file.bytes()));
}

void ForEachLoadedRecord(const std::function<void(int recordNumber)>& visit,
                         const ExportProgress& progress) {
    if (!Loaded()) {
        return;
    }
    const LinkIndex& index = *g_loadedFile->index;
    const std::int64_t count = index.RecordCount();
    // With no records the loop body never runs, so the division by count below cannot meet a zero.
    for (int k = 1; k <= count; ++k) {
        const RecordOffsetEntry entry = index.OffsetOf(k);
        g_inputFile.Seek(entry.offset);
        g_recordLength = RecordLengthOf(entry.length);
        visit(k);
        // An empty std::function throws when called, so progress is tested first. The division
        // drops fractions: three records report 33, 66 and 100, then the closing 0.
        if (progress) {
            progress(static_cast<int>(k * 100 / count));
        }
    }
    if (progress) {
        progress(0);
    }
}

}  // namespace vorlane
