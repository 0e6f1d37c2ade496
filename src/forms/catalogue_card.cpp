// The single-level catalogue card of an ordinary record: the shelf mark of the copy, the
// main heading, the description, the notes, the tracing, the legal-deposit line with the
// department mark and the sources it is part of. The subject catalogue and the maps
// department's alphabetical form print it as it stands; the general forms (the general
// alphabetical catalogue and most departments) change six things: 899 before 852 and a
// narrower column, a standard's title without its parallel title and responsibility,
// the titles of the record's analytics after its title, series with their
// responsibility, and no copy notes.
#include <utility>

#include "cardtext/card_layout_globals.h"
#include "cardtext/card_lists.h"
#include "cardtext/card_text.h"
#include "cardtext/classification.h"
#include "cardtext/description_areas.h"
#include "cardtext/language_notes.h"
#include "cardtext/linked_descriptions.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/series_areas.h"
#include "cardtext/shelf_marks.h"
#include "cardtext/standard_numbers.h"
#include "cardtext/subject_tracings.h"
#include "cardtext/title_area.h"
#include "cardtext/tracing.h"
#include "cardtext/uniform_titles.h"
#include "display/card_pieces.h"
#include "display/loaded_index.h"
#include "display/record_card.h"
#include "display/volume_cards.h"
#include "forms/card_builders.h"
#include "forms/department_card_parts.h"
#include "forms/shelf_mark_column.h"
#include "record/link_index.h"
#include "record/lists.h"
#include "settings/settings.h"

