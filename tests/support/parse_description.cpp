/*
 * Writes what a parse answers as lines of text, so that two parses can be compared as strings and
 * a difference can be read: one line for the record, one for each entry with its field's markers,
 * one for each tag number that has entries. Views are written as places in the record, not as
 * their characters. Parses over separate copies of one record can therefore agree, while equal
 * characters taken from different places do not.
 */
#include "support/parse_description.h"

#include <string_view>

namespace vorlane::testing {
namespace {

// Where a view lies in the record, or "-" for an empty one.
std::string Place(std::u16string_view piece, std::u16string_view record) {
    // An empty view need not point into the record, so its pointer is left out of the subtraction.
    if (piece.empty()) {
        return "-";
    }
    // The piece must view the same buffer as the record: three units from index 24 give "24+3".
    return std::to_string(piece.data() - record.data()) + "+" + std::to_string(piece.size());
}

}  // namespace

std::string DescribeParse(const ParsedRecord& parsed) {
    const std::u16string_view record = parsed.record();
    std::string out = "valid " + std::to_string(parsed.valid()) + " end " +
                      std::to_string(parsed.terminatorIndex()) + " directory " +
                      Place(parsed.directory(), record) + " data " + Place(parsed.data(), record) +
                      " whole " + std::to_string(parsed.WholeEntryCount()) + " in order " +
                      std::to_string(parsed.TagsInOrder()) + "\n";
    for (const DirectoryEntry& entry : parsed.entries()) {
        out += Place(entry.tag, record) + " " + Place(entry.lengthText(), record) + " " +
               Place(entry.startText(), record) + " #" + std::to_string(entry.number) + " " +
               std::to_string(entry.whole) + std::to_string(entry.hasLength) + " " +
               std::to_string(entry.length) + "/" + std::to_string(entry.start) + " stated " +
               std::to_string(entry.statedLength) + "/" + std::to_string(entry.statedStart) +
               " field " + std::to_string(entry.fieldBegin) + "+" +
               std::to_string(entry.fieldSize) + " markers";
        const FieldView field = parsed.Field(entry);
        for (int k = 0; k < field.MarkerCount(); ++k) {
            out += " " + std::to_string(field.Marker(k));
        }
        out += "\n";
    }
    // Covers every number that three digits can state, in rising order whatever the order of the
    // directory.
    for (int number = 0; number < 1000; ++number) {
        if (parsed.Count(number) == 0) {
            continue;
        }
        out += "tag " + std::to_string(number) + ":";
        for (int n = 1; n <= parsed.Count(number); ++n) {
            out += " " + std::to_string(parsed.IndexOf(number, n));
        }
        out += " whole " + std::to_string(parsed.WholeCount(number)) + "\n";
    }
    return out;
}

}  // namespace vorlane::testing
