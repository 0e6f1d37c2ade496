#include "record/record_caches.h"

namespace vorlane {

// Made at start-up, before main; no start-up code of another file reads it. (Not
// constinit: clang cannot make the strings of libstdc++ 12 in a constant expression.)
RecordCaches g_recordCaches;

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
