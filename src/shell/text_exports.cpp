#include "shell/text_exports.h"

#include "checks/check_report.h"
#include "display/display_globals.h"
#include "record/record_encoding.h"
#include "record/record_text.h"
#include "settings/neighbour_globals.h"
#include "settings/settings.h"
#include "shell/load.h"
#include "shell/shell_globals.h"

namespace vorlane {

void ForEachLoadedRecord(const std::function<void(int recordNumber)>& visit,
                         const ExportProgress& progress) {
    if (!g_loadedFile || !g_loadedFile->index) {
        return;
    }
    const LinkIndex& index = *g_loadedFile->index;
    const std::int64_t count = index.RecordCount();
    for (int k = 1; k <= count; ++k) {
        const RecordOffsetEntry entry = index.OffsetOf(k);
        g_inputFile.Seek(entry.offset);
        g_recordLength = entry.length;
        visit(k);
        if (progress) {
            progress(static_cast<int>(k * 100 / count));
        }
    }
    if (progress) {
        progress(0);
    }
}

ShownRecordScope::ShownRecordScope()
    : currentRecord_(g_currentRecord),
      recordLength_(g_recordLength),
      inputEncoding_(g_inputEncoding),
      displayEncoding_(static_cast<std::int32_t>(g_displayEncoding)),
      recordTypeCode_(g_recordTypeCode),
      collectiveHeadingTag_(g_collectiveHeadingTag),
      recordEndWithoutFieldEnd_(g_recordEndWithoutFieldEnd),
      recordHasErrors_(g_recordHasErrors),
      lineFeedSeen_(g_lineFeedSeen),
      ownHoldingsRecord_(g_ownHoldingsRecord),
      multiVolumeLinks_(g_multiVolumeLinks),
      analyticLinks_(g_analyticLinks),
      otherLinks_(g_otherLinks),
      inputPosition_(g_inputFile.Tell()) {}

ShownRecordScope::~ShownRecordScope() {
    g_currentRecord.swap(currentRecord_);
    g_recordLength = recordLength_;
    g_inputEncoding = inputEncoding_;
    g_displayEncoding = static_cast<DisplayEncoding>(displayEncoding_);
    g_recordTypeCode = recordTypeCode_;
    g_collectiveHeadingTag.swap(collectiveHeadingTag_);
    g_recordEndWithoutFieldEnd = recordEndWithoutFieldEnd_;
    g_recordHasErrors = recordHasErrors_;
    g_lineFeedSeen = lineFeedSeen_;
    g_ownHoldingsRecord = ownHoldingsRecord_;
    g_multiVolumeLinks.swap(multiVolumeLinks_);
    g_analyticLinks.swap(analyticLinks_);
    g_otherLinks.swap(otherLinks_);
    g_inputFile.Seek(inputPosition_);
}

}  // namespace vorlane
