/*
 * Keeps decoded records in memory and a link index over them in a temporary folder, the two in
 * step by a 1-based record number. Add stores the record first, then appends its offset entry and
 * runs the link indexers under that number. The fetcher set in the constructor answers from the
 * same stored records.
 */
#include "support/indexed_records.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace vorlane::testing {

IndexedRecords::IndexedRecords() {
    char pattern[] = "/tmp/vorlane-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = pattern;
    std::string error;
    index_ = LinkIndex::Create(folder_, error);
    if (!index_) {
        throw std::runtime_error(error);
    }
    // The offset must match the one the index holds for the number, so a number paired with
    // another record's offset is refused like one out of range.
    index_->SetRecordFetcher([this](int32_t number, const RecordOffsetEntry& e, RecordText& out) {
        if (number < 1 || number > static_cast<int32_t>(records_.size()) ||
            index_->OffsetOf(number).offset != e.offset) {
            return false;
        }
        out = records_[static_cast<size_t>(number - 1)];
        return true;
    });
}

IndexedRecords::~IndexedRecords() {
    // The index goes before the folder it was created in; a failed removal is ignored, as a
    // destructor must not throw.
    index_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int IndexedRecords::Add(const RecordText& record, uint8_t encoding) {
    records_.push_back(record);
    const int number = static_cast<int>(records_.size());
    index_->AppendRecordOffset({offset_, static_cast<std::int64_t>(record.size())}, encoding);
    offset_ += static_cast<std::int64_t>(record.size());
    int setStatus = 0;
    int status = 0;
    IndexSetLinks(*index_, record, number, setStatus);
    IndexAnalyticLinks(*index_, record, number, u"463", status);
    IndexAnalyticLinks(*index_, record, number, u"423", status);
    IndexOtherLinks(*index_, record, number, status);
    return setStatus;
}

long IndexedRecords::NumberOf(const RecordText& text) const {
    const auto it = std::find(records_.begin(), records_.end(), text);
    return it == records_.end() ? -1 : (it - records_.begin()) + 1;
}

Text LeaderWith(char16_t level, char16_t hierarchy) {
    // Counted from 0, the m at 7 and the 0 at 8 only hold the places that are overwritten.
    Text leader = u"     nam0 22      i 450 ";
    leader[7] = level;
    leader[8] = hierarchy;
    return leader;
}

}  // namespace vorlane::testing