namespace vorlane {

namespace {

using card_pieces::AreaText;
using card_pieces::LineEnd;
using card_pieces::Wrapped;

// The notes gathered into the notes paragraph, after the 300 and 327 notes.
constexpr TagList kCardNoteTags{u"337338320301302305311309316317321322323324325326333336"};

// Which shelf marks a card shows.
enum class CardMarks {
    kCopy,          // the copy's, through the rules of the card family
    kMicroform,     // the microform copy's, the ordinary ones at the foot of the card
    kExchangeFund,  // 899 first, narrowed to the exchange fund's marks when it is chosen
};

// What the general forms and the department cards do otherwise than the subject
// catalogue card.
struct CardVariant {
    bool generalForm = false;
    // The maps department's topographic card carries no notes area.
    bool notes = true;
    // The microform card never takes its heading from a 509.
    bool heading509 = true;
    CardMarks marks = CardMarks::kCopy;
};

// The beginning of the exchange fund's own shelf marks.
constexpr TextView kExchangeFundCode = u"КЭВ";
// The foot line of the microform card names the main collection's shelf marks.
constexpr TextView kMainCollectionLead = u"(Шифр Осн.Фонда ";

ShelfMarkRules RulesOf(const CardVariant& variant) {
    if (variant.generalForm) {
        return GeneralFormShelfMarkRules(UserDepartmentCode());
    }
    ShelfMarkRules rules;
    if (variant.marks == CardMarks::kMicroform) {
        rules.firstHoldings = &FormatShelfMarks899ForMicroforms;
        rules.secondHoldings = &FormatShelfMarks852ForMicroforms;
        rules.locationFilter = kMicroformLocationFilter;
        rules.copyNoteBlocks = false;
    } else if (variant.marks == CardMarks::kExchangeFund) {
        rules.firstHoldings = &FormatShelfMarks899;
        rules.secondHoldings = &FormatShelfMarks852;
        rules.columnLimit = 6;
        rules.copyNoteBlocks = false;
    }
    return rules;
}

Text WithoutRepeatedMarks(TextView list) {
    Text marks;
    if (!list.empty()) {
        RemoveDuplicateListItems(list, marks);
    }
    return marks;
}

// The marks of the ordinary copies (899 first, the set's for a volume without its own),
// printed at the foot of the microform card.
Text MainCollectionMarks(TextView record, bool volume) {
    ShelfMarkRules rules;
    rules.firstHoldings = &FormatShelfMarks899;
    rules.secondHoldings = &FormatShelfMarks852;
    ShelfMarkColumnLayout ordinary(rules);
    return WithoutRepeatedMarks(ordinary.LookUp(record, volume, true));
}

// The look-up and layout of the card's shelf mark; mainCollection receives the foot
// marks of the microform card.
void PlaceShelfMark(TextView record, bool volume, bool show, const CardVariant& variant,
                    ShelfMarkColumnLayout& column, Text& mainCollection) {
    switch (variant.marks) {
        case CardMarks::kCopy:
            column.Prepare(record, volume, show);
            return;
        case CardMarks::kMicroform: {
            const Text list = column.LookUp(record, volume, show);
            if (!list.empty()) {
                mainCollection = MainCollectionMarks(record, volume);
            }
            column.LayOut(list, show);
            return;
        }
        case CardMarks::kExchangeFund: {
            // A card whose marks are all filtered out is laid out as one without a mark.
            Text marks = WithoutRepeatedMarks(column.LookUp(record, volume, show));
            if (!marks.empty() && g_listOptions[ListOption::ExchangeFundForm] == 1) {
                Text filtered;
                FilterListByPrefix(marks, kExchangeFundCode, filtered);
                marks.swap(filtered);
            }
            column.LayOut(marks, show);
            return;
        }
    }
}

// The class numbers of the exchange-fund card for a catalogue type: the set's first for
// a volume, then the record's own that the set does not have.
Text ClassBlockNumbers(TextView record, TextView setRecord, int type) {
    const auto indexes = [type](TextView of) {
        Text list;
        int hasMain = 0;
        int hasSecond = 0;
        int result = kAreaAbsent;
        FormatSystematicIndexes(of, list, 1, type, hasMain, hasSecond, result);
        return list;
    };
    Text own = indexes(record);
    const Text set = setRecord.empty() ? Text() : indexes(setRecord);
    if (set.empty()) {
        return own;
    }
    Text merged;
    int appended = 0;
    MergePlusLists(set, own, merged, appended);
    return merged;
}

// The exchange-fund card's foot: the numbered subject headings after an empty line, the
// class numbers of type 2 after another, those of type 3 on the next line.
Text ExchangeFundBlocks(TextView record, bool volume, int b) {
    const Text end = LineEnd();
    Text blocks;
    Text chain;
    int status = kAreaAbsent;
    FormatSubjectChain(record, u"", chain, 0, status);
    if (!chain.empty()) {
        blocks += end + end + Wrapped(chain, 1, 1);
    }
    Text setRecord;
    if (volume) {
        LoadSetRecord(g_linkIndex, OwnIdentifier(record), setRecord);
    }
    const Text type2 = ClassBlockNumbers(record, setRecord, 2);
    if (!type2.empty()) {
        blocks += end + end + Wrapped(type2, b, b + 3);
    }
    const Text type3 = ClassBlockNumbers(record, setRecord, 3);
    if (!type3.empty()) {
        blocks += end + Wrapped(type3, b, b + 3);
    }
    return blocks;
}

// The titles of the analytics of the record, as the view's card gives them; a record
// without 001 has none.
Text AnalyticTitlesOf(TextView record) {
    return OwnIdentifier(record).empty() ? Text() : AnalyticTitles(record);
}

void BuildSingleLevelCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                          TextView departmentMark, TextView topText, const CardVariant& variant,
                          Text& out) {
    if (record.empty()) {
        return;
    }
    g_savedCardWidth = g_cardWidth;
    const CardWidthScope keepWidth(g_cardWidth);

    const CardRecordFacts facts = ReadCardRecordFacts(record);
    const bool volume = facts.volume;

    // Shelf mark: layout, text width and base indent.
    ShelfMarkColumnLayout column(RulesOf(variant));
    Text mainCollection;
    PlaceShelfMark(record, volume, showShelfMark == 1, variant, column, mainCollection);
    const int b = column.base();
    const Text end = LineEnd();

    const Text heading = Wrapped(
        CardMainHeading(record, facts, true, variant.heading509, UniformTitleHeading(record, 0)), b,
        b + 6);

    CardBodyRules rules;
    if (variant.generalForm) {
        rules.titleSkipCodes = facts.standard ? u"bdfg" : u"";
        rules.seriesSkipCodes = facts.standard ? u"f" : u"";
        rules.titlesWithoutIssuedWith = &AnalyticTitlesOf;
    }
    Text body = CardBody(record, facts, rules);
    const Text isbn = AreaText([&](Text& t, int& s) { FormatIsbnArea(record, t, s); });

    // Notes (none on a card without a notes area, whose ISBN then ends the body).
    const auto notesOf = [&](TextView tag) {
        return !variant.notes
                   ? Text()
                   : AreaText([&](Text& t, int& s) { FormatNotesOfTag(tag, record, t, s); });
    };
    const Text notes300 = notesOf(u"300");
    const Text notes327 = notesOf(u"327");
    const Text listed = !variant.notes ? Text() : AreaText([&](Text& t, int& s) {
        FormatNotesByTagList(record, t, kCardNoteTags, s, 0);
    });
    const Text notes330 = notesOf(u"330");
    Text gathered;
    if (volume) {
        JoinNote(gathered, notes300);
        JoinNote(gathered, notes327);
        JoinNote(gathered, listed);
        JoinNote(gathered, notes330);
    } else {
        JoinNote(gathered, listed);
    }
    if (!body.empty() && notes300.empty() && notes327.empty() && listed.empty()) {
        body += isbn;
    }
    Text paragraph;
    bool own300Paragraph = false;
    if (!notes327.empty()) {
        if (!volume) {
            paragraph = notes327;
            own300Paragraph = !notes300.empty();
        }
        if (!gathered.empty()) {
            paragraph += paragraph.empty() ? gathered : u"- " + gathered;
        }
        paragraph += isbn;
    } else {
        if (!volume) {
            paragraph = notes300;
        }
        if (!gathered.empty()) {
            paragraph += paragraph.empty() ? gathered : u"- " + gathered;
        }
        if (!notes300.empty() || !listed.empty()) {
            paragraph += isbn;
        }
    }
    Text notesBlock;
    if (!paragraph.empty()) {
        if (volume) {
            body += u"- " + paragraph;
        } else {
            if (own300Paragraph) {
                notesBlock += end + Wrapped(notes300, b + 3, b);
            }
            notesBlock += end + Wrapped(paragraph, b + 3, b);
        }
    }
    Text summaryBlock;
    if (!volume && !notes330.empty()) {
        summaryBlock = end + Wrapped(notes330, b + 3, b);
    }

    // Tracing, sources, legal-deposit line.
    Text tracingBlock;
    if (showTracing == 1) {
        Text tracing;
        Text tags;
        int status = kAreaAbsent;
        BuildTracing(g_linkIndex, record, tracing, tags, status);
        if (!tracing.empty()) {
            tracingBlock = end + end + Wrapped(tracing, b, b);
        }
    }
    Text sourcesBlock;
    if (!volume) {
        const Text sources = AreaText([&](Text& t, int& s) { FormatLinkedSources(record, t, s); });
        if (!sources.empty()) {
            sourcesBlock = end + sources;
        }
    }
    Text depositBlock;
    if (!volume && showDepositLine == 1 && variant.marks != CardMarks::kExchangeFund) {
        const int indent = column.layout() == ShelfMarkLayout::ShelfMarkParagraph ? 1 : 3;
        const Text numbers =
            AreaText([&](Text& t, int& s) { FormatLegalDepositNumbers(record, t, indent, s); });
        if (!numbers.empty()) {
            const Text wrapped = Wrapped(numbers, b, b);
            const int gap = g_cardWidth - static_cast<int>(wrapped.size()) -
                            static_cast<int>(departmentMark.size()) - 1;
            depositBlock = end + end + wrapped +
                           Text(static_cast<size_t>(gap > 0 ? gap : 0), u' ') + u" " +
                           Text(departmentMark);
        }
    }

    // The card text, whole: nothing is cut from its end, where the tracing and the
    // deposit line stand.
    Text card = column.ParagraphHead(facts.languageNote);
    if (!heading.empty()) {
        card += heading + end;
    }
    if (!body.empty()) {
        card += Wrapped(body, b + 3, b);
    }
    card += notesBlock;
    card += summaryBlock;
    card += tracingBlock;
    card += depositBlock;
    card += sourcesBlock;
    if (!mainCollection.empty()) {
        card += end + Wrapped(Text(kMainCollectionLead) + mainCollection + u")", b, b + 6);
    }
    if (variant.marks == CardMarks::kExchangeFund) {
        card += ExchangeFundBlocks(record, volume, b);
    }
    card = column.PlaceLines(card, facts.languageNote, !heading.empty());

    if (!topText.empty()) {
        const int c = column.dashWidth();
        out += Wrapped(topText, c + b, c + b + 3) + end;
    }
    column.AppendCopyNotes(card);
    out += card;
    column.Close();
}

}  // namespace

