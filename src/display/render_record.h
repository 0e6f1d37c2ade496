// Reading one record of the loaded file and rendering it: the one road by which a
// record reaches the screen and the list exports. The record is read from the input
// at the caller's position, decoded by its own encoding (or the one the user chose),
// its raw structure checked, the quality checks run on it, and it is rendered in a
// display mode: as its catalogue card, as its RUSMARC field layout or as its error
// list. On the way it leaves the decoded record and a few per-record values in
// globals that the view, the print forms and the card builders read afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "record/record_encoding.h"
#include "record/record_reader.h"
#include "record/record_text.h"
#include "record/shown_record.h"
#include "sys/input_file.h"

namespace vorlane {

// The renderings of a record.
enum class DisplayMode : int {
    None = 0,           // before the first display command: nothing is rendered
    Card = 1,           // "Биб. карточка": the catalogue card, with the list decorations
    RusmarcFields = 2,  // "Поля RUSMARC": the field layout
    Blank = 3,          // the menu item without text: nothing but a structure error
    ErrorList = 4,      // "Ошибки записи": the error list
    NoText = 5,         // the list exports that only want the checks: nothing
};

// The rendering in force for the screen: None until the first display command; every
// file load ends in Card.
extern DisplayMode g_displayMode;

// Puts a rendering in force for as long as it lives (batch mode renders its output
// file in the form it was asked for, as the window would show it) and gives the
// previous one back.
class DisplayModeScope {
  public:
    explicit DisplayModeScope(DisplayMode mode) : saved_(g_displayMode) { g_displayMode = mode; }
    ~DisplayModeScope() { g_displayMode = saved_; }
    DisplayModeScope(const DisplayModeScope&) = delete;
    DisplayModeScope& operator=(const DisplayModeScope&) = delete;

  private:
    DisplayMode saved_;
};

// The raw structure states that a scan of the loaded file found, by record number (the
// first at index 0), in force for as long as it lives: a pass that renders records the
// scan has read (batch mode's output pass) does not walk the directory of a record again
// that the scan found sound, when it reads the same bytes (the offset index's entry).
// Without one in force, and for any other state, every rendering checks the raw
// structure itself. The one before comes back.
class KnownRawStatesScope {
  public:
    explicit KnownRawStatesScope(std::span<const std::uint8_t> states);
    ~KnownRawStatesScope();
    KnownRawStatesScope(const KnownRawStatesScope&) = delete;
    KnownRawStatesScope& operator=(const KnownRawStatesScope&) = delete;

  private:
    std::span<const std::uint8_t> saved_;
};

// Within its time, nothing reads the record a rendering leaves shown (g_currentRecord,
// which the window prints from): a rendering leaves it as it was, but for the empty text
// of a record whose raw structure is broken, instead of copying out the record decoded.
// A batch run, which writes each rendering out and goes on, holds one.
class RecordShownUnreadScope {
  public:
    RecordShownUnreadScope();
    ~RecordShownUnreadScope();
    RecordShownUnreadScope(const RecordShownUnreadScope&) = delete;
    RecordShownUnreadScope& operator=(const RecordShownUnreadScope&) = delete;

