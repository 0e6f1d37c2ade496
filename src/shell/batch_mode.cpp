#include "shell/batch_mode.h"

#include <cstdio>
#include <map>
#include <ostream>
#include <vector>

#include "checks/record_check.h"
#include "checks/record_structure.h"
#include "display/render_record.h"
#include "record/field_layout.h"
#include "record/input_session.h"
#include "record/link_index.h"
#include "record/record_encoding.h"
#include "record/shown_record.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/load.h"
#include "shell/navigation.h"
#include "shell/start_up.h"
#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane {

namespace {

constexpr TextView kCrLf = u"\r\n";
constexpr TextView kThreeLineFeeds = u"\n\n\n";
constexpr TextView kByteOrderMark = u"\uFEFF";

// A batch file: created at once (an existing file of that name is replaced) with its
// byte-order mark, written as the run goes on; every write is checked.
class BatchFile {
  public:
    BatchFile() = default;
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;
    ~BatchFile() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
    }

    bool Create(const std::string& path, std::ostream& errors) {
        path_ = path;
        stream_ = std::fopen(path.c_str(), "wb");
        if (stream_ == nullptr) {
            errors << "vorlane: не удалось создать файл " << path << "\n";
            failed_ = true;
            return false;
        }
        return Write(kByteOrderMark, errors);
    }
    bool Write(TextView text, std::ostream& errors) {
        if (failed_ || stream_ == nullptr) {
            return false;
        }
        const std::string bytes = sys::EncodeUtf16Le(text);
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            errors << "vorlane: ошибка записи в файл " << path_ << "\n";
            failed_ = true;
        }
        return !failed_;
    }
    bool Close(std::ostream& errors) {
        if (stream_ == nullptr) {
            return !failed_;
        }
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        if (!closed && !failed_) {
            errors << "vorlane: ошибка записи в файл " << path_ << "\n";
            failed_ = true;
        }
        return !failed_;
    }
    bool failed() const { return failed_; }

  private:
    std::string path_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
};

// The protocol entry of a record whose check found errors, without its three final line
// feeds: number, identifier, the field layout when the protocol form asks for it, the
// heading of the error list and the report.
Text ProtocolEntry(TextView record, int number, TextView report) {
    Text id;
    GetFieldMax(u"001", record, id, 1, 200);
    TrimBlanks(id, id);
    Text entry = FromAscii(std::to_string(number));
    entry += u"      Идентификатор ";
    entry += id;
    if (g_protocolLayout == 1) {
        Text layout;
        int status = 0;
        BuildFieldLayout(record, layout, status, g_inputEncoding);
        entry += kCrLf;
        entry += kCrLf;
        entry += layout;
    }
    entry += kCrLf;
    entry += u"      ПЕРЕЧЕНЬ ОШИБОК";
    entry += kCrLf;
    entry += report;
    return entry;
}

// What the scan leaves of each record for the output file, written after the scan.
struct RecordOutcome {
    int state = 0;
    Text block;  // the structure report (state 2) or the protocol entry (states 1 and 3)
};

// The record as the window shows it in the form's display mode. The mode is put in
// force, not only passed: the volumes of a set's card are rendered in the mode in force.
Text RenderForOutput(int number, BatchForm form) {
    const DisplayModeScope mode(form == BatchForm::kCard ? DisplayMode::Card
                                                         : DisplayMode::RusmarcFields);
    PositionAtRecord(number);
    Text out;
    RenderShownRecord(out, g_inputFile, g_displayMode, number);
    return out;
}

}  // namespace