void BuildSubjectCatalogueCard(TextView record, int showShelfMark, int showTracing,
                               int showDepositLine, TextView departmentMark, TextView topText,
                               int /*mergeFlag*/, Text& out) {
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, CardVariant{}, out);
}

void BuildMapCatalogueCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                           TextView departmentMark, TextView topText, int mergeFlag, Text& out) {
    BuildSubjectCatalogueCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                              topText, mergeFlag, out);
}

void BuildCatalogueCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                        TextView departmentMark, TextView topText, int /*mergeFlag*/, Text& out) {
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, CardVariant{true}, out);
}

}  // namespace vorlane

namespace vorlane {

void BuildMapTopographicCard(TextView record, int showShelfMark, int showTracing,
                             int showDepositLine, TextView departmentMark, TextView topText,
                             int /*mergeFlag*/, Text& out) {
    CardVariant variant;
    variant.notes = false;
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, variant, out);
}

void BuildMicroformCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                        TextView departmentMark, TextView topText, int /*mergeFlag*/, Text& out) {
    CardVariant variant;
    variant.heading509 = false;
    variant.marks = CardMarks::kMicroform;
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, variant, out);
}

void BuildExchangeFundCard(TextView record, int showShelfMark, int showTracing, int showDepositLine,
                           TextView departmentMark, TextView topText, int /*mergeFlag*/,
                           Text& out) {
    CardVariant variant;
    variant.marks = CardMarks::kExchangeFund;
    BuildSingleLevelCard(record, showShelfMark, showTracing, showDepositLine, departmentMark,
                         topText, variant, out);
}

}  // namespace vorlane