  private:
    bool saved_;
};

// The structure-error text that stands for a record whose raw structure is broken, in
// every display mode; the structure check's message follows it after a line end.
inline constexpr TextView kStructureErrorText = u"  ОШИБКА В СТРУКТУРЕ ЗАПИСИ!";

// Reads the record at the position of dataFile, decodes it, checks it and renders it by
// mode into out (overwritten). When the data end before a complete record, out,
// g_currentRecord and hierarchicalLevel are left as they were.
//
// - errorHeader 1: the error list gets its header even while g_protocolLayout is 0.
// - countStatistics: passed to the record check as its count flag.
// - asVolume 1: the record is a volume rendered inside its set's card: no quality
//   checks, no list decorations, always the set member's card, nothing in modes 2 and 4.
// - volumeOrdinal: the volume's 1-based place among the set's volume cards (0 for a
//   record shown by itself).
// - recordNumber: the record's number in the loaded file. It stands in the decorations
//   and headers, goes to the checks, and picks the record's offset entry and kept
//   encoding from the record offset index when that entry begins at the position read.
// - hierarchicalLevel: 1 for Leader/08 "1", 2 for "2", 0 for anything else and for a
//   record whose raw structure is broken.
//
// Leaves g_currentRecord, g_recordLength (the bytes read), g_inputEncoding,
// g_recordTypeCode, g_collectiveHeadingTag, g_recordEndWithoutFieldEnd,
// g_recordHasErrors (not reset for a volume) and the link lists of the record (the
// last of the record check, the field layout and the card builder to fill them).
void RenderRecord(Text& out, sys::InputFile& dataFile, DisplayMode mode, int errorHeader,
                  int countStatistics, int asVolume, int volumeOrdinal, int recordNumber,
                  int& hierarchicalLevel);

// RenderRecord of a record shown by itself (errorHeader, countStatistics, asVolume and
// volumeOrdinal 0) without its quality checks, for a caller that has checked the record
// already and only wants its rendering in mode Card or RusmarcFields, which the checks
// do not change. g_recordHasErrors is left 0 for a record whose raw structure is sound,
// and the link lists hold what the rendering fills.
void RenderRecordWithoutChecks(Text& out, sys::InputFile& dataFile, DisplayMode mode,
                               int recordNumber);

// What a caller of the rendering does with the record it has read and decoded, before the
// record is rendered: raw is the record as read, record its decoded text (the copy the
// run's linked-card cache keeps of it, when it keeps one), with its parse in scope, both
// valid for the call only; the per-record values the read leaves (g_inputEncoding,
// g_recordLength, g_recordEndWithoutFieldEnd, g_lineFeedSeen) describe it.
using DecodedRecordReader = std::function<void(const RawRecord& raw, TextView record)>;

// RenderRecordWithoutChecks, handing the record to beforeRendering between its decoding
// and its rendering: batch mode checks it there, so that the check, the field layout of
// its protocol entry and the rendering read one decoding and one parse of the record. It
// is called only for a record that is decoded: a complete record whose raw structure is
// sound or has a short field.
void RenderRecordWithoutChecks(Text& out, sys::InputFile& dataFile, DisplayMode mode,
                               int recordNumber, const DecodedRecordReader& beforeRendering);

// The rendering in mode RusmarcFields of a record held decoded and parsed as a rendering
// holds it, read by g_inputEncoding with g_recordLength its length (the batch run's scan
// holds each record so): what RenderRecordWithoutChecks writes in that mode for a record
// whose raw structure is sound or has a short field. out is overwritten.
void RenderFieldLayoutOf(TextView record, Text& out);
// What RenderFieldLayoutOf makes of the layout that FormatFieldLayout gives for the
// record: the layout without the control marks no rendering shows. out is overwritten
// and may be the layout itself.
void ShowFieldLayout(TextView layout, Text& out);

// The bytes of the record at the file's position. When the record offset index has an
// entry for recordNumber that begins here, the read keeps within the entry's length and
// indexed is set; otherwise the record runs to its terminator. The view and the list of
// faulty records read every record this way.
RecordRead ReadRecordHere(sys::InputFile& file, int recordNumber, RawRecord& raw, bool& indexed);

// The record's own encoding: the one the scan kept for it (indexed, as ReadRecordHere
// set it), or, for a record the index does not know, the one its field 100 declares
// (the encoding in force when it declares none, cp1251 when none is in force).
RecordEncoding OwnEncoding(const RawRecord& raw, int recordNumber, bool indexed);

// Which card builder describes a record.
enum class CardKind {
    Ordinary,                    // BuildRecordCard (record_card.h)
    MultiVolume,                 // BuildMultiVolumeCard (volume_cards.h): a volume of a set,
                                 // or a record rendered as one
    AnalyticWithCommonTitle,     // BuildAnalyticCardWithCommonTitle (analytic_cards.h): an
                                 // analytic record without 423, shown under its collection
    AnalyticWithoutCommonTitle,  // BuildAnalyticCardWithoutCommonTitle: any other analytic
                                 // record, in the " // " form
};

struct CardChoice {
    CardKind kind = CardKind::Ordinary;
    // 1 when the record counts as a set member only through the volume designation
    // ($v) of the 200 embedded in its first 461, not through the set link index.
    int hasVolumeNumber = 0;
};

// The card builder for a decoded record, the first rule that fits:
// - asVolume 1, or a record that is not analytic and belongs to a set: a 461 of it is
//   indexed, or its first 461 embeds a 200 whose first indicator is not "9" and whose
//   $v is not empty (hasVolumeNumber 1);
// - an analytic record (Leader/07 "a") without 423 while g_analyticDisplayMode is
//   WithCommonTitle: the card with the common title;
// - any other analytic record: the card without common title;
// - any other record: the ordinary card.
CardChoice ChooseCardBuilder(TextView record, int asVolume);

// Appends the card of a record by the builder chosen for it (the one place that
// dispatches between the builders).
void BuildCardOfKind(const CardChoice& choice, TextView record, Text& out, int asVolume,
                     int volumeOrdinal);

// The error-list rendering of a check report: the report alone, or, with errorHeader 1
// or g_protocolLayout 1, after its header: recordNumber, six blanks, "Идентификатор "
// and the identifier, two line ends; the layout (only while g_protocolLayout is 1);
// a line end, "      ПЕРЕЧЕНЬ ОШИБОК" and a line end. An empty report gives the empty
// text, without header.
Text FormatErrorListText(TextView report, int recordNumber, TextView identifier, TextView layout,
                         int errorHeader);

}  // namespace vorlane
