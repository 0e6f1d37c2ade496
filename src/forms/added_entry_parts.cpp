/*
 * Turns the fields of a record into the headings and the description of an added-entry card. The
 * area formatters called here hand back a text and a result code, and the text is used only when
 * Produced accepts the pair; otherwise the piece becomes the empty text, so callers can join
 * pieces without testing each one. Heading blocks come back wrapped with their line ends, while
 * the heading texts and the body are left for the caller to wrap.
 */
#include "forms/added_entry_parts.h"

#include "cardtext/added_entry_headings.h"
#include "cardtext/card_text.h"
#include "cardtext/description_areas.h"
#include "cardtext/names.h"
#include "cardtext/notes.h"
#include "cardtext/title_area.h"
#include "cardtext/uniform_titles.h"
#include "display/card_pieces.h"
#include "display/record_card.h"
#include "display/volume_cards.h"

namespace vorlane {

namespace {

using card_pieces::LineEnd;
using card_pieces::Produced;
using card_pieces::Wrapped;

// text wrapped, the empty text when it holds nothing but blanks (the wrapper would
// still give the indent).
Text WrappedText(TextView text, int firstIndent, int nextIndent) {
    // Only the space counts as a blank here, and an empty text takes the same branch as one made
    // of spaces.
    return text.find_first_not_of(u' ') == TextView::npos ? Text()
                                                          : Wrapped(text, firstIndent, nextIndent);
}

bool IsOtherScriptTag(TextView tag) {
    return tag == u"790" || tag == u"791" || tag == u"794";
}

// The name in the other script whose $6 points back at the title field: the last field
// of the linked tag whose first $6 carries the title's link number and names its tag.
Text LinkedOtherScriptName(TextView record, TextView tag, int occurrence) {
    const InterfieldLink link = FirstInterfieldLink(FieldText(tag, record, occurrence));
    // A title field with no link, or with a link to some other tag, has no name to look for.
    if (!IsOtherScriptTag(link.tag)) {
        return {};
    }
    Text name;
    // Occurrences count from 1 and a negative length ends the walk. There is no stop at a match,
    // so a later matching field takes the place of an earlier one.
    for (int n = 1; GetFieldLength(link.tag, record, n) >= 0; ++n) {
        const Text field = FieldText(link.tag, record, n);
        const InterfieldLink back = FirstInterfieldLink(field);
        // The link must agree both ways: for a 512 linked to a 790 under some number, the 790 has
        // to carry the same number and name 512.
        if (back.number != link.number || back.tag != tag) {
            continue;
        }
        if (link.tag == u"790") {
            FormatPersonalName(field, name);
        } else {
            // 791 and 794 are formatted from the record and the occurrence instead of the field
            // text. A matching field that produces nothing clears a name found earlier.
            Text corporate;
            int result = kAreaAbsent;
            FormatCorporateName(record, link.tag, n, corporate, result);
            name = result == kAreaProduced ? corporate : Text();
        }
    }
    return name;
}

}  // namespace

Text AddedHeadingBlock(TextView text, int base, int first, int next) {
    // With base 3, first 3 and next 6 the first line is indented 6 and the following ones 9.
    const Text wrapped = WrappedText(text, base + first, base + next);
    return wrapped.empty() ? Text() : wrapped + LineEnd();
}

Text SubjectHeadingText(TextView record, TextView tag, int occurrence) {
    Text heading;
    if (tag == u"600") {
        FormatHeading600(record, heading, occurrence);
    } else if (tag == u"601") {
        FormatHeading601(record, heading, occurrence);
    } else if (tag == u"602") {
        FormatHeading602(record, heading, occurrence);
    } else if (tag == u"605") {
        FormatHeading605(record, heading, occurrence);
    }
    // A tag outside the four above gives the empty text.
    return heading;
}

Text NameHeadingText(TextView record, TextView tag, int occurrence) {
    Text heading;
    if (tag == u"701") {
        FormatHeading701(record, heading, occurrence);
    } else if (tag == u"702") {
        FormatHeading702(record, heading, occurrence);
    } else if (tag == u"721" || tag == u"722") {
        FormatHeading72x(record, tag, heading, occurrence);
    } else {
        // Takes every remaining tag, 741 and 742 included, so unlike SubjectHeadingText an
        // unexpected tag still reaches a formatter.
        FormatHeading71x(record, tag, heading, occurrence);
    }
    return heading;
}

Text TitleFieldHeadingBlock(TextView record, TextView tag, int occurrence, int base) {
    Text title;
    int result = kAreaAbsent;
    FormatUniformTitleField(record, tag, occurrence, title, result);
    // Without a title there is no block at all, even if a linked name exists, so the name is
    // looked up only after this test.
    if (!Produced(result, title)) {
        return {};
    }
    title += u".";
    if (tag == u"512") {
        title += u" (Загл. обл.)";
    }
    Text block;
    const Text name =
        WrappedText(LinkedOtherScriptName(record, tag, occurrence), base + 3, base + 6);
    if (!name.empty()) {
        block = name + u". " + LineEnd();
    }
    // The title holds at least its period by now, so it needs no test for blanks. With base 3 its
    // first line stands at 9 and the rest at 6.
    return block + Wrapped(title, base + 6, base + 3) + LineEnd();
}

Text OtherScriptHeadingBlock(TextView record, TextView tag, int occurrence, int base,
                             int& nextOccurrence) {
    Text heading;
    Text titles;
    nextOccurrence = 1;
    FormatHeading79x(tag, record, heading, titles, occurrence, nextOccurrence);
    const Text wrapped = WrappedText(heading, base + 3, base + 9);
    if (wrapped.empty()) {
        return {};
    }
    // When titles is blank the second line end still follows the first, which leaves an empty line
    // under the heading.
    return wrapped + LineEnd() + WrappedText(titles, base + 6, base + 3) + LineEnd();
}

Text CardUniformTitle(TextView record, int mode) {
    Text title;
    int result = kAreaAbsent;
    FormatUniformTitle(record, title, mode, result);
    // The period is joined only to a produced title, so an absent one cannot turn into a lone
    // period.
    return Produced(result, title) ? title + u"." : Text();
}

Text Field509MainHeading(TextView record) {
    Text heading;
    int result = kAreaAbsent;
    FormatField509Heading(record, heading, 1, result);
    return Produced(result, heading) ? heading : Text();
}

bool FirstField509NotIndicator1(TextView record) {
    // Presence is tested first, so a record without a 509 answers false.
    return GetFieldLength(u"509", record, 1) >= 0 &&
           CharAt(FieldText(u"509", record, 1), 1) != u'1';
}

Text TitleSkipCodes(TextView record, TextView standards, TextView others) {
    // Returns an owned copy, which can be kept in BodyRules after the views passed in are gone.
    return Text(IsStandardsRecord(record) ? standards : others);
}

Text CardBodyText(TextView record, const BodyRules& rules) {
    Text body;
    Text title;
    int ind1 = 0;
    int result = kAreaAbsent;
    FormatTitleArea(record, rules.skipCodes, u"", title, ind1, result);
    if (Produced(result, title)) {
        body = title;
        // The designation and the issued-with titles hang on the title area: when it gives no
        // text, neither is printed. A designation "2" is added as "2. ".
        if (!rules.volumeDesignation.empty()) {
            body += rules.volumeDesignation;
            body += u". ";
        }
        Text issuedWith;
        // One result variable serves all the areas, so it is reset before each call and a code
        // left by the previous area cannot pass for this one's.
        result = kAreaAbsent;
        FormatIssuedWithTitles(record, issuedWith, result);
        if (Produced(result, issuedWith)) {
            body += issuedWith;
        }
    }
    if (rules.editionAndPublication) {
        Text edition;
        result = kAreaAbsent;
        FormatEditionArea(record, u"", edition, result);
        if (Produced(result, edition)) {
            body += edition;
        }
        // The edition always comes from record; only the publication area can come from the host.
        // With hostPublication set and an empty host the area is left out, with no fall back to
        // record.
        const TextView publisher = rules.hostPublication ? rules.host : record;
        Text publication;
        result = kAreaAbsent;
        if (!publisher.empty()) {
            FormatPublicationArea(publisher, rules.publicationSkipCodes, publication, result);
        }
        if (Produced(result, publication)) {
            body += publication;
        }
    }
    return body;
}

}  // namespace vorlane
