#include "checks/code_table_lookup.h"

#include <array>
#include <bit>
#include <cstdint>

#include "record/code_tables.h"

namespace vorlane {
namespace {

// The codes of a built-in table, each with the slot of a row that has it, so that a valid
// code (nearly every code a record holds) is found without walking the rows. A hit is
// confirmed against its row: a row changed under the index has it rebuilt. A code the
// index does not know is looked for row by row once: found, the index is rebuilt; not
// found, it is remembered as missing until the index is next rebuilt, so that the codes a
// file's records repeat that no table holds (a language outside the table, "|||" for
// no code) cost no second walk. A code already found missing is the one answer that a
// table changed after the walk does not reach; nothing changes the tables after they
// are filled.
template <size_t Slots, size_t CodeLength>
class CodeIndex {
  public:
    explicit CodeIndex(const std::array<TextView, Slots>& table) : table_(table) {}

    bool Has(TextView code) {
        if (code.size() != CodeLength) {
            return false;  // no row matches a code of another length
        }
        if (!built_) {
            Build();
        }
        const std::uint64_t key = Key(code);
        if (const int slot = SlotOf(key); slot >= 0) {
            // The row the index names, confirmed as RowHasCode would (the code's length is
            // already the table's).
            if (Confirmed(slot, code)) {
                return true;
            }
            Build();
            return SlotOf(key) >= 0;
        }
        if (KnownMissing(key)) {
            return false;
        }
        for (const TextView row : table_) {
            if (RowHasCode(row, code, static_cast<int>(CodeLength))) {
                Build();
                return true;
            }
        }
        RememberMissing(key);
        return false;
    }

  private:
    // Open addressing over a power of two at least twice the rows: a code is found in a
    // probe or two, without the buckets of a node-based map.
    static constexpr size_t kCells = std::bit_ceil(2 * Slots);

    struct Cell {
        std::uint64_t key = 0;
        int slot = -1;  // -1: empty
    };

    // The code's characters, of the table's length.
    static std::uint64_t Key(TextView code) {
        std::uint64_t key = 0;
        for (size_t i = 0; i < CodeLength; ++i) {
            key = (key << 16) | code[i];
        }
        return key;
    }

    static bool SameCode(const char16_t* a, const char16_t* b) {
        for (size_t i = 0; i < CodeLength; ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }

    static size_t Home(std::uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & (kCells - 1);
    }

    bool Confirmed(int slot, TextView code) const {
        const TextView row = table_[static_cast<size_t>(slot)];
        return row.size() >= CodeLength && SameCode(row.data(), code.data());
    }

    // The codes found missing: each in the cell its key falls in, a later one taking the
    // cell, so that the memory stays the same whatever codes a file holds. The top bit
    // marks a cell in use (a key has 48 bits at most).
    static constexpr size_t kMissingCells = 256;
    static constexpr std::uint64_t kInUse = std::uint64_t{1} << 63;

    bool KnownMissing(std::uint64_t key) const {
        return missing_[Home(key) & (kMissingCells - 1)] == (key | kInUse);
    }

    void RememberMissing(std::uint64_t key) {
        missing_[Home(key) & (kMissingCells - 1)] = key | kInUse;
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

    void Build() {
        cells_.fill(Cell{});
        missing_.fill(0);
        for (size_t slot = 0; slot < Slots; ++slot) {
            const TextView row = table_[slot];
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
        built_ = true;
    }

    const std::array<TextView, Slots>& table_;
    bool built_ = false;
    std::array<Cell, kCells> cells_{};
    std::array<std::uint64_t, kMissingCells> missing_{};
};

}  // namespace

bool IsLanguageCodeInTable(TextView code) {
    thread_local CodeIndex<kLanguageTableSlots, 3> index(g_languageTable);
    return index.Has(code);
}

bool IsCountryCodeInTable(TextView code) {
    thread_local CodeIndex<kCountryCodeTableSlots, 2> index(g_countryCodeTable);
    return index.Has(code);
}

bool IsRelatorCodeInTable(TextView code) {
    thread_local CodeIndex<kRelatorCodeTableSlots, 3> index(g_relatorCodeTable);
    return index.Has(code);
}

}  // namespace vorlane