bool ParseBatchForm(const std::string& name, BatchForm& form) {
    std::string upper;
    for (char c : name) {
        upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    if (upper.empty() || upper == "FRMDUL") {
        form = BatchForm::kCard;
        return true;
    }
    if (upper == "PROVERF") {
        form = BatchForm::kFieldLayout;
        return true;
    }
    return false;
}

int RunBatch(const CommandLine& line, std::ostream& errors) {
    if (!line.error.empty()) {
        errors << "vorlane: " << line.error << "\n";
        return 2;
    }
    BatchForm form = BatchForm::kCard;
    if (!ParseBatchForm(line.form, form)) {
        errors << "vorlane: неизвестная форма вывода \"" << line.form
               << "\" (допустимы FRMDUL и PROVERF)\n";
        return 2;
    }
    PrepareRun();
    if (line.hasSettingsFile) {
        const SettingsFileOutcome settings =
            ReadBatchSettingsFile(sys::DecodeUtf8(line.settingsFile));
        if (!settings.ok) {
            errors << "vorlane: " << sys::EncodeUtf8(settings.message) << "\n";
            return 2;
        }
    }

    sys::InputFile probe;
    if (!probe.Open(line.input)) {
        errors << "vorlane: не удалось открыть входной файл " << line.input << "\n";
        return 2;
    }
    probe.Close();
    BatchFile protocol;
    BatchFile output;
    if ((line.hasErrorProtocol && !protocol.Create(line.errorProtocol, errors)) ||
        (line.hasOutputFile && !output.Create(line.outputFile, errors))) {
        return 2;
    }

    std::vector<RecordOutcome> outcomes;
    ScanHooks hooks;
    hooks.rawStructureState = [&outcomes](const RawRecord& raw, int number) {
        RecordOutcome outcome;
        CheckRawRecordStructure(raw.bytes, 0, outcome.block, number, 0, 0, outcome.state);
        if (outcome.state != kRawLengthError) {
            outcome.block.clear();
        }
        outcomes.push_back(std::move(outcome));
        return outcomes.back().state;
    };
    hooks.afterRecord = [&](const RawRecord& raw, const RecordText* decoded, int number,
                            int state) {
        g_recordEndWithoutFieldEnd = raw.endWithoutFieldEnd ? 1 : 0;
        if (!line.hasErrorProtocol || decoded == nullptr || state == kRawLengthError) {
            return;
        }
        Text report;
        int status = 0;
        CheckRecord(*decoded, number, ProfileInForce(), report, 0, 0, status);
        if (report.empty()) {
            return;
        }
        Text entry = ProtocolEntry(*decoded, number, report);
        protocol.Write(entry, errors);
        protocol.Write(kThreeLineFeeds, errors);
        if (state != kRawStructureSound) {
            outcomes[static_cast<size_t>(number - 1)].block = std::move(entry);
        }
    };

    const LoadOutcome load = LoadInputFile(line.input, false, hooks);
    if (!load.ok) {
        errors << "vorlane: " << sys::EncodeUtf8(load.message) << "\n";
        return 2;
    }
    if (!load.warnings.empty()) {
        errors << "vorlane: предупреждение: " << sys::EncodeUtf8(load.warnings) << "\n";
    }
    const ScanResult& scan = g_loadedFile->scan;
    if (!scan.recordEndSeen && scan.recordCount > 0) {
        errors << "vorlane: предупреждение: " << sys::EncodeUtf8(EndOfFileWarning(scan))
               << (scan.endedAtDosEof ? " (остаток файла после 0x1A не прочитан)" : "") << "\n";
    }

    if (line.hasOutputFile) {
        for (int number = 1; number <= scan.recordCount && !output.failed(); ++number) {
            const RecordOutcome& outcome = outcomes[static_cast<size_t>(number - 1)];
            if (outcome.state == kRawStructureSound || outcome.state == kRawShortField) {
                output.Write(RenderForOutput(number, form), errors);
                output.Write(kThreeLineFeeds, errors);
            }
            if (outcome.state != kRawStructureSound) {
                output.Write(kStructureErrorText, errors);
                output.Write(kCrLf, errors);
                output.Write(outcome.block, errors);
                output.Write(u"\r\n\r\n\r\n", errors);
            }
        }
    }
    const bool written = protocol.Close(errors) & output.Close(errors);
    CloseLoadedFile();
    return written ? 0 : 2;
}

}  // namespace vorlane
