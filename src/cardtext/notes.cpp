#include "cardtext/notes.h"

#include "cardtext/punctuation.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "cardtext/card_text.h"
#include "cardtext/field_text_areas.h"
#include "record/parsed_record.h"
#include "record/record_text.h"
#include "sys/memory_shortage.h"

namespace vorlane {

namespace {

constexpr int kNoteFirstIndent = 7;
constexpr int kNoteNextIndent = 4;

bool HasField(TextView tag, TextView record, int n) {
    return GetFieldLength(tag, record, n) >= 0;
}

// The three-character items of a tag list; a trailing rest shorter than a tag is no item.
std::vector<TextView> TagsOf(TextView tagList) {
    std::vector<TextView> tags;
    for (size_t at = 0; at + 3 <= tagList.size(); at += 3) {
        tags.push_back(tagList.substr(at, 3));
    }
    return tags;
}

Text FirstA(TextView fieldText) {
    Text value;
    GetSubfield(u"a", fieldText, value);
    return value;
}

Text LineEnd() {
    return g_lineEndCr + g_lineEndLf;
}

// Tracks which request the work of a watched note operation depends on, so that the
// failure message names the buffer that could not be had.
class RequestWatch {
  public:
    explicit RequestWatch(bool watching, std::string_view failingRequest = {})
        : watching_(watching), failingRequest_(failingRequest) {}

    void Enter(const char* request) {
        if (!watching_) {
            return;
        }
        request_ = request;
        if (!failingRequest_.empty() && failingRequest_ == request) {
            throw std::bad_alloc();
        }
    }
    const char* request() const { return request_; }

