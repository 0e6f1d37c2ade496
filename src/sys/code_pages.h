// Code pages 866 and 1251: fixed tables, one UTF-16 unit per byte, so that a
// decoded record keeps the byte positions its directory gives.
#pragma once

#include <string>
#include <string_view>

namespace vorlane::sys {

enum class CodePage { kCp866, kCp1251 };

char16_t DecodeByte(CodePage page, unsigned char byte);
std::u16string DecodeCodePage(CodePage page, std::string_view bytes);
// The same into out, whose storage is reused (a scan decodes record after record).
void DecodeCodePageInto(CodePage page, std::string_view bytes, std::u16string& out);
// The same written at to, which has room for bytes.size() units.
void DecodeCodePageTo(CodePage page, std::string_view bytes, char16_t* to);
// For writing fixtures and files in a code page; a character the page lacks becomes '?'.
std::string EncodeCodePage(CodePage page, std::u16string_view text);

}  // namespace vorlane::sys
