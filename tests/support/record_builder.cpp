/*
 * Builds ISO 2709 records for tests, sound or broken on purpose. The builder's calls only collect
 * the leader, the fields and the faults; Assemble then lays out the directory and the data
 * together and puts the leader in front. BuildText and BuildBytes run the same assembly with
 * different encoders, so the lengths and starts count UTF-16 units in the one and encoded bytes in
 * the other. Assembly changes nothing in the builder, which can be built from again in another
 * encoding.
 */
#include "support/record_builder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "sys/code_pages.h"
#include "sys/utf8.h"

namespace vorlane::testing {
namespace {

// The result is exactly width characters, which keeps directory entries aligned: 57 in width 4
// gives "0057". The format pads but does not cut, so substr drops the last digits of a longer
// number: 12345 gives "1234".
std::string Digits(size_t value, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*zu", width, value);
    return std::string(buf).substr(0, static_cast<size_t>(width));
}

}  // namespace

Text Subfields(std::initializer_list<Sub> subs) {
    Text out;
    for (const Sub& s : subs) {
        // Code 0 stands for text that already carries its own marks, as Embedded makes it; it goes
        // in without a marker or code.
        if (s.code != 0) {
            out.push_back(kSubfieldMark);
            out.push_back(s.code);
        }
        out += s.value;
    }
    return out;
}

// Tag 463 with value "ab" becomes the marker and "1463ab". The code 0 keeps Subfields from putting
// a second marker in front.
Sub Embedded(std::string_view tag, TextView value) {
    Text text;
    text.push_back(kSubfieldMark);
    text.push_back(u'1');
    text += FromAscii(tag);
    text += value;
    return Sub{0, text};
}

Sub Embedded(std::string_view tag, TextView indicators, std::initializer_list<Sub> subs) {
    Text content(indicators);
    content += Subfields(subs);
    return Embedded(tag, content);
}

RecordBuilder& RecordBuilder::Leader(TextView leader) {
    leader_ = Text(leader);
    return *this;
}

// Leaves positions 0-4 and 12-16 as the test gave them, so that a record can state a wrong length
// or base address. The leader is still padded or cut to 24.
RecordBuilder& RecordBuilder::KeepLeaderAsGiven() {
    keepLeader_ = true;
    return *this;
}

RecordBuilder& RecordBuilder::Control(std::string_view tag, TextView value) {
    return Raw(tag, value);
}

RecordBuilder& RecordBuilder::Field(std::string_view tag, TextView indicators,
                                    std::initializer_list<Sub> subs) {
    Text text(indicators);
    text += Subfields(subs);
    return Raw(tag, text);
}

RecordBuilder& RecordBuilder::Raw(std::string_view tag, TextView fieldText) {
    // Both lists grow together: Assemble reads them with one index, the field's 0-based place in
    // the order of adding.
    fields_.push_back({std::string(tag), Text(fieldText)});
    dropFieldEnd_.push_back(false);
    return *this;
}

RecordBuilder& RecordBuilder::OverrideLength(size_t index, std::string lengthText) {
    // The text goes into the directory as it is, so one that is not 4 characters long shifts every
    // entry after it. The index may name a field added later.
    lengthOverrides_[index] = std::move(lengthText);
    return *this;
}

RecordBuilder& RecordBuilder::OverrideStart(size_t index, std::string startText) {
    startOverrides_[index] = std::move(startText);
    return *this;
}

RecordBuilder& RecordBuilder::DropFieldEnd(size_t index) {
    // Unlike the overrides, this needs the field to be there already; an index past the last field
    // is ignored.
    if (index < dropFieldEnd_.size()) {
        dropFieldEnd_[index] = true;
    }
    return *this;
}

RecordBuilder& RecordBuilder::DropRecordEnd() {
    dropRecordEnd_ = true;
    return *this;
}

RecordBuilder& RecordBuilder::AppendToDirectory(std::string raw) {
    // Goes between the last entry and the directory's end mark, and so counts in the base address.
    directoryTail_ += raw;
    return *this;
}

template <typename Encode>
auto RecordBuilder::Assemble(Encode encode) const -> decltype(encode(TextView{})) {
    using Out = decltype(encode(TextView{}));
    Out data;
    Out directory;
    const auto ascii = [&](const std::string& s) { return encode(FromAscii(s)); };
    for (size_t i = 0; i < fields_.size(); ++i) {
        Text fieldText = fields_[i].text;
        if (!dropFieldEnd_[i]) {
            fieldText.push_back(kFieldEnd);
        }
        const Out bytes = encode(fieldText);
        // A dropped end mark is still counted: "abc" states 4 either way. The next start comes
        // from the data really written, so it is 3 further on without the mark and 4 with it.
        const size_t length = bytes.size() + (dropFieldEnd_[i] ? 1 : 0);
        const auto len = lengthOverrides_.find(i);
        const auto start = startOverrides_.find(i);
        directory += ascii(fields_[i].tag);
        directory += ascii(len != lengthOverrides_.end() ? len->second : Digits(length, 4));
        directory += ascii(start != startOverrides_.end() ? start->second : Digits(data.size(), 5));
        data += bytes;
    }
    directory += ascii(directoryTail_);
    directory += encode(Text(1, kFieldEnd));
    if (!dropRecordEnd_) {
        data += encode(Text(1, kRecordEnd));
    }
    Text leader = leader_;
    leader.resize(24, u' ');
    // The directory must be complete here, its end mark included: two plain entries give 24 + 2 *
    // 12 + 1 = 49.
    const size_t base = 24 + directory.size();
    const size_t total = base + data.size();
    if (!keepLeader_) {
        // Five characters replace five, so the leader keeps its length and the base address stays
        // true.
        leader.replace(0, 5, FromAscii(Digits(total, 5)));
        leader.replace(12, 5, FromAscii(Digits(base, 5)));
    }
    Out out = encode(leader);
    out += directory;
    out += data;
    return out;
}

Text RecordBuilder::BuildText() const {
    return Assemble([](TextView t) { return Text(t); });
}

std::string RecordBuilder::BuildBytes(FixtureEncoding encoding) const {
    return Assemble([encoding](TextView t) { return EncodeAs(encoding, t); });
}

std::string EncodeAs(FixtureEncoding encoding, TextView text) {
    switch (encoding) {
        case FixtureEncoding::kCp866:
            return sys::EncodeCodePage(sys::CodePage::kCp866, text);
        case FixtureEncoding::kCp1251:
            return sys::EncodeCodePage(sys::CodePage::kCp1251, text);
        case FixtureEncoding::kUtf8:
            return sys::EncodeUtf8(text);
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file stops the test here instead of passing for an empty one.
        throw std::runtime_error("cannot open " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RealDataPath(std::string_view relative) {
    return std::string(VORLANE_REAL_DATA) + "/" + std::string(relative);
}

Text Field100For(const char* code) {
    Text value = u"20050101d2005    k  y0rusy01      ca";
    value.resize(36, u' ');
    // The code is written at 26 and again at 28, so "89" gives "8989" there. It must be two
    // characters long, or the "ca" at 34 would move.
    for (const size_t at : {size_t{26}, size_t{28}}) {
        value.replace(at, 2, FromAscii(code));
    }
    return value;
}

// Gives the two-character code that Field100For takes, for the encoding the record is built in.
const char* CharacterSetCodeOf(FixtureEncoding encoding) {
    switch (encoding) {
        case FixtureEncoding::kCp1251:
            return "89";
        case FixtureEncoding::kCp866:
            return "79";
        case FixtureEncoding::kUtf8:
        default:
            return "50";
    }
}

// The paths are relative, for RealDataPath. Their order matters: the window renderings test writes
// its manifest in this order and compares it whole, so moving a name fails that test even if no
// rendering changed.
const std::vector<std::string>& RealRecordFiles() {
    static const std::vector<std::string> files = {
        "nlr/TEST1.ISO",
        "nlr/TEST2.ISO",
        "nlr/ur.iso",
        "nlr-reordered/test1.iso",
        "marcrecord/rusmarc_1.iso",
        "marcrecord/rusmarc_2.iso",
        "neb/7-rusmarc.mrc",
        "neb/damaged-marc21-1251-split.mrc",
        "neb/damaged-rsl-10-broken.mrc",
        "neb/marc21-twin-01002988236.mrc",
        "neb/nlr-005177748.mrc",
        "neb/nlr-005177757-p9.mrc",
        "neb/nlr-009670326-language.mrc",
        "neb/nlr-009671045-series.mrc",
        "neb/not-iso2709-marcxml.mrc",
        "neb/rgb-01002988236-rusmarc.iso",
        "neb/rgb-01003543129-1-series.iso",
        "neb/rgb-01003543129-2-series.iso",
        "neb/rgb-01010085686-set.iso",
        "neb/rusmarc2marc.mrc",
        "unimarc-fr/bib.mrc",
    };
    return files;
}

}  // namespace vorlane::testing
