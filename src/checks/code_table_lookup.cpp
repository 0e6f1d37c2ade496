#include "checks/code_table_lookup.h"

#include <array>
#include <bit>
#include <cstdint>

#include "record/code_tables.h"

namespace vorlane {
namespace {

// The codes of a built-in table, each with the slot of the first row that has it, so that
// a code is found without walking the rows. The tables are constant data: the index is
// built once, before its first lookup, and answers as a walk of the rows would (a row
// has a code when its first characters are the code).
template <size_t Slots, size_t CodeLength>
class CodeIndex {
  public:
    explicit CodeIndex(const std::array<TextView, Slots>& table) {
        for (size_t slot = 0; slot < Slots; ++slot) {
            const TextView row = table[slot];
            if (row.size() < CodeLength) {
                continue;
            }
            const std::uint64_t key = Key(row);
            size_t cell = Home(key);
            while (cells_[cell].slot >= 0 && cells_[cell].key != key) {
                cell = (cell + 1) & (kCells - 1);
            }
            // The first row of a code keeps its cell, as a lookup row by row finds it.
            if (cells_[cell].slot < 0) {
                cells_[cell] = {key, static_cast<int>(slot)};
            }
        }
    }

    bool Has(TextView code) const {
        if (code.size() != CodeLength) {
            return false;  // no row matches a code of another length
        }
        return SlotOf(Key(code)) >= 0;
    }

  private:
    // Open addressing over a power of two at least twice the rows: a code is found in a
    // probe or two, without the buckets of a node-based map.
    static constexpr size_t kCells = std::bit_ceil(2 * Slots);

    struct Cell {
        std::uint64_t key = 0;
        int slot = -1;  // -1: empty
    };

    // The code's characters, of the table's length: no two codes have the same key.
    static std::uint64_t Key(TextView code) {
        std::uint64_t key = 0;
        for (size_t i = 0; i < CodeLength; ++i) {
            key = (key << 16) | code[i];
        }
        return key;
    }

    static size_t Home(std::uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & (kCells - 1);
    }

    // The first row whose code is key, -1 when the index has none.
    int SlotOf(std::uint64_t key) const {
        for (size_t cell = Home(key);; cell = (cell + 1) & (kCells - 1)) {
            const Cell& found = cells_[cell];
            if (found.slot < 0) {
                return -1;
            }
            if (found.key == key) {
                return found.slot;
            }
        }
    }

    std::array<Cell, kCells> cells_{};
};

}  // namespace

bool IsLanguageCodeInTable(TextView code) {
    static const CodeIndex<kLanguageTableSlots, 3> index(g_languageTable);
    return index.Has(code);
}

bool IsCountryCodeInTable(TextView code) {
    static const CodeIndex<kCountryCodeTableSlots, 2> index(g_countryCodeTable);
    return index.Has(code);
}

bool IsRelatorCodeInTable(TextView code) {
    static const CodeIndex<kRelatorCodeTableSlots, 3> index(g_relatorCodeTable);
    return index.Has(code);
}

}  // namespace vorlane
