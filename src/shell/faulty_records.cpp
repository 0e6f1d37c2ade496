/*
 * Walks the loaded records, checks each one and gathers the lines the checks log into one text.
 * That text is filled through globals: ErrorRecordListScope connects g_errorRecordListFile to it
 * and zeroes the counter, the checks run by CheckNextRecord write there, and the foot reads
 * g_errorRecordListCount afterwards. Two lists therefore cannot be built at the same time. Saving
 * builds the whole text first and then writes it out.
 */
#include "shell/faulty_records.h"

#include <cstdint>
#include <limits>
#include <string>

#include "checks/field_dispatch.h"
#include "checks/record_check.h"
#include "display/loaded_index.h"
#include "display/render_record.h"
#include "display/render_state.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/lists.h"
#include "record/record_decoding.h"
#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "settings/settings_summary.h"
#include "shell/load.h"
#include "sys/file_io.h"

namespace vorlane {
namespace {

// The record-end flag of the record checked, for the length of its check.
class RecordEndFlagScope {
  public:
    // The old flag is saved before the new one is set, so the destructor can give it back on every
    // way out.
    explicit RecordEndFlagScope(int flag) : saved_(g_recordEndWithoutFieldEnd) {
        g_recordEndWithoutFieldEnd = flag;
    }
    ~RecordEndFlagScope() { g_recordEndWithoutFieldEnd = saved_; }
    RecordEndFlagScope(const RecordEndFlagScope&) = delete;
    RecordEndFlagScope& operator=(const RecordEndFlagScope&) = delete;

  private:
    int saved_;
};

// Sends the lines of the list of faulty records into text while the list is made, and
// disconnects the list on every path.
class ErrorRecordListScope {
  public:
    explicit ErrorRecordListScope(Text& text) {
        g_errorRecordListFile.Clear();
        // The writer holds text by reference, so text must outlive this object.
        g_errorRecordListFile.SetWriter([&text](TextView line) { text += line; });
        // No record counts as listed yet.
        g_errorRecordListCount = 0;
        g_lastErrorRecordListed = 0;
    }
    ~ErrorRecordListScope() { g_errorRecordListFile.Clear(); }
    ErrorRecordListScope(const ErrorRecordListScope&) = delete;
    ErrorRecordListScope& operator=(const ErrorRecordListScope&) = delete;
};

Text Decimal(std::int64_t n) {
    return FromAscii(std::to_string(n));
}

}  // namespace

void CheckNextRecord(sys::InputFile& file, int recordNumber) {
    g_recordHasErrors = 0;
    RawRecord raw;
    bool indexed = false;
    // Leaves before the scopes below are set up, with g_recordHasErrors already 0.
    if (ReadRecordHere(file, recordNumber, raw, indexed) != RecordRead::kComplete) {
        return;
    }
    // The three scopes must stay named locals: a temporary would end at its own line, before
    // CheckRecord ran.
    const RecordLengthScope length(static_cast<int>(raw.length));
    const InputEncodingScope encoding(EncodingForReading(OwnEncoding(raw, recordNumber, indexed)));
    const RecordEndFlagScope recordEnd(raw.endWithoutFieldEnd ? 1 : 0);
    RecordText decoded;
    DecodeRecord(raw.bytes, decoded);
    // With listing on the report stays empty: the list is what this check is for.
    Text report;
    // Neither status nor report is read after the call; findings reach the caller through the
    // list.
    int status = 0;
    CheckRecord(g_linkIndex, decoded, recordNumber, ProfileInForce(), report, 0, 1, status);
    g_lineFeedSeen = 0;
}

Text BuildErrorRecordNumberList(const ExportProgress& progress) {
    if (!g_loadedFile || !g_loadedFile->index) {
        return {};
    }
    Text text = u"Вид проверки: ";
    Text part;
    DescribeEnabledChecks(part);
    text += part;
    text += u"\n\n";
    text += u"Проверяемые теги полей: ";
    DescribeCheckedTags(part);
    text += part;
    text += u"\n\n";
    {
        // Both scopes end with this block, list first, so the writer is disconnected before the
        // foot is appended directly to text.
        const RenderStateScope shown;
        const ErrorRecordListScope list(text);
        ForEachLoadedRecord([](int k) { CheckNextRecord(g_inputFile, k); }, progress);
    }
    text += u"\n";
    text += u"Всего записей - " + Decimal(g_loadedFile->index->RecordCount()) + u"\n";
    text += u"Ошибка этого типа обнаружена в " + Decimal(g_errorRecordListCount) + u" записях";
    return text;
}

ExportOutcome SaveErrorRecordNumbers(const std::filesystem::path& path,
                                     const ExportProgress& progress) {
    ExportOutcome outcome;
    // With no file loaded the default outcome is returned and path is not touched.
    if (!g_loadedFile) {
        return outcome;
    }
    const sys::IoResult written =
        sys::WriteUtf16TextFile(path, BuildErrorRecordNumberList(progress));
    outcome.status = written ? ExportStatus::kWritten : ExportStatus::kFailed;
    outcome.message = written.message();
    return outcome;
}

}  // namespace vorlane
