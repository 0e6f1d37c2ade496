/*
 * Reserves disk blocks from the earlier reach to one piece past the write's end, until a refusal.
 */
#include "sys/room_ahead.h"

#include <fcntl.h>

#include <algorithm>
#include <limits>

namespace vorlane::sys {

void RoomAhead::Ask(int descriptor, std::uint64_t end) {
    const std::uint64_t piece = std::clamp(end, kLeastPiece, kMostPiece);
    const std::uint64_t from = std::min(to_, end);
    if (::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                    static_cast<off_t>(end + piece - from)) != 0) {
        // No end exceeds this, so Before stops calling Ask.
        to_ = std::numeric_limits<std::uint64_t>::max();
        return;
    }
    to_ = end + piece;
}

}  // namespace vorlane::sys
