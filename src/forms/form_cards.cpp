#include "forms/form_cards.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cardtext/added_entry_headings.h"
#include "cardtext/card_layout_globals.h"
#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/extra_blocks.h"
#include "cardtext/short_entry.h"
#include "cardtext/subject_headings.h"
#include "cardtext/tracing.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "forms/card_builders.h"
#include "record/link_index.h"
#include "record/lists.h"
#include "record/subfields.h"
#include "settings/settings.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;

// The width every catalogue form is built at; the builders change it for their own
// layout and give it back.
constexpr int kFormCardWidth = 49;

// --- The tables. A nullptr builder is one that is not written yet: its form gives no
// card until it is.

// The cards of ordinary records on the general, subject and maps forms.
const CatalogueCardBuilder kCatalogueCard = &BuildCatalogueCard;
const CatalogueCardBuilder kSubjectCatalogueCard = &BuildSubjectCatalogueCard;
const CatalogueCardBuilder kMapCatalogueCard = &BuildMapCatalogueCard;

// Catalogue and department forms: switches, department mark, builder for an ordinary
// and for an analytic record (kGeneralAnalytic: the general forms' analytic choice).
struct CatalogueForm {
    const char16_t* code;
    int showShelfMark;
    int showTracing;
    int showDepositLine;
    const char16_t* departmentMark;
    CatalogueCardBuilder ordinary;
    CatalogueCardBuilder analytic;
    bool generalAnalytic;  // analytic records take the common-title choice
    bool setShortEntry;    // a volume's card is followed by its set's short entry
};

