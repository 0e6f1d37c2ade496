/*
 * Turns a print type number into its page setup, using it as the table's index.
 */
#include "printing/print_types.h"

#include <iterator>

namespace vorlane {

std::optional<PageSetup> PageSetupOf(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kPageSetups))) {
        return std::nullopt;
    }
    return kPageSetups[type];
}

}  // namespace vorlane
