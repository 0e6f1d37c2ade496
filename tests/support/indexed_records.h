// Decoded records indexed as a file scan indexes them (offsets are running totals of
// the record lengths), with a record fetcher over them: for tests of the link lookups
// and of everything that fetches linked records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/loaded_index.h"
#include "record/link_index.h"

namespace vorlane::testing {

class IndexedRecords {
  public:
    IndexedRecords();   // creates a temporary work folder
    ~IndexedRecords();  // removes it
    IndexedRecords(const IndexedRecords&) = delete;
    IndexedRecords& operator=(const IndexedRecords&) = delete;

    // Appends the record's offset entry and runs the four indexers; gives back the
    // status of IndexSetLinks.
    int Add(const RecordText& record, uint8_t encoding = 89);
    // Moves the offset of the next record on by bytes, as a file that holds that many
    // more bytes before it (a file of several GiB, without its records).
    void PassOver(std::int64_t bytes) { offset_ += bytes; }

    LinkIndex& index() { return *index_; }
    const std::string& folder() const { return folder_; }
    const std::vector<RecordText>& records() const { return records_; }
    // 1-based number of a record equal to text, or -1.
    long NumberOf(const RecordText& text) const;

  private:
    std::string folder_;
    std::unique_ptr<LinkIndex> index_;
    std::vector<RecordText> records_;
    std::int64_t offset_ = 0;
};

// IndexedRecords that stand for the loaded file while they live: their index is the one in
// force (g_linkIndex) for the renders of the display, the forms and the print queue, which
// read the records linked to the one they render from it.
class LoadedIndexedRecords : public IndexedRecords {
  private:
    LoadedIndexScope loaded_{&index()};
};

// A leader with the given Leader/07 (bibliographic level) and Leader/08 (hierarchy).
Text LeaderWith(char16_t level, char16_t hierarchy);

}  // namespace vorlane::testing
