#include "checks/check_caches.h"

namespace vorlane {

void CheckCaches::Reset() {
    profile.Reset();
    adjustedFieldRules.Reset();
    adjustedEmbeddedRules.Reset();
    fieldLists.Reset();
    std::vector<FieldVisit>().swap(fieldVisits);
    std::vector<TextView>().swap(embeddedFields);
    embeddedBlock = EmbeddedFieldBlock();
    Text().swap(recordReport);
    fieldParts = FieldCheckParts();
    Text().swap(linkLines);
    Text().swap(embeddedLines);
}

}  // namespace vorlane
