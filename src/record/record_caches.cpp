#include "record/record_caches.h"

namespace vorlane {

// Made before any code runs: nothing of it waits on another file's start-up.
constinit RecordCaches g_recordCaches;

void RecordCaches::Reset() {
    Text().swap(errorLine);
    std::vector<std::pair<int, size_t>>().swap(layoutOrder);
    decodedLayout = WrittenLayout();
    std::vector<int>().swap(linksFound);
    indexParse.reset();
    directories.reset();
    bytesDirectories.reset();
    scopeParses.Release();
    scopeBytesParses.Release();
}

}  // namespace vorlane
