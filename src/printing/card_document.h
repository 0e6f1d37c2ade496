// The card document: the cards of the last "Печать", as the print layer lays them out
// on card pages. A UTF-16LE text file with byte-order mark, the cards' text exactly as
// built: lines ended by CR LF, the cards separated by a form feed, nothing added at
// the end. It lives in the print folder of the run's private work folder.
#pragma once

#include <filesystem>
#include <vector>

#include "record/wide_string.h"
#include "sys/file_io.h"

namespace vorlane {

// Writes printText as the card document at path, replacing the previous one only when
// the whole text was written: after a failure the file is as it was, and the caller
// must not show it.
sys::IoResult WriteCardDocument(const std::filesystem::path& path, TextView printText);

// text := the cards of the card document at path. A file that does not begin with the
// byte-order mark FF FE or has an odd number of bytes is refused; text is then left
// as it was.
sys::IoResult ReadCardDocument(const std::filesystem::path& path, Text& text);

// The cards of a card document: its text cut at the form feeds, each card cut into
// its lines at CR LF (a lone CR or LF ends a line as well). A document without form
// feeds is one card; the empty text is one card of one empty line.
std::vector<std::vector<Text>> CardDocumentPages(TextView text);

// What became of a card document handed over to the user: printed (or saved as a PDF),
// shown and closed without either, or not shown or printed at all.
enum class CardHandOverResult { kPrinted, kClosed, kFailed };

}  // namespace vorlane