  private:
    bool watching_;
    std::string_view failingRequest_;
    const char* request_ = "";
};

// Runs build(watch, out, result). When memory runs out the build is abandoned: its
// scratch texts are released, out keeps what it held (every build writes out only at
// its very end, by a swap), the failure is named on the standard output and result
// becomes kAreaNoMemory. Nothing waits for the console: the caller goes on with the
// card.
template <typename Build>
void RunWatched(Text& out, int& result, std::string_view failingRequest, Build build) {
    RequestWatch watch(true, failingRequest);
    try {
        build(watch, out, result);
    } catch (const std::bad_alloc&) {
        sys::NoteMemoryShortage();
        std::fputs("Сбой при выделении памяти в ", stdout);
        std::fputs(watch.request(), stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        result = kAreaNoMemory;
    }
}

// Wraps a note into a paragraph and puts lineEnds line ends in front of it.
Text MakeParagraph(Text& note, int lineEnds, RequestWatch& watch, const char* wrapRequest) {
    watch.Enter(wrapRequest);
    Text paragraph;
    for (int i = 0; i < lineEnds; ++i) {
        paragraph += LineEnd();
    }
    Text wrapped;
    WrapParagraph(note, wrapped, kNoteFirstIndent, kNoteNextIndent);
    paragraph += wrapped;
    return paragraph;
}

const char16_t* GeneralNotePrefix(TextView tag) {
    if (tag == u"931")
        return u"Загл.: ";
    if (tag == u"320")
        return u"Указ.: ";
    if (tag == u"941")
        return u"Прил.: ";
    return u"";
}

const char16_t* HolderPrefix(TextView tag) {
    if (tag == u"902")
        return u"ЖЭ: ";
    if (tag == u"907")
        return u"ЦУВ: ";
    if (tag == u"908")
        return u"ЗВЖ: ";
    if (tag == u"911")
        return u"ЧУРЕ: ";
    if (tag == u"910")
        return u"ЖЕМв: ";
    if (tag == u"912")
        return u"ВИДЛУ: ";
    return u"";  // 906 and any other holder
}

struct NoteParagraphLayout {
    TextView generalTags;
    bool emptyNoteKeepsLineEnds;
    TextView holderTags;
};

// The names of the requests, as the failure messages give them.
constexpr const char* kCollectedRequest = "prim (PRIMECH)";
constexpr const char* kOutputRequest = "primob (PRIMECH)";
constexpr const char* kFieldRequest = "tekpol (PRIMECH)";
constexpr const char* kNoteRequest = "fmt (PRIMECH)";
constexpr const char* kWrapRequest = "fmtf (PRIMECH)";
constexpr const char* kSubfieldRequest = "tmp (PRIMECH)";

Text BuildNoteParagraphs(TextView record, const NoteParagraphLayout& layout, RequestWatch& watch) {
    Text general;
    bool fieldMet = false;
    Text field;
    Text value;
    for (TextView tag : TagsOf(layout.generalTags)) {
        for (int n = 1; HasField(tag, record, n); ++n) {
            watch.Enter(kFieldRequest);
            GetField(tag, record, field, n);
            Text note;
            for (int k = 1;; ++k) {
                watch.Enter(kSubfieldRequest);
                GetSubfieldN(u"a", field, value, k);
                if (value.empty()) {
                    break;
                }
                watch.Enter(kNoteRequest);
                if (k > 1)
                    note += u";";
                note += value;
            }
            // The first note paragraph of the card is set off by an empty line.
            const int lineEnds = fieldMet ? 1 : 2;
            fieldMet = true;
            Text paragraph;
            if (!note.empty()) {
                watch.Enter(kNoteRequest);
                Prepend(GeneralNotePrefix(tag), note);
                AppendAreaEnd(note);
                paragraph = MakeParagraph(note, lineEnds, watch, kWrapRequest);
            } else if (layout.emptyNoteKeepsLineEnds) {
                watch.Enter(kWrapRequest);
                for (int i = 0; i < lineEnds; ++i) paragraph += LineEnd();
            }
            watch.Enter(kCollectedRequest);
            general += paragraph;
        }
    }

    Text holders;
    for (TextView tag : TagsOf(layout.holderTags)) {
        Text joined;
        for (int n = 1; HasField(tag, record, n); ++n) {
            watch.Enter(kFieldRequest);
            GetField(tag, record, field, n);
            watch.Enter(kSubfieldRequest);
            GetSubfield(u"a", field, value);
            if (value.empty()) {
                continue;
            }
            watch.Enter(kNoteRequest);
            if (!joined.empty())
                joined += u";";
            joined += value;
        }
        if (joined.empty()) {
            continue;
        }
        watch.Enter(kNoteRequest);
        AppendAreaEnd(joined);
        Prepend(HolderPrefix(tag), joined);
        Text paragraph = MakeParagraph(joined, 2, watch, kWrapRequest);
        watch.Enter(kCollectedRequest);
        holders += paragraph;
    }

    watch.Enter(kOutputRequest);
    general += holders;
    return general;
}

// Appends a note's value to the run-on notes with room for what follows it (the next
// separator, or the end mark), so that they go on without the text growing again.
void AppendNoteValue(Text& text, TextView value) {
    text.reserve(text.size() + value.size() + 8);
    text += value;
}

}  // namespace

void FormatNotesOfTag(TextView tag, TextView record, Text& out, int& result) {
    if (!HasField(tag, record, 1)) {
        result = kAreaAbsent;
        return;
    }
    // Written in place, so out's room serves: out may not hold the record.
    out.clear();
    bool first = true;
    ForEachFieldOf(tag, record, [&](TextView field) {
        if (!first && !out.empty()) {
            AppendRunOnSeparator(out);
        }
        first = false;
        AppendNoteValue(out, SubfieldOf(u"a", field));
        return true;
    });
    AppendAreaEnd(out);
    result = kAreaProduced;
}

namespace {

// What the note list wrote.
enum class ListedNotes { kNoneListed, kNoText, kWritten };

// The notes of the listed tags written at the end of out, whose text before is neither
// read nor changed; with none listed, or no text, nothing stays written.
ListedNotes WriteNotesByTagList(TextView record, Text& out, const TagList& tagList, int dashFirst) {
    const size_t start = out.size();
    bool fieldFound = false;
    const ParsedRecord* scoped = ScopedParseOf(record);
    for (size_t k = 0; k < tagList.size(); ++k) {
        const int number = tagList.Number(k);
        if (scoped != nullptr && number >= 0 && scoped->Count(number) == 0) {
            continue;  // most listed tags are not in the record: the walk is not set up
        }
        ForEachFieldNumbered(scoped, number, tagList.Tag(k), record, [&](TextView field) {
            if (!fieldFound) {
                fieldFound = true;
                if (dashFirst == 1)
                    out += u"- ";
            } else if (out.size() != start) {
                AppendRunOnSeparatorFrom(out, start);
            }
            AppendNoteValue(out, SubfieldOf(u"a", field));
            return true;
        });
    }
    if (!fieldFound) {
        return ListedNotes::kNoneListed;
    }
    if (out.size() == start) {
        return ListedNotes::kNoText;
    }
    AppendAreaEndFrom(out, start);
    return ListedNotes::kWritten;
}

}  // namespace

void FormatNotesByTagList(TextView record, Text& out, const TagList& tagList, int& result,
                          int dashFirst) {
    Text text;
    switch (WriteNotesByTagList(record, text, tagList, dashFirst)) {
        case ListedNotes::kNoneListed:
            // Callers tell "nothing listed" from a note by the length of out.
            result = kAreaProduced;
            return;
        case ListedNotes::kNoText:
            result = kAreaAbsent;
            return;
        case ListedNotes::kWritten:
            out.swap(text);
            result = kAreaProduced;
            return;
    }
}

void AppendNotesByTagList(TextView record, Text& out, const TagList& tagList, int dashFirst) {
    WriteNotesByTagList(record, out, tagList, dashFirst);
}

void CollectEmbeddedNotes(TextView linkFieldText, Text& out, TextView tagList, int& result) {
    result = kAreaProduced;
    Text text;
    bool fieldFound = false;
    Text content;
    for (TextView tag : TagsOf(tagList)) {
        const Text marker = Text{kSubfieldMarker, u'1'} + Text(tag);
        for (int n = 1; FindNthSubstring(linkFieldText, marker, n) >= 0; ++n) {
            if (fieldFound) {
                AppendAreaEnd(text);
            }
            fieldFound = true;
            GetEmbeddedField(tag, linkFieldText, content, n);
            text += FirstA(content);
        }
    }
    if (!fieldFound) {
        return;
    }
    AppendAreaEnd(text);
    out.swap(text);
}

void FormatNoteParagraph(TextView record, Text& out, int& result) {
    RequestWatch unwatched(false);
    Text text = BuildNoteParagraphs(
        record, {u"300311309931934327320903941", false, u"902906907908911910912"}, unwatched);
    out.swap(text);
    result = kAreaProduced;
}

void FormatNoteParagraphAlt(TextView record, Text& out, int& result,
                            std::string_view failingRequest) {
    RunWatched(
        out, result, failingRequest, [record](RequestWatch& watch, Text& output, int& status) {
            Text text =
                BuildNoteParagraphs(record, {u"300311309931934941327320903", true, u"902"}, watch);
            output.swap(text);
            status = kAreaProduced;
        });
}

void FormatBibliographyNote(TextView record, Text& out, int& result,
                            std::string_view failingRequest) {
    if (!HasField(u"321", record, 1)) {
        result = kAreaAbsent;
        return;
    }
    RunWatched(out, result, failingRequest,
               [record](RequestWatch& watch, Text& output, int& status) {
                   Text joined;
                   Text field;
                   Text value;
                   for (int n = 1; HasField(u"321", record, n); ++n) {
                       watch.Enter("tekpol (PRIMK321)");
                       GetField(u"321", record, field, n);
                       watch.Enter("tmp (P_206)");
                       GetSubfield(u"a", field, value);
                       watch.Enter("fmt (PRIMK321)");
                       // The "; " goes with a value: an empty $a adds nothing.
                       AppendSeparated(joined, joined.empty() ? u"" : u"; ", value);
                   }
                   Text paragraph;
                   if (!joined.empty()) {
                       watch.Enter("res (PRIMK321)");
                       // The note closes with ". ", or with " " after a final full stop of its own.
                       Text note = u"Библиогр.: " + joined;
                       AppendAreaEnd(note);
                       paragraph = MakeParagraph(note, 1, watch, "res (PRIMK321)");
                   }
                   output.swap(paragraph);
                   status = kAreaProduced;
               });
}

void FormatNotes300And316(TextView record, Text& out, int& result,
                          std::string_view failingRequest) {
    RunWatched(out, result, failingRequest,
               [record](RequestWatch& watch, Text& output, int& status) {
                   Text text;
                   bool fieldMet = false;
                   Text field;
                   Text rest;
                   Text code;
                   Text value;
                   for (TextView tag : {TextView(u"300"), TextView(u"316")}) {
                       for (int n = 1; HasField(tag, record, n); ++n) {
                           fieldMet = true;
                           watch.Enter(kFieldRequest);
                           GetField(tag, record, field, n);
                           Text note;
                           bool notePrinted = false;
                           rest = field;
                           while (!rest.empty()) {
                               watch.Enter(kSubfieldRequest);
                               TakeFirstSubfield(rest, rest, code, value);
                               if (value.empty()) {
                                   continue;
                               }
                               watch.Enter(kNoteRequest);
                               if (code == u"a") {
                                   if (notePrinted)
                                       note += u" ; ";
                                   notePrinted = true;
                                   note += value;
                               } else if (code == u"5" && tag == u"316") {
                                   // The copy a 316 note is about follows the note directly.
                                   note += value;
                               }
                           }
                           watch.Enter(kNoteRequest);
                           if (note.empty()) {
                               note = u" ";
                           } else {
                               AppendAreaEnd(note);
                           }
                           Text paragraph = MakeParagraph(note, 1, watch, kWrapRequest);
                           text += paragraph;
                       }
                   }
                   if (fieldMet) {
                       AppendAreaEnd(text);
                   }
                   output.swap(text);
                   status = kAreaProduced;
               });
}

void FormatIssuedWithTitles(TextView record, Text& out, int& result) {
    if (!HasField(u"423", record, 1)) {
        result = kAreaAbsent;
        return;
    }
    const Text embedded001 = Text{kSubfieldMarker, u'1'} + u"001";
    Text titles;
    Text link;
    Text title;
    Text area;
    for (int n = 1; HasField(u"423", record, n); ++n) {
        GetField(u"423", record, link, n);
        // A work with a record of its own is described from that record.
        if (FindSubstring(link, embedded001) >= 0) {
            continue;
        }
        GetEmbeddedField(u"200", link, title, 1);
        int areaResult = kAreaProduced;
        FormatTitleAreaFromField(title, u"", area, areaResult);
        titles += area;
    }
    out += titles;
    result = kAreaProduced;
}

void GetSetLinkField(TextView record, Text& out, int& result) {
    if (!HasField(u"461", record, 1)) {
        result = kAreaAbsent;
        return;
    }
    GetField(u"461", record, out, 1);
    result = kAreaProduced;
}

namespace {

// The first place from from of an embedded field's marker (the subfield marker and "1")
// in text, or npos; found from marker to marker.
size_t FindEmbeddedMarkerFrom(TextView text, size_t from) {
    while (from < text.size()) {
        const size_t marker = FindMarker(text.substr(from));
        if (marker == TextView::npos) {
            return TextView::npos;
        }
        const size_t at = from + marker;
        if (at + 1 < text.size() && text[at + 1] == u'1') {
            return at;
        }
        from = at + 1;
    }
    return TextView::npos;
}

}  // namespace

TextView FirstEmbedded200Of(TextView linkFieldText) {
    // What EmbeddedFieldOf(u"200", linkFieldText, 1) gives: the marker, "1" and "200", up
    // to the next embedded field's marker. Every volume card reads it; the markers are
    // looked for a block at a time, where the substring search goes a unit at a time.
    constexpr TextView kTag = u"200";
    size_t at = FindEmbeddedMarkerFrom(linkFieldText, 0);
    while (at != TextView::npos && linkFieldText.substr(at + 2, kTag.size()) != kTag) {
        at = FindEmbeddedMarkerFrom(linkFieldText, at + 1);
    }
    if (at == TextView::npos) {
        return {};
    }
    const TextView after = linkFieldText.substr(at + 2 + kTag.size());
    const size_t next = FindEmbeddedMarkerFrom(after, 0);
    return next == TextView::npos ? after : after.substr(0, next);
}

void GetSetVolumeDesignation(TextView record, Text& out) {
    // Views into the record: the first 461 (empty without one), its 200, its $v.
    const TextView link = FieldOf(u"461", record, 1);
    const TextView designation =
        link.empty() ? TextView() : SubfieldOf(u"v", FirstEmbedded200Of(link));
    // Written over in the room of out (a volume's kept body files it for every card).
    out.assign(designation);
}

}  // namespace vorlane
