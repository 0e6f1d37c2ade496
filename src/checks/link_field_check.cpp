#include "checks/link_field_check.h"

#include <vector>

#include "checks/check_caches.h"
#include "checks/check_marks.h"
#include "checks/embedded_field_entries.h"
#include "checks/field_presence.h"
#include "record/error_line.h"
#include "record/parsed_record.h"
#include "record/text_lines.h"

namespace vorlane {
// Texts passed as u"..."sv carry the length the compiler counted: a message is not
// measured again at every call.
using namespace std::string_view_literals;

namespace {

// The undefined embedded tags are listed up to this length, eleven tags; one more tag
// shows as "..." and the rest as nothing.
constexpr size_t kUndefinedTagListLimit = 53;

void AppendLineEnd(Text& text) {
    text += g_lineEndCr;
    text += g_lineEndLf;
}

// Appends piece to a part of the report, on a line of its own when the part holds text.
void JoinToPart(Text& part, TextView piece) {
    if (!part.empty()) {
        AppendLineEnd(part);
    }
    part += piece;
}

Text NumberedLine(int n, TextView s1, TextView s2 = {}, TextView s3 = {}) {
    Text line;
    ComposeNumberedLine(n, 0, s1, s2, s3, {}, {}, {}, {}, kErrorLineFirstIndent,
                        kErrorLineNextIndent, line);
    return line;
}

void NoteUndefinedTag(Text& list, TextView tag) {
    if (list.size() < kUndefinedTagListLimit) {
        if (!list.empty()) {
            list += u", "sv;
        }
        list += tag;
    } else if (list.size() == kUndefinedTagListLimit) {
        list += u"..."sv;
    }
}

// The link field's view in the parse of the record in scope, when fieldData is the text
// of one of its fields of that tag.
bool FindLinkFieldView(TextView tag, TextView record, TextView fieldData, FieldView& field) {
    const ParsedRecord* parsed = ScopedParseOf(record);
    if (parsed == nullptr || fieldData.empty()) {
        return false;
    }
    for (int n = 1;; ++n) {
        const ParsedRecord::Entry* entry = parsed->Find(tag, n);
        if (entry == nullptr) {
            return false;
        }
        const FieldView candidate = parsed->Field(*entry);
        if (candidate.text().data() == fieldData.data() &&
            candidate.text().size() == fieldData.size()) {
            field = candidate;
            return true;
        }
    }
}

}  // namespace

void CheckLinkField(int errNo, int& errNoOut, TextView tag, TextView record, TextView fieldData,
                    TextView nonRepeatableFields, const ProfileColumn& ind1Values,
                    const ProfileColumn& ind2Values, const ProfileColumn& allowedSubfields,
                    const ProfileColumn& mandatorySubfields,
                    const ProfileColumn& nonRepeatableSubfields, Text& out, int recordNumber,
                    int countFlag, int markFlag, CheckCaches& caches, const FieldView* field) {
    CheckLinkField(errNo, errNoOut, tag, record, fieldData,
                   caches.fieldLists.Of(nonRepeatableFields), ind1Values, ind2Values,
                   allowedSubfields, mandatorySubfields, nonRepeatableSubfields, out, recordNumber,
                   countFlag, markFlag, caches, field);
}

void CheckLinkField(int errNo, int& errNoOut, TextView tag, TextView record, TextView fieldData,
                    const FieldList& nonRepeatableFields, const ProfileColumn& ind1Values,
                    const ProfileColumn& ind2Values, const ProfileColumn& allowedSubfields,
                    const ProfileColumn& mandatorySubfields,
                    const ProfileColumn& nonRepeatableSubfields, Text& out, int recordNumber,
                    int countFlag, int markFlag, CheckCaches& caches, const FieldView* field) {
    // Leader/08, the hierarchical level.
    const char16_t hierarchy = CharAt(record, 9);
    int linkNumber = errNo;
    // The lines on the link field as a whole, and those on its embedded fields, in the
    // run's kept texts: no check called from here checks a link field.
    Text& linkPart = caches.linkLines;
    Text& embeddedPart = caches.embeddedLines;
    linkPart.clear();
    embeddedPart.clear();

    // The embedded fields, found once for both walks over them: from the link field's
    // markers in the record's parse when the field is one of the record in scope.
    std::vector<TextView>& spans = caches.embeddedFields;
    FieldView linkField;
    // The caller's view serves as the one looked up would (none for an empty field).
    if (field != nullptr && !fieldData.empty()) {
        linkField = *field;
    }
    const bool parsed = (field != nullptr && !fieldData.empty()) ||
                        FindLinkFieldView(tag, record, fieldData, linkField);
    const bool unfilledMarker =
        parsed ? CollectEmbeddedSpans(linkField, spans) : CollectEmbeddedSpans(fieldData, spans);

    Text repeated;
    int status = 0;
    CheckNonRepeatableEmbeddedFields(spans, errNo, linkNumber, nonRepeatableFields, repeated,
                                     status);
    if (!repeated.empty()) {
        // An empty line sets it apart from the link field's own structure lines.
        AppendLineEnd(linkPart);
        linkPart += repeated;
        CountFaultyRecord(countFlag, CheckKind::NonRepeatableFields);
    }

    const EmbeddedFieldProfile profile{ind1Values, ind2Values, allowedSubfields, mandatorySubfields,
                                       nonRepeatableSubfields};
    EmbeddedFieldContext context{record, tag,          fieldData, profile,
                                 caches, recordNumber, countFlag, markFlag};
    context.linkField = parsed ? &linkField : nullptr;
    bool linksToRecord = false;
    bool codedFindings = false;
    Text undefinedTags;
    EmbeddedFieldBlock& block = caches.embeddedBlock;
    // The embedded fields come in order: the markers of those before lie before the next.
    int markerCursor = 0;
    for (size_t n = 0;; ++n) {
        if (n == spans.size()) {
            // The walk ends at the first empty $1 or after the last one; what follows an
            // empty $1 is not checked.
            if (unfilledMarker) {
                JoinToPart(embeddedPart, NumberedLine(1, u"Подполе $1 не заполнено"sv));
            } else if (n == 0) {
                JoinToPart(embeddedPart, NumberedLine(1, u"Отсутствует обязательное подполе $1"sv));
            }
            break;
        }
        const TextView embedded = spans[n];
        // An embedded field shorter than a tag has no tag at all.
        const TextView embeddedTag = embedded.size() >= 3 ? embedded.substr(0, 3) : TextView{};
        if (embeddedTag == u"001"sv) {
            linksToRecord = true;
            if (embedded.size() == 3) {
                JoinToPart(embeddedPart,
                           NumberedLine(1, u"Отсутствует ссылка в поле связи - $1001..."sv));
            }
            continue;
        }
        if (CheckKindOn(CheckKind::TagsDefined)) {
            int undefined = 0;
            IsTagUndefined(embeddedTag, undefined);
            if (undefined == 1) {
                NoteUndefinedTag(undefinedTags, embeddedTag);
            }
        }
        const TextView embeddedData = embedded.substr(embeddedTag.size());
        FieldView dataView;
        if (parsed) {
            dataView =
                linkField.Slice(static_cast<size_t>(embeddedData.data() - linkField.text().data()),
                                embeddedData.size(), markerCursor);
        }
        if (CheckEmbeddedField(context, embeddedTag, embeddedData, block,
                               parsed ? &dataView : nullptr) &&
            !block.IsEmpty()) {
            if (!embeddedPart.empty()) {
                AppendLineEnd(embeddedPart);
            }
            block.AppendReportTo(embeddedPart);
            codedFindings = codedFindings || block.codedFindings;
        }
    }
    if (codedFindings) {
        CountFaultyRecord(countFlag, CheckKind::CodedFields);
    }

    const bool setOrHostLink = tag == u"461"sv || tag == u"463"sv;
    if (linksToRecord && tag == u"461"sv && hierarchy != u'2') {
        JoinToPart(linkPart, NumberedLine(++linkNumber,
                                          u"В записи на физическую единицу код иерархического "
                                          u"уровня в маркере должен иметь значение, равное '2'"sv));
    }
    if (linksToRecord && tag == u"463"sv && hierarchy != u'1' && hierarchy != u'2') {
        JoinToPart(linkPart,
                   NumberedLine(++linkNumber,
                                u" Для записи с иерархическими связями значение кода "
                                u"иерархического уровня в маркере должно иметь значения, равные "
                                u"'1' или '2'"sv));
    }
    if (!linksToRecord && setOrHostLink && hierarchy != u'0' && hierarchy != kBlank) {
        JoinToPart(linkPart, NumberedLine(++linkNumber,
                                          u"В 'плоской' записи код иерархического уровня должен "
                                          u"иметь значения, равные '0' или ' ' (пробел)"sv));
    }

    if (!undefinedTags.empty()) {
        JoinToPart(embeddedPart, NumberedLine(++linkNumber, u"Теги полей "sv, undefinedTags,
                                              u" не определены в формате RUSMARC"sv));
        CountFaultyRecord(countFlag, CheckKind::TagsDefined);
    }

    out.clear();
    if (!linkPart.empty() || !embeddedPart.empty()) {
        out += linkPart;
        if (!linkPart.empty() && !embeddedPart.empty()) {
            AppendLineEnd(out);
        }
        out += embeddedPart;
        // Messages that quote field data show the subfield delimiter as '$'.
        ReplaceChar(out, kSubfieldMarker, u'$');
    }
    errNoOut = errNo;
}

}  // namespace vorlane
