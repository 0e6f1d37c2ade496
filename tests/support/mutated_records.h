// Records of the real files in the repo, each followed by copies broken at random, for
// tests that hold a fast reading of records against a plain one.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/record_builder.h"

namespace vorlane::testing {

// Records of the real files broken at random: digits of the directory changed, markers,
// terminators, blanks and letters put anywhere, bytes taken out or put in, entries
// swapped (tags out of order).
inline std::vector<std::string> MutatedRealRecords() {
    std::vector<std::string> records;
    std::mt19937 random(20261227);
    for (const char* file : {"nlr/TEST1.ISO", "nlr/TEST2.ISO", "neb/7-rusmarc.mrc",
                             "unimarc-fr/bib.mrc", "neb/damaged-rsl-10-broken.mrc"}) {
        const std::string all = ReadFileBytes(RealDataPath(file));
        for (size_t from = 0; from < all.size();) {
            const size_t end = std::min(all.find('\x1D', from), all.size() - 1) + 1;
            const std::string record = all.substr(from, end - from);
            from = end;
            records.push_back(record);
            const size_t directoryEnd = std::min(record.find('\x1E'), record.size());
            for (int copy = 0; copy < 3 && record.size() > 30; ++copy) {
                std::string changed = record;
                const int changes = 1 + static_cast<int>(random() % 3);
                for (int c = 0; c < changes && changed.size() > 30; ++c) {
                    // Mostly the directory: that is where the parse reads numbers.
                    const bool inDirectory = random() % 3 != 0 && directoryEnd > 24;
                    const size_t at = inDirectory ? 24 + random() % (directoryEnd - 24)
                                                  : random() % (changed.size() - 1);
                    if (at >= changed.size()) {
                        continue;
                    }
                    static constexpr char kBytes[] = {'0', '9', '5', ' ',    '\x1E', '\x1F',
                                                      'a', '-', '+', '\x1D', '\0',   '\xC3'};
                    switch (random() % 5) {
                        case 0:
                            changed.erase(at, 1);
                            break;
                        case 1:
                            changed.insert(at, 1, kBytes[random() % sizeof(kBytes)]);
                            break;
                        case 2:
                            if (inDirectory && at + 24 <= directoryEnd) {
                                // Two entries swapped: tags out of order.
                                const size_t entry = 24 + (at - 24) / 12 * 12;
                                if (entry + 24 <= changed.size()) {
                                    std::swap_ranges(
                                        changed.begin() + static_cast<long>(entry),
                                        changed.begin() + static_cast<long>(entry) + 12,
                                        changed.begin() + static_cast<long>(entry) + 12);
                                }
                                break;
                            }
                            [[fallthrough]];
                        default:
                            changed[at] = kBytes[random() % sizeof(kBytes)];
                            break;
                    }
                }
                records.push_back(changed);
            }
        }
    }
    return records;
}

}  // namespace vorlane::testing
