/*
 * Moves card text to and from a UTF-16LE file and cuts text already in memory into cards and their
 * lines.
 */
#include "printing/card_document.h"

#include <string>
#include <vector>

namespace vorlane {

sys::IoResult WriteCardDocument(const std::filesystem::path& path, TextView printText) {
    return sys::WriteUtf16TextFile(path, printText);
}

sys::IoResult ReadCardDocument(const std::filesystem::path& path, Text& text) {
    std::string bytes;
    if (sys::IoResult read = sys::ReadWholeFile(path, bytes); !read) {
        return read;
    }
    // The size is tested first so that both mark bytes exist when they are indexed; a file of just
    // FF FE passes and reads as empty text.
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE' || bytes.size() % 2 != 0) {
        return sys::IoResult::Failure(u"Файл карточек «" + sys::TextFromPath(path) +
                                      u"» поврежден: это не текст UTF-16LE.");
    }
    Text decoded;
    decoded.reserve(bytes.size() / 2 - 1);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 1F 04 becomes 0x041F. The unsigned casts keep a byte of 0x80
        // or more from being sign-extended over the other half.
        decoded += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    text.swap(decoded);
    return sys::IoResult::Ok();
}

std::vector<std::vector<Text>> CardDocumentPages(TextView text) {
    std::vector<std::vector<Text>> pages(1);
    pages.back().emplace_back();
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\f') {
            pages.emplace_back();
            pages.back().emplace_back();
        } else if (c == u'\r' || c == u'\n') {
            // Skipping the LF of a CR LF makes the pair end one line, not two; the reverse pair LF
            // CR does leave an empty line between.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            pages.back().emplace_back();
        } else {
            pages.back().back() += c;
        }
    }
    return pages;
}

}  // namespace vorlane
