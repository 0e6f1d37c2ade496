// The parses the record layer keeps in the run's record caches (RecordCaches): those of
// the parse scopes, one for each depth of nesting, and the directories of the last few
// records a caller without a parse in scope looked into.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/parsed_record.h"

namespace vorlane {

// The parses of RecordParseScope and RecordBytesParseScope, one for each depth of
// nesting: once warm, a record is parsed without allocating.
template <typename Char>
struct ParsePool {
    std::vector<std::unique_ptr<BasicParsedRecord<Char>>> parses;
    size_t depth = 0;  // the scopes in force

    BasicParsedRecord<Char>& Next() {
        if (depth == parses.size()) {
            parses.push_back(std::make_unique<BasicParsedRecord<Char>>());
        }
        return *parses[depth++];
    }
    // Gives back the parses no scope in force holds.
    void Release() { parses.resize(depth); }
};

// The directories of the last few records looked into (a record and the records it
// links to are read in turns). A parse stands for every record that begins with the
// same leader and directory and has the same length, since those alone decide the
// entries and where the data area lies; the subfield markers, which the data area
// decides, are not kept.
template <typename Char>
class ParseCache {
  public:
    using View = std::basic_string_view<Char>;

    const BasicParsedRecord<Char>* Of(View record) {
        for (size_t k = 0; k < kSlots; ++k) {
            Slot& slot = slots_[(last_ + k) % kSlots];
            if (Matches(slot, record)) {
                last_ = (last_ + k) % kSlots;
                if (slot.at != reinterpret_cast<std::uintptr_t>(record.data())) {
                    slot.parsed.Rebase(record);
                    slot.at = reinterpret_cast<std::uintptr_t>(record.data());
                }
                return &slot.parsed;
            }
        }
        last_ = (last_ + 1) % kSlots;
        Slot& slot = slots_[last_];
        slot.parsed.Parse(record, BasicParsedRecord<Char>::Reading::kEntries);
        if (!slot.parsed.valid()) {
            slot.head.clear();
            return nullptr;
        }
        slot.head.assign(record.substr(0, kLeader + slot.parsed.directory().size() + 1));
        slot.size = record.size();
        slot.at = reinterpret_cast<std::uintptr_t>(record.data());
        return &slot.parsed;
    }

  private:
    struct Slot {
        BasicParsedRecord<Char> parsed;
        std::basic_string<Char> head;  // the leader, the directory and its terminator
        size_t size = 0;
        std::uintptr_t at = 0;  // where the record parsed lay
    };

    static bool Matches(const Slot& slot, View record) {
        // Compared as bytes: the character comparison of the library goes one by one.
        return !slot.head.empty() && record.size() == slot.size &&
               record.size() > slot.head.size() &&
               std::memcmp(record.data(), slot.head.data(), slot.head.size() * sizeof(Char)) == 0;
    }

    static constexpr size_t kLeader = 24;  // the leader's length
    static constexpr size_t kSlots = 4;
    std::array<Slot, kSlots> slots_;
    size_t last_ = 0;
};

}  // namespace vorlane
