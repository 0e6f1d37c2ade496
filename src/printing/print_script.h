// The print script: the VBScript program that has Microsoft Word lay the card
// document out on card-sized pages in a monospaced font and show it for printing.
// The program writes it at every load of a file of records and never runs it: it is
// kept for the card printing as data, in the print folder of the run's private work
// folder, together with the card document it opens.
#pragma once

#include <filesystem>
#include <string_view>

#include "record/wide_string.h"
#include "sys/file_io.h"

namespace vorlane {

// The print folder inside the work folder, and the names of the two files in it.
inline constexpr std::string_view kPrintFolderName = "TMP_CARD";
inline constexpr std::string_view kCardDocumentName = "GUVA.DOC";
inline constexpr std::string_view kPrintScriptName = "printbib.vbs";

// folder := the print folder of this run, made now (owner only) when missing.
sys::IoResult GetPrintFolder(std::filesystem::path& folder);

// The card document and the print script in printFolder.
std::filesystem::path CardDocumentPath(const std::filesystem::path& printFolder);
std::filesystem::path PrintScriptPath(const std::filesystem::path& printFolder);

// cardDocument as a VBScript string expression: a literal in double quotes, with a
// double quote doubled, and every control character (a line end among them) joined in
// as ChrW(code), so that the text can only ever be the value of the string.
Text VbsStringLiteral(TextView text);

// The text of the script that opens cardDocument: each line followed by one line feed,
// no carriage return anywhere. The same cardDocument gives the same text.
Text BuildPrintScript(TextView cardDocument);

// Writes the script for the card document of printFolder to PrintScriptPath(printFolder)
// as a UTF-16LE text file with byte-order mark, replacing what was there. printFolder
// is made (owner only) when it does not exist. A folder whose name cannot be written
// into the script as it is named on disk is refused, as is any failure to write; the
// file is then left as it was.
sys::IoResult WritePrintScript(const std::filesystem::path& printFolder);

}  // namespace vorlane
