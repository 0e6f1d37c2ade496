// Stand-ins for the two neighbours of the raw structure check that this test program
// does not link yet: the decoding of undecoded record bytes and the RUSMARC field
// layout. They behave as the real ones do for the records of these tests (code page
// 1251 records; the layout's first line is "000: " and the leader), so the tests do not
// change when the real ones take their place.
#include <string_view>

#include "cardtext/card_text.h"
#include "checks/field_layout_dependency.h"
#include "sys/code_pages.h"

namespace vorlane {

void DecodeRecordBytes(std::string_view bytes, Text& out) {
    out = sys::DecodeCodePage(sys::CodePage::kCp1251, bytes);
}

void BuildFieldLayout(TextView record, Text& out, int& status) {
    out = u"000: ";
    out += record.substr(0, 24);
    out += g_lineEndCr;
    out += g_lineEndLf;
    status = 0;
}

}  // namespace vorlane
