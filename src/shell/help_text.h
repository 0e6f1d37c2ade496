// The texts of the help dialog and of the about box. The window shows them as they
// are: the help text read-only, scrolled to its first line.
#pragma once

#include <array>
#include <cstddef>

#include "record/wide_string.h"

namespace vorlane {

// The help dialog.
inline constexpr TextView kHelpCaption = u"Справка";
inline constexpr TextView kHelpOkButton = u"OK";

// The about box. The help text names version 1.7 while the about box says 1.6: both
// are kept as the program has always shown them.
inline constexpr TextView kAboutCaption = u"About VORLANE";
inline constexpr TextView kAboutVersion = u"Version 1.6";
inline constexpr TextView kAboutOkButton = u"OK";

// The lines of the help text, without line ends. Every line that is not empty begins
// with a tab; a line that goes on with the topic of the line before begins with a tab
// and a blank; an empty line stands between two topics. The last lines give the usage
// of the command line.
inline constexpr std::size_t kHelpLineCount = 55;
extern const std::array<TextView, kHelpLineCount> kHelpLines;

// The help text as the dialog shows it: the lines joined by CR LF, with no line end
// after the last one.
Text GetHelpText();

}  // namespace vorlane