const std::array<CatalogueForm, 15> kCatalogueForms = {{
    {u"KRT_DUL", 1, 1, 1, u"", kCatalogueCard, nullptr, true, false},
    {u"KRT_TUMVN", 1, 1, 1, u"", kCatalogueCard, nullptr, true, false},
    {u"KRT_FEL", 1, 0, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_VUP", 1, 0, 1, u"ВУП", kCatalogueCard, nullptr, true, true},
    {u"KRT_GIRT", 1, 1, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_VD", 1, 1, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_OGA", 1, 1, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_UVRE", 0, 0, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_NIFA", 1, 1, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_TF", 0, 0, 0, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_PEZ", 1, 1, 1, u"", kCatalogueCard, nullptr, true, true},
    {u"KRT_FZ", 1, 0, 0, u"", BuildMicroformCard, BuildMicroformCard, false, true},
    {u"KRT_OMA", 1, 0, 0, u"", kMapCatalogueCard, BuildMapCatalogueAnalyticCard, false, true},
    {u"KRT_OMTP", 1, 0, 0, u"", BuildMapTopographicCard, BuildMapTopographicAnalyticCard, false,
     true},
    {u"KRT_KEF", 1, 0, 1, u"", BuildExchangeFundCard, BuildExchangeFundCard, false, true},
}};

// The general forms' analytic cards: with the collection's common title when the user
// chose that display and the record has no 423, in the " // " form otherwise.
constexpr CatalogueCardBuilder kAnalyticWithCommonTitle = BuildCatalogueAnalyticCardWithCommonTitle;
constexpr CatalogueCardBuilder kAnalyticWithoutCommonTitle =
    BuildCatalogueAnalyticCardWithoutCommonTitle;

// The subject card of an analytic record (KRT_ZB) and the
// systematic card.
constexpr CatalogueCardBuilder kSubjectAnalyticCard = BuildSubjectCatalogueAnalyticCard;
constexpr SystematicCardBuilder kSystematicCard = &BuildSystematicCatalogueCard;

// Systematic forms: department type and mark.
struct SystematicForm {
    const char16_t* code;
    int type;
    const char16_t* departmentMark;
};

constexpr std::array<SystematicForm, 9> kSystematicForms = {{
    {u"KRT_ZIV", 1, u"ЗИВ"},
    {u"KRT_TEV", 2, u"ТЕВ"},
    {u"KRT_TEVM", 2, u"ТЕВ МЕП"},
    {u"KRT_VDS", 4, u"ВД (с)"},
    {u"KRT_OGS", 4, u"Отд. гуф."},
    {u"KRT_OMS", 4, u"Отд. мулд"},
    {u"KRT_NIFS", 4, u"НИФ"},
    {u"KRT_XTM", 4, u"ХТМ"},
    {u"KRT_DUF", 4, u"ДУФ"},
}};

// Added-entry forms: how the cards of the tag's occurrences are made.
enum class AddedEntryLoop {
    kOnce,           // one card, occurrence 1, whether or not the field exists
    kPerOccurrence,  // one card per occurrence while the occurrence exists
    kManyAuthors,    // per occurrence, cut short by g_manyAuthorsMode
    kGroups,         // per group of names linked through $6 (790, 791, 794)
};

// What an added-entry builder is called with. variantLetter is the character after the
// tag in the code ('a' or 'p' for 464), 0 without one.
struct AddedEntryCall {
    TextView record;
    TextView tag;
    int occurrence;
    int variant;
    TextView trailer;
    char16_t variantLetter;
};
using AddedEntryBuilder = void (*)(const AddedEntryCall& call, Text& card, int& nextOccurrence);

struct AddedEntryForm {
    const char16_t* tag;
    AddedEntryLoop loop;
    AddedEntryBuilder build;
    const char16_t* secondTag;  // its loop follows the first's (711 then 741)
};

// The adapters of the builders that take the tag, or choose by the code's last letter.
constexpr AddedEntryBuilder kNameCard71x = [](const AddedEntryCall& c, Text& card, int&) {
    BuildAddedEntryCard71x(c.record, c.tag, c.occurrence, card, c.variant, c.trailer);
};
constexpr AddedEntryBuilder kNameCard72x = [](const AddedEntryCall& c, Text& card, int&) {
    BuildAddedEntryCard72x(c.record, c.tag, c.occurrence, card, c.variant, c.trailer);
};
constexpr AddedEntryBuilder kOtherScriptCard = [](const AddedEntryCall& c, Text& card, int& next) {
    BuildAddedEntryCard79x(c.record, c.tag, c.occurrence, card, next, c.variant, c.trailer);
};
constexpr AddedEntryBuilder kTitleFieldCard = [](const AddedEntryCall& c, Text& card, int&) {
    BuildAddedEntryCard5xx(c.record, c.tag, c.occurrence, card, c.variant, c.trailer);
};
constexpr AddedEntryBuilder kComponentPartCard = [](const AddedEntryCall& c, Text& card, int&) {
    if (c.variantLetter == u'a') {
        BuildAddedEntryCard464By509(c.record, c.occurrence, card, c.variant, c.trailer);
    } else if (c.variantLetter == u'p') {
        BuildAddedEntryCard464Standard(c.record, c.occurrence, card, c.variant, c.trailer);
    } else {
        BuildAddedEntryCard464(c.record, c.occurrence, card, c.variant, c.trailer);
    }
};

// Each row: the tag of the form's code, how its occurrences are walked, the builder
// (through an adapter to AddedEntryCall), and the tag whose cards follow its own.
const std::array<AddedEntryForm, 29> kAddedEntryForms = {{
    {u"200", AddedEntryLoop::kOnce,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard200(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"225", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard225And461(c.record, c.occurrence, card, 1, c.variant, c.trailer);
     },
     nullptr},
    {u"461", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard225And461(c.record, c.occurrence, card, 2, c.variant, c.trailer);
     },
     nullptr},
    {u"423", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard423(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"464", AddedEntryLoop::kPerOccurrence, kComponentPartCard, nullptr},
    {u"600", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard600(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"601", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard601(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"602", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard602(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"604", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard604(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"605", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard605(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"701", AddedEntryLoop::kManyAuthors,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard701(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"702", AddedEntryLoop::kPerOccurrence,
     [](const AddedEntryCall& c, Text& card, int&) {
         BuildAddedEntryCard702(c.record, c.occurrence, card, c.variant, c.trailer);
     },
     nullptr},
    {u"711", AddedEntryLoop::kPerOccurrence, kNameCard71x, u"741"},
    {u"712", AddedEntryLoop::kPerOccurrence, kNameCard71x, u"742"},
    {u"721", AddedEntryLoop::kPerOccurrence, kNameCard72x, nullptr},
    {u"722", AddedEntryLoop::kPerOccurrence, kNameCard72x, nullptr},
    {u"790", AddedEntryLoop::kGroups, kOtherScriptCard, nullptr},
    {u"791", AddedEntryLoop::kGroups, kOtherScriptCard, nullptr},
    {u"794", AddedEntryLoop::kGroups, kOtherScriptCard, nullptr},
    {u"500", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"509", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"510", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"512", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"513", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"514", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"515", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"516", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"517", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
    {u"540", AddedEntryLoop::kPerOccurrence, kTitleFieldCard, nullptr},
}};

// --- The form's cards as they are collected.

class FormOutput {
  public:
    explicit FormOutput(std::vector<FormCard>& cards) : cards_(cards) {}

    // A card from a card builder: it carries the card globals the builder left.
    void AddBuilt(Text text, Text headerLine = {}) {
        if (text.empty()) {
            return;
        }
        FormCard card;
        card.text = std::move(text);
        card.savedCardWidth = g_savedCardWidth;
        card.shelfMarkColumnWidth = g_shelfMarkColumnWidth;
        card.cardIndent = g_cardIndent;
        card.shelfMarks = g_cardShelfMarks;
        card.headerLine = std::move(headerLine);
        cards_.push_back(std::move(card));
    }
    // A block that is no card builder's: no shelf mark, no column, the form's width.
    void AddBlock(Text text) {
        if (text.empty()) {
            return;
        }
        FormCard card;
        card.text = std::move(text);
        card.savedCardWidth = g_cardWidth;
        cards_.push_back(std::move(card));
    }
    size_t size() const { return cards_.size(); }

  private:
    std::vector<FormCard>& cards_;
};

struct RecordKind {
    bool analytic = false;
    bool has423 = false;
    bool volume = false;
};

RecordKind KindOf(TextView record) {
    RecordKind kind;
    kind.analytic = CharAt(record, 8) == u'a';
    kind.has423 = kind.analytic && !FieldText(u"423", record, 1).empty();
    Text setId;
    kind.volume = GetSetRecordId(record, setId) == 1;
    return kind;
}

Text SetRecordOf(TextView record) {
    Text setRecord;
    LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
    return setRecord;
}

// The set's short entry that follows a volume's card on most forms.
void AddSetShortEntry(TextView record, const RecordKind& kind, FormOutput& form) {
    if (!kind.volume) {
        return;
    }
    const Text setRecord = SetRecordOf(record);
    if (setRecord.empty()) {
        return;
    }
    Text entry;
    FormatShortEntry(setRecord, entry, u"bdfghi", 0);
    form.AddBlock(std::move(entry));
}

void BuildCatalogueForm(TextView record, const CatalogueForm& row, const RecordKind& kind,
                        FormOutput& form) {
    CatalogueCardBuilder builder = row.ordinary;
    if (kind.analytic) {
        if (row.generalAnalytic) {
            const bool commonTitle =
                g_analyticDisplayMode == AnalyticDisplayMode::WithCommonTitle && !kind.has423;
            builder = commonTitle ? kAnalyticWithCommonTitle : kAnalyticWithoutCommonTitle;
        } else {
            builder = row.analytic;
        }
    }
    if (builder != nullptr) {
        Text card;
        builder(record, row.showShelfMark, row.showTracing, row.showDepositLine, row.departmentMark,
                u"", 0, card);
        form.AddBuilt(std::move(card));
    }
    if (row.setShortEntry) {
        AddSetShortEntry(record, kind, form);
    }
}

// The subject headings a subject form makes its cards for: the record's own, or for a
// volume those of its set when the set has any.
Text SubjectHeadingList(TextView record, const RecordKind& kind, int selection, int upperCase) {
    Text list;
    int status = kAreaAbsent;
    FormatSubjectBlock(record, u"", 1, selection, list, 1, upperCase, status);
    if (kind.volume) {
        const Text setRecord = SetRecordOf(record);
        if (!setRecord.empty()) {
            Text setList;
            FormatSubjectBlock(record, setRecord, 2, 1, setList, 1, upperCase, status);
            if (!setList.empty()) {
                list = std::move(setList);
            }
        }
    }
    return list;
}

void BuildSubjectForm(TextView record, bool maps, const RecordKind& kind, FormOutput& form) {
    if (maps) {
        AddSetShortEntry(record, kind, form);
    }
    const Text list = SubjectHeadingList(record, kind, maps ? 3 : 1, maps ? 0 : 1);
    for (const Text& heading : SplitPlusList(list)) {
        Text card;
        // The maps form sets the heading above its card; the subject catalogue files the
        // same card once per heading without printing it.
        const CatalogueCardBuilder builder =
            maps ? kCatalogueCard : (kind.analytic ? kSubjectAnalyticCard : kSubjectCatalogueCard);
        if (builder != nullptr) {
            builder(record, 1, 0, 0, u"", maps ? TextView(heading) : TextView(), 0, card);
        }
        if (card.empty()) {
            continue;
        }
        form.AddBuilt(std::move(card));
        if (maps) {
            Text block = LineEnd() + LineEnd() + LineEnd() + LineEnd();
            FormatIndentedBlock(heading, block);
            form.AddBlock(std::move(block));
        }
    }
}

// The class numbers of a record for a department type; type 2 takes the 986 numbers of
// type 3 after its own.
Text ClassNumbers(TextView record, int type) {
    Text list;
    int hasMain = 0;
    int hasSecond = 0;
    int result = kAreaAbsent;
    FormatSystematicIndexes(record, list, 1, type, hasMain, hasSecond, result);
    if (type == 2) {
        Text extra;
        FormatSystematicIndexes(record, extra, 1, 3, hasMain, hasSecond, result);
        if (!extra.empty()) {
            list = list.empty() ? extra : list + kPlusSeparator + extra;
        }
    }
    return list;
}

void BuildAddedEntryForm(TextView record, TextView formCode, FormOutput& form) {
    const int variant = formCode.starts_with(u"DO") ? 0 : 1;
    Text tag;
    Mid(formCode, tag, 3, 3);
    const char16_t variantLetter = CharAt(formCode, 6);
    const AddedEntryForm* row = nullptr;
    for (const AddedEntryForm& candidate : kAddedEntryForms) {
        if (tag == candidate.tag) {
            row = &candidate;
        }
    }
    if (row == nullptr || row->build == nullptr) {
        return;
    }
    const TextView trailer = g_addedEntryTrailer;
    const auto call = [&](TextView fieldTag, int occurrence, int& next) {
        Text card;
        row->build({record, fieldTag, occurrence, variant, trailer, variantLetter}, card, next);
        form.AddBuilt(std::move(card));
    };
    const auto exists = [&](TextView fieldTag, int occurrence) {
        return !FieldText(fieldTag, record, occurrence).empty();
    };
    int next = 0;
    switch (row->loop) {
        case AddedEntryLoop::kOnce:
            call(row->tag, 1, next);
            break;
        case AddedEntryLoop::kPerOccurrence:
            for (int n = 1; exists(row->tag, n); ++n) {
                call(row->tag, n, next);
            }
            if (row->secondTag != nullptr) {
                for (int n = 1; exists(row->secondTag, n); ++n) {
                    call(row->secondTag, n, next);
                }
            }
            break;
        case AddedEntryLoop::kManyAuthors:
            for (int n = 1; exists(row->tag, n); ++n) {
                call(row->tag, n, next);
                if (g_manyAuthorsMode == 1 || g_manyAuthorsMode == 2 ||
                    (g_manyAuthorsMode == 0 && n == 3)) {
                    break;
                }
            }
            break;
        case AddedEntryLoop::kGroups: {
            // One card per group of linked names: an occurrence that an earlier card's
            // heading already named gets no card of its own, and every other one does,
            // so no name is lost or printed twice.
            std::vector<bool> named;
            for (int n = 1; exists(row->tag, n); ++n) {
                if (static_cast<size_t>(n) < named.size() && named[static_cast<size_t>(n)]) {
                    continue;
                }
                call(row->tag, n, next);
                for (const int member : WalkOtherScriptGroup(row->tag, record, n).members) {
                    if (named.size() <= static_cast<size_t>(member)) {
                        named.resize(static_cast<size_t>(member) + 1, false);
                    }
                    named[static_cast<size_t>(member)] = true;
                }
            }
            break;
        }
    }
}

// A text that holds more than line ends and blanks.
bool HasContent(TextView text) {
    return text.find_first_not_of(u"\r\n ") != TextView::npos;
}

}  // namespace

Text HostRecordOf(TextView record) {
    Text hostId;
    for (const auto& [code, value] : SubfieldsOf(FieldOf(u"463", record, 1))) {
        if (code == u'1' && value.starts_with(u"001")) {
            hostId = value.substr(3);
        }
    }
    Text host;
    if (!hostId.empty()) {
        LoadHostRecordById(g_linkIndex, hostId, host);
    }
    return host;
}

std::vector<Text> SplitPlusList(TextView list) {
    std::vector<Text> items;
    const TextView separator = kPlusSeparator;
    size_t start = 0;
    // A separator at the very start belongs to the first item.
    size_t from = list.starts_with(separator) ? 1 : 0;
    while (true) {
        const size_t at = list.find(separator, from);
        const TextView item =
            at == TextView::npos ? list.substr(start) : list.substr(start, at - start);
        Text trimmed;
        TrimBlanks(item, trimmed);
        if (!trimmed.empty()) {
            items.push_back(std::move(trimmed));
        }
        if (at == TextView::npos) {
            return items;
        }
        start = at + separator.size();
        from = start;
    }
}

std::vector<Text> SystematicHeadings(TextView mergedList) {
    const std::vector<Text> items = SplitPlusList(mergedList);
    std::vector<Text> headings;
    for (size_t k = 0; k < items.size(); ++k) {
        Text heading = items[k];
        for (size_t j = 0; j < items.size(); ++j) {
            if (j != k) {
                heading += kPlusSeparator;
                heading += items[j];
            }
        }
        headings.push_back(std::move(heading));
    }
    return headings;
}

Text SystematicHeaderLine(TextView heading, int headingIndent, TextView departmentMark,
                          int cardWidth) {
    const int pad = headingIndent > 0 ? headingIndent + 3 : 1;
    Text line(static_cast<size_t>(pad), u' ');
    line += heading;
    const int length = static_cast<int>(line.size());
    const int mark = static_cast<int>(departmentMark.size());
    // The mark ends at column cardWidth + 4 whatever its length: "...   " and the mark
    // take 6 + mark columns after the part of the line that is kept.
    const int overflow = length + mark + 3 - cardWidth;
    Text header;
    if (overflow >= 1) {
        header = line.substr(0, static_cast<size_t>(std::max(0, length - overflow + 1)));
        header += u"...   ";
    } else {
        header = line;
        const int blanks = cardWidth - length - mark + 4;
        if (blanks > 0) {
            header += Text(static_cast<size_t>(blanks), u' ');
        }
    }
    header += departmentMark;
    return header;
}

int RunSystematicPass(TextView record, int type, TextView departmentMark,
                      SystematicCardBuilder builder, std::vector<FormCard>& cards,
                      Text& linkedRecord, int& mergeFlag) {
    FormOutput form(cards);
    Text own = ClassNumbers(record, type);
    const RecordKind kind = KindOf(record);
    linkedRecord.clear();
    if (kind.volume) {
        linkedRecord = SetRecordOf(record);
    } else if (kind.analytic) {
        linkedRecord = HostRecordOf(record);
    }
    Text linkedList;
    if (!linkedRecord.empty()) {
        linkedList = ClassNumbers(linkedRecord, type);
    }
    Text merged;
    if (!linkedList.empty()) {
        MergePlusLists(linkedList, own, merged, mergeFlag);
    } else {
        merged = own;
    }
    int lastBuilt = 0;
    if (builder == nullptr) {
        return 0;
    }
    for (const Text& heading : SystematicHeadings(merged)) {
        Text card;
        Text spare;
        int headingIndent = 0;
        builder(record, departmentMark, heading, mergeFlag, card, spare, headingIndent);
        lastBuilt = card.empty() ? 0 : 1;
        if (card.empty()) {
            continue;
        }
        Text header = SystematicHeaderLine(heading, headingIndent, departmentMark, g_cardWidth);
        // Slots follow the card's place in the whole form, so that a second pass goes on
        // after the first instead of writing over its lines.
        SetCardHeaderLine(form.size() + 1, header);
        form.AddBuilt(std::move(card), std::move(header));
    }
    return lastBuilt;
}

bool BuildSystematicForm(TextView record, TextView formCode, SystematicCardBuilder builder,
                         std::vector<FormCard>& cards) {
    for (const SystematicForm& row : kSystematicForms) {
        if (formCode != row.code) {
            continue;
        }
        int mergeFlag = 0;
        Text linkedRecord;
        const int lastBuilt = RunSystematicPass(record, row.type, row.departmentMark, builder,
                                                cards, linkedRecord, mergeFlag);
        if (lastBuilt == 1 && row.type == 4) {
            const bool has986 =
                !FieldText(u"986", record, 1).empty() ||
                (!linkedRecord.empty() && !FieldText(u"986", linkedRecord, 1).empty());
            if (has986) {
                RunSystematicPass(record, 3, row.departmentMark, builder, cards, linkedRecord,
                                  mergeFlag);
            }
        }
        return true;
    }
    return false;
}

std::vector<FormCard> BuildFormCardList(TextView record, TextView formCode) {
    std::vector<FormCard> cards;
    if (record.empty()) {
        return cards;
    }
    const CardWidthScope formWidth(kFormCardWidth);
    g_cardIndent = 0;
    ClearCardHeaderLines();
    const RecordKind kind = KindOf(record);
    FormOutput form(cards);

    for (const CatalogueForm& row : kCatalogueForms) {
        if (formCode == row.code) {
            BuildCatalogueForm(record, row, kind, form);
            return cards;
        }
    }
    if (formCode == u"KRT_OTM") {
        Text card;
        BuildRemarkCard(record, card);
        form.AddBuilt(std::move(card));
        AddSetShortEntry(record, kind, form);
        return cards;
    }
    if (formCode == u"KRT_DULO") {
        Text block;
        BuildReverseSideIndexBlock(record, block);
        form.AddBlock(std::move(block));
        return cards;
    }
    if (formCode == u"KRT_ZB" || formCode == u"KRT_OMZB") {
        BuildSubjectForm(record, formCode == u"KRT_OMZB", kind, form);
        return cards;
    }
    if (BuildSystematicForm(record, formCode, kSystematicCard, cards)) {
        return cards;
    }
    if (formCode == u"ORIMBA") {
        Text block;
        int produced = 0;
        FormatTitleNoteBlock313(record, block, produced);
        form.AddBlock(LineEnd() + LineEnd() + block);
        return cards;
    }
    if (formCode == u"KRT_ZIVO") {
        if (kind.volume) {
            Text note;
            BuildReverseSideSetNote(record, note);
            // The set's block always opens with line ends; a set with nothing in the
            // other script gives no card.
            if (HasContent(note)) {
                form.AddBlock(LineEnd() + note);
            }
        }
        return cards;
    }
    if (formCode.starts_with(u"DO") || formCode.starts_with(u"OK")) {
        BuildAddedEntryForm(record, formCode, form);
    }
    return cards;
}

void BuildFormCards(TextView record, TextView formCode, Text& out) {
    Text text;
    for (const FormCard& card : BuildFormCardList(record, formCode)) {
        if (!text.empty()) {
            text += g_formFeed;
        }
        text += card.text;
    }
    out += text;
}

void BuildReverseSideSetNote(TextView record, Text& out) {
    out.clear();
    Text setId;
    if (GetSetRecordId(record, setId) != 1) {
        return;
    }
    const Text setRecord = SetRecordOf(record);
    if (!setRecord.empty()) {
        FormatParallelScriptBlock(setRecord, out);
    }
}

}  // namespace vorlane
