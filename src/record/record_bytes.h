// The undecoded record: the bytes of one record as read from the input file, in
// the layout of a RecordText but with every length, start and position counted in
// bytes (leader bytes 1-24, directory up to the first 0x1E, fields ended by 0x1E,
// record ended by 0x1D). Before a record is decoded its encoding and structure are
// read from these bytes, through byte twins of the text and field operations that
// follow the rules of their wide counterparts exactly: the same 1-based positions,
// 0-based indexes, -1 and empty results, the same directory walk and subfield rules.
#pragma once

#include <string>
#include <string_view>

namespace vorlane {

using RecordBytes = std::string;
using RecordBytesView = std::string_view;

constexpr char kFieldTerminatorByte = 0x1E;
constexpr char kRecordTerminatorByte = 0x1D;
constexpr char kSubfieldMarkerByte = 0x1F;

int FindSubstringA(std::string_view hay, std::string_view needle);
void MidA(std::string_view src, std::string& dst, int start, int count);
char CharAtA(std::string_view text, int pos);

// Tags and codes are byte strings ("100", "a"); n is the 1-based occurrence.
void GetFieldA(std::string_view tag, RecordBytesView bytes, std::string& out, int n);
int GetFieldLengthA(std::string_view tag, RecordBytesView bytes, int n);
void GetSubfieldA(std::string_view code, std::string_view fieldBytes, std::string& out);

// A decimal number as a C decimal conversion reads it (leading white space, an
// optional sign, digits up to the first other byte; 0 without digits), saturating.
int ReadDecimalA(std::string_view text);

}  // namespace vorlane
