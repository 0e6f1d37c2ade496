#include "checks/code_table_lookup.h"

#include <cstdint>
#include <unordered_map>

#include "record/code_tables.h"

namespace vorlane {
namespace {

// The codes of a built-in table, each with the slot of a row that has it, so that a valid
// code (nearly every code a record holds) is found without walking the rows. The index
// is never trusted blindly: a hit is confirmed against its row, and a code the index does
// not know is looked for row by row, which also rebuilds the index when the table turns
// out to have the code. A table changed after the index was built is so answered as the
// rows stand.
template <size_t Slots>
class CodeIndex {
  public:
    CodeIndex(const std::array<Text, Slots>& table, size_t codeLength)
        : table_(table), codeLength_(codeLength) {}

    bool Has(TextView code) {
        if (code.size() != codeLength_) {
            return false;  // no row matches a code of another length
        }
        if (!built_) {
            Build();
        }
        const auto found = slots_.find(Key(code));
        if (found != slots_.end() &&
            RowHasCode(table_[found->second], code, static_cast<int>(codeLength_))) {
            return true;
        }
        for (const Text& row : table_) {
            if (RowHasCode(row, code, static_cast<int>(codeLength_))) {
                Build();
                return true;
            }
        }
        return false;
    }

  private:
    static std::uint64_t Key(TextView code) {
        std::uint64_t key = 0;
        for (const char16_t c : code) {
            key = (key << 16) | c;
        }
        return key;
    }

    void Build() {
        slots_.clear();
        for (size_t slot = 0; slot < Slots; ++slot) {
            const Text& row = table_[slot];
            if (row.size() >= codeLength_) {
                slots_.emplace(Key(TextView(row).substr(0, codeLength_)), slot);
            }
        }
        built_ = true;
    }

    const std::array<Text, Slots>& table_;
    size_t codeLength_;
    bool built_ = false;
    std::unordered_map<std::uint64_t, size_t> slots_;
};

}  // namespace

bool IsLanguageCodeInTable(TextView code) {
    thread_local CodeIndex<kLanguageTableSlots> index(g_languageTable, 3);
    return index.Has(code);
}

bool IsCountryCodeInTable(TextView code) {
    thread_local CodeIndex<kCountryCodeTableSlots> index(g_countryCodeTable, 2);
    return index.Has(code);
}

bool IsRelatorCodeInTable(TextView code) {
    thread_local CodeIndex<kRelatorCodeTableSlots> index(g_relatorCodeTable, 3);
    return index.Has(code);
}

}  // namespace vorlane
