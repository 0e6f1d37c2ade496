// What the volume and analytic cards use of the ordinary record card: the nested
// card of a set or host record, and the volume order that the card of a set reads.
#pragma once

#include <cstddef>
#include <vector>

#include "record/record_text.h"

namespace vorlane {

// The numeric volume designations of the volume cards while a set's card is put
// together: element k (from 1) belongs to the k-th volume card.
extern std::vector<int> g_setVolumeOrder;

// Writes element k of g_setVolumeOrder, growing it (with zeros) as far as needed.
void SetVolumeOrderAt(size_t k, int value);

// Appends the card of an ordinary record to out; nested 1 builds the card of a set or
// host inside another card (no subjects, no classification, no volume cards), and
// omitHostShelfMarks 1 leaves out its shelf marks.
void BuildRecordCard(TextView record, Text& out, int nested, int omitHostShelfMarks);

}  // namespace vorlane
