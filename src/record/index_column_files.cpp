/*
 * Keeps four column texts in four binary files of fixed-size rows, so that a row is found by its
 * byte position alone. Create must succeed before rows are written or read, since both need the
 * open streams. A write encodes each non-empty text into one row at that column's own append
 * position and moves the position on; a read checks the position against the file's present size
 * before it decodes. Failures leave a message in one shared string, which success does not clear,
 * so it means something only right after a call has failed.
 */
#include "record/index_column_files.h"

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include "sys/file_io.h"
#include "sys/utf8.h"

namespace vorlane {

namespace {

using RowBytes = std::array<unsigned char, IndexColumnFiles::kRowSize>;

void PutUnit(RowBytes& bytes, size_t at, char16_t unit) {
    bytes[at] = static_cast<unsigned char>(unit & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>(unit >> 8);
}

// Goes through the unsigned type so that negative values shift by plain bits: 258 is stored as 02
// 01 00 00, and -1 as four FF bytes.
void PutInt32(RowBytes& bytes, size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (size_t k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<unsigned char>((bits >> (8 * k)) & 0xFF);
    }
}

std::int32_t GetInt32(const RowBytes& bytes, size_t at) {
    std::uint32_t bits = 0;
    for (size_t k = 0; k < 4; ++k) {
        bits |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
    }
    return static_cast<std::int32_t>(bits);
}

// The text field takes 2 x 200 = 400 bytes, so the value stands at 400 and the length at 404,
// which ends the row at kRowSize, 408.
constexpr size_t kValueOffset = 2 * IndexColumnFiles::kTextUnits;
constexpr size_t kLengthOffset = kValueOffset + 4;

RowBytes EncodeRow(TextView text, int value) {
    // Zeroed first: at most 199 units are copied, so the last unit of the text field stays 0 and
    // ends the text.
    RowBytes bytes{};
    const TextView stored = text.substr(0, IndexColumnFiles::kMaxTextLength);
    for (size_t k = 0; k < stored.size(); ++k) {
        PutUnit(bytes, 2 * k, stored[k]);
    }
    PutInt32(bytes, kValueOffset, value);
    // The length after the cut, not the caller's: a text of 250 units is stored with 199.
    PutInt32(bytes, kLengthOffset, static_cast<std::int32_t>(stored.size()));
    return bytes;
}

// The text ends at the first zero unit or after 200 units, whichever comes first; the length is
// read from its own field, not counted from the text.
IndexColumnRow DecodeRow(const RowBytes& bytes) {
    IndexColumnRow row;
    for (size_t k = 0; k < IndexColumnFiles::kTextUnits; ++k) {
        const auto unit = static_cast<char16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
        if (unit == 0) {
            break;
        }
        row.text += unit;
    }
    row.value = GetInt32(bytes, kValueOffset);
    row.length = GetInt32(bytes, kLengthOffset);
    return row;
}

std::string SystemReason() {
    return sys::EncodeUtf8(sys::DescribeSystemError(errno));
}

}  // namespace

IndexColumnFiles::IndexColumnFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

IndexColumnFiles::~IndexColumnFiles() {
    Close();
}

std::string IndexColumnFiles::FileName(int column) {
    return "BBK" + std::to_string(column) + ".STR";
}

std::filesystem::path IndexColumnFiles::FilePath(int column) const {
    return folder_ / FileName(column);
}

bool IndexColumnFiles::Create() {
    Close();
    for (int column = 1; column <= kColumnCount; ++column) {
        const std::filesystem::path path = FilePath(column);
        std::FILE* file = std::fopen(path.c_str(), "w+b");
        if (file == nullptr) {
            // Taken before Close, whose fclose calls may change errno.
            const std::string reason = SystemReason();
            Close();
            return Fail("Не удалось создать рабочий файл " + path.string() + ": " + reason);
        }
        files_[column - 1] = file;
    }
    ResetAppendPositions();
    return true;
}

void IndexColumnFiles::Close() {
    for (std::FILE*& file : files_) {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
}

// Goes on after a failure so that the other files are still deleted; the message kept is that of
// the last failure. A file that is already gone is no error.
bool IndexColumnFiles::Remove() {
    Close();
    bool ok = true;
    for (int column = 1; column <= kColumnCount; ++column) {
        std::error_code error;
        std::filesystem::remove(FilePath(column), error);
        if (error) {
            ok = Fail("Не удалось удалить рабочий файл " + FilePath(column).string() + ": " +
                      error.message());
        }
    }
    return ok;
}

bool IndexColumnFiles::IsOpen() const {
    for (std::FILE* file : files_) {
        if (file == nullptr) {
            return false;
        }
    }
    return true;
}

long IndexColumnFiles::AppendPosition(int column) const {
    return column >= 1 && column <= kColumnCount ? appendPositions_[column - 1] : 0;
}

// Moving a position back makes later rows overwrite old ones without shortening the file, so
// RowCount still counts the rows beyond.
void IndexColumnFiles::SetAppendPosition(int column, long position) {
    if (column >= 1 && column <= kColumnCount && position >= 0) {
        appendPositions_[column - 1] = position;
    }
}

void IndexColumnFiles::ResetAppendPositions() {
    for (long& position : appendPositions_) {
        position = 0;
    }
}

bool IndexColumnFiles::WriteIndexColumnRows(TextView text1, TextView text2, TextView text3,
                                            TextView text4, int value1, int value2, int value3,
                                            int value4) {
    const std::pair<TextView, int> columns[kColumnCount] = {
        {text1, value1}, {text2, value2}, {text3, value3}, {text4, value4}};
    for (int column = 1; column <= kColumnCount; ++column) {
        const auto& [text, value] = columns[column - 1];
        // An empty text writes nothing and leaves its position alone, so the columns may hold
        // different numbers of rows.
        if (text.empty()) {
            continue;
        }
        std::FILE* file = files_[column - 1];
        if (file == nullptr) {
            return Fail("Рабочий файл " + FileName(column) + " не открыт");
        }
        const RowBytes bytes = EncodeRow(text, value);
        long& position = appendPositions_[column - 1];
        if (std::fseek(file, position, SEEK_SET) != 0 ||
            std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fflush(file) != 0) {
            return Fail("Не удалось записать строку в рабочий файл " + FilePath(column).string() +
                        ": " + SystemReason());
        }
        // Reached only once the row is written and flushed; after a failure the position still
        // points at the same row.
        position += kRowSize;
    }
    return true;
}

bool IndexColumnFiles::ReadRow(int column, long position, IndexColumnRow& row) {
    if (!ValidColumn(column)) {
        return false;
    }
    std::FILE* file = files_[column - 1];
    if (file == nullptr) {
        return Fail("Рабочий файл " + FileName(column) + " не открыт");
    }
    const long rows = RowCount(column);
    if (rows < 0) {
        return false;
    }
    // With two rows in the file, 0 and 408 are accepted, 100 is not on a row boundary and 816 is
    // past the last row.
    if (position < 0 || position % kRowSize != 0 || position / kRowSize >= rows) {
        return Fail("В рабочем файле " + FileName(column) + " нет строки в позиции " +
                    std::to_string(position));
    }
    RowBytes bytes{};
    if (std::fseek(file, position, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return Fail("Не удалось прочитать рабочий файл " + FilePath(column).string() + ": " +
                    SystemReason());
    }
    // Assigned only here, so a failed read leaves the caller's row as it was.
    row = DecodeRow(bytes);
    return true;
}

long IndexColumnFiles::RowCount(int column) {
    if (!ValidColumn(column)) {
        return -1;
    }
    std::FILE* file = files_[column - 1];
    if (file == nullptr) {
        Fail("Рабочий файл " + FileName(column) + " не открыт");
        return -1;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) != 0 || (size = std::ftell(file)) < 0) {
        Fail("Не удалось определить размер рабочего файла " + FilePath(column).string() + ": " +
             SystemReason());
        return -1;
    }
    // The division drops an incomplete last row: 1000 bytes count as 2 rows.
    return size / kRowSize;
}

// Returns false so that a caller can record the message and fail in one statement.
bool IndexColumnFiles::Fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

bool IndexColumnFiles::ValidColumn(int column) {
    if (column >= 1 && column <= kColumnCount) {
        return true;
    }
    return Fail("Нет столбца " + std::to_string(column) + " у оборотной карточки");
}

}  // namespace vorlane
