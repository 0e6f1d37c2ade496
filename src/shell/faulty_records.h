// The list of the numbers of the faulty records: every record of the loaded file is
// read and checked with the settings in force, and the checks list each record in which
// they find something, once, by its number and identifier. The command writes the list
// with the check settings at its head and the totals at its foot.
#pragma once

#include <filesystem>

#include "record/wide_string.h"
#include "shell/text_exports.h"
#include "sys/input_file.h"

namespace vorlane {

// Reads the record at the position of file, decodes it by its own encoding (the one the
// scan kept for recordNumber, or the one the user chose), and runs the record check on
// it with the settings in force, counting off and listing on: a record with findings
// goes to the list of faulty records (LogErrorRecordNumber). At the end of the data
// nothing is checked. g_recordHasErrors becomes 0; g_recordLength, g_inputEncoding and
// g_recordEndWithoutFieldEnd are the checked record's while the check runs and are given
// back afterwards.
void CheckNextRecord(sys::InputFile& file, int recordNumber);

// The text of the list for the loaded file (empty when none is loaded):
//   "Вид проверки: " + the enabled kinds of check, two line feeds;
//   "Проверяемые теги полей: " + the checked tags, two line feeds;
//   one line per faulty record (its number in 10 columns, its 001, a line feed);
//   a line feed; "Всего записей - " + the number of records, a line feed;
//   "Ошибка этого типа обнаружена в " + the number of listed records + " записях".
// progress is told the whole percentage of the records checked after each record, and 0
// at the end. The state of the record shown is the same before and after.
Text BuildErrorRecordNumberList(const ExportProgress& progress = {});

// "Сохранить как (перечень номеров записей с ошибками)": writes the list into path as a
// UTF-16LE text file. Not run while no file is loaded.
ExportOutcome SaveErrorRecordNumbers(const std::filesystem::path& path,
                                     const ExportProgress& progress = {});

}  // namespace vorlane
