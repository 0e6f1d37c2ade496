// The 88 output forms as data: per form number its label in the output-forms dialog,
// the identifiers of its check box and of the read-only edit that shows its mark, the
// code by which the card dispatcher builds it, and its place in the dialog; then the
// forms that a tick leaves ticked beside it, and the order in which the ticked forms
// are printed.
#pragma once

#include <array>
#include <span>

#include "cardtext/form_marks.h"
#include "record/wide_string.h"

namespace vorlane {

// The forms that rules of the print menu, the dialog and the print run name.
inline constexpr FormNumber kFormMainCatalogue = 0;          // "ДУЛ"
inline constexpr FormNumber kFormRemarkCard = 2;             // "ЖАВ в отм.", disabled
inline constexpr FormNumber kFormMainCatalogueTopo = 3;      // "ФЕЛДУН."
inline constexpr FormNumber kFormReadingRoomSystematic = 4;  // "ЗИВ"
inline constexpr FormNumber kFormGeneralSystematic = 5;      // "ТЕВ"
inline constexpr FormNumber kFormSetSystematic = 11;         // "ВД (с)"
inline constexpr FormNumber kFormReverseSide = 14;           // "ДУЛ-ОБ."
inline constexpr FormNumber kFormSetReverseSide = 15;        // "ОБ.СПЕЦ-Й СИСТ. и ЗБ"
inline constexpr FormNumber kFormDepartmentFund = 16;        // "ДУФ"
inline constexpr FormNumber kFormMapsDepartment = 19;        // "Отд. мулд."
inline constexpr FormNumber kFormBookFund = 24;              // "Тулп. фонд"
inline constexpr FormNumber kFormBookFundCopy = 25;          // "Тулп. фонд (п)"
inline constexpr FormNumber kFormStandardsFund = 26;         // "Фонд ПЭЗ"
inline constexpr FormNumber kFormNoteReverseSide = 79;  // "ОБ.СИСТ. и ЗБ - 313, 541 поля"
inline constexpr FormNumber kFormMapsTopographic = 82;  // "Отд. мулд (топ.)"
inline constexpr FormNumber kFormMapsSubject = 83;      // "Отд. мулд (ЗБ)"
inline constexpr FormNumber kFormExchangeFund = 85;     // "Кэвинн. фонд"

// The identifier of a control the form does not have (form 20 has none).
inline constexpr int kNoFormControl = 0;

struct FormRow {
    FormNumber form;
    // The check box's text; empty for the form number that names no form.
    const char16_t* label;
    int checkBoxId;
    int markEditId;
    // The code for the card dispatcher; empty for the forms that print nothing (9, 25
    // and the number without a form). Form 66 has two: see FormCodeOf.
    const char16_t* code;
    // The form's place in the dialog: one of seven columns (1 to 7), and the line in
    // that column from the top (0 to 14).
    int column;
    int line;
};

// Row F describes form F.
inline constexpr std::array<FormRow, kFormCount> kFormTable = {{
    {0, u"ДУЛ", 2138, 2221, u"KRT_DUL", 1, 0},
    {1, u"Т/ВЭН.-ДУЛ", 2140, 2222, u"KRT_TUMVN", 1, 1},
    {2, u"ЖАВ в отм.", 2141, 2223, u"KRT_OTM", 1, 2},
    {3, u"ФЕЛДУН.", 2139, 2224, u"KRT_FEL", 1, 3},
    {4, u"ЗИВ", 2229, 2231, u"KRT_ZIV", 1, 4},
    {5, u"ТЕВ", 2143, 2232, u"KRT_TEV", 1, 5},
    {6, u"ЗБ", 2144, 2233, u"KRT_ZB", 1, 6},
    {7, u"ВУП", 2145, 2234, u"KRT_VUP", 1, 7},
    {8, u"ГИРТ", 2146, 2235, u"KRT_GIRT", 1, 8},
    {9, u"ГИРТ (п)", 2147, 2236, u"", 1, 9},
    {10, u"ВД", 2148, 2237, u"KRT_VD", 1, 10},
    {11, u"ВД (с)", 2149, 2238, u"KRT_VDS", 1, 11},
    {12, u"Отд. гуф.", 2150, 2239, u"KRT_OGA", 1, 12},
    {13, u"Отд. гуф. (с)", 2151, 2240, u"KRT_OGS", 1, 13},
    {14, u"ДУЛ-ОБ.", 2215, 2225, u"KRT_DULO", 2, 0},
    {15, u"ОБ.СПЕЦ-Й СИСТ. и ЗБ", 2216, 2227, u"KRT_ZIVO", 2, 14},
    {16, u"ДУФ", 2152, 2241, u"KRT_DUF", 3, 0},
    {17, u"УВРЕЕ", 2153, 2242, u"KRT_UVRE", 3, 1},
    {18, u"ФЗ", 2154, 2243, u"KRT_FZ", 3, 2},
    {19, u"Отд. мулд.", 2155, 2244, u"KRT_OMA", 3, 3},
    {20, u"", kNoFormControl, kNoFormControl, u"", 0, 0},
    {21, u"НИФ", 2157, 2246, u"KRT_NIFA", 3, 6},
    {22, u"НИФ (с)", 2158, 2247, u"KRT_NIFS", 3, 7},
    {23, u"ХТМ", 2159, 2249, u"KRT_XTM", 3, 8},
    {24, u"Тулп. фонд", 2160, 2250, u"KRT_TF", 3, 9},
    {25, u"Тулп. фонд (п)", 2161, 2251, u"", 3, 10},
    {26, u"Фонд ПЭЗ", 2162, 2252, u"KRT_PEZ", 3, 11},
    {27, u"ДО 200", 2163, 2253, u"DO200", 4, 0},
    {28, u"ДО 225", 2164, 2254, u"DO225", 4, 1},
    {29, u"DO 461", 2165, 2255, u"DO461", 4, 2},
    {30, u"ДО 423", 2166, 2256, u"DO423", 4, 3},
    {31, u"ДО 500", 2167, 2257, u"DO500", 4, 4},
    {32, u"ДО 510", 2168, 2258, u"DO510", 4, 6},
    {33, u"ДО 512", 2169, 2259, u"DO512", 4, 7},
    {34, u"ДО 513", 2170, 2260, u"DO513", 4, 8},
    {35, u"ДО 514", 2171, 2261, u"DO514", 4, 9},
    {36, u"ДО 515", 2172, 2262, u"DO515", 4, 10},
    {37, u"ДО 516", 2173, 2263, u"DO516", 4, 11},
    {38, u"ДО 517", 2174, 2264, u"DO517", 4, 12},
    {39, u"ДО 540", 2175, 2265, u"DO540", 4, 13},
    {40, u"ДО 541", 2176, 2266, u"DO541", 4, 14},
    {41, u"ОК 200", 2189, 2267, u"OK200", 5, 0},
    {42, u"ОК 225", 2190, 2268, u"OK225", 5, 1},
    {43, u"ОК 461", 2191, 2269, u"OK461", 5, 2},
    {44, u"ОК 423", 2192, 2270, u"OK423", 5, 3},
    {45, u"ОК 500", 2193, 2271, u"OK500", 5, 4},
    {46, u"ОК 510", 2194, 2272, u"OK510", 5, 5},
    {47, u"ОК 512", 2195, 2273, u"OK512", 5, 6},
    {48, u"ОК 513", 2196, 2274, u"OK513", 5, 7},
    {49, u"ОК 514", 2197, 2275, u"OK514", 5, 8},
    {50, u"ОК 515", 2198, 2276, u"OK515", 5, 9},
    {51, u"ОК 516", 2199, 2277, u"OK516", 5, 10},
    {52, u"ОК 517", 2200, 2278, u"OK517", 5, 11},
    {53, u"ОК 540", 2201, 2279, u"OK540", 5, 12},
    {54, u"ОК 541", 2202, 2280, u"OK541", 5, 13},
    {55, u"ДО 600", 2177, 2281, u"DO600", 6, 0},
    {56, u"ДО 601", 2178, 2282, u"DO601", 6, 1},
    {57, u"ДО 602", 2179, 2283, u"DO602", 6, 2},
    {58, u"DO 604", 2180, 2284, u"DO604", 6, 3},
    {59, u"ДО 701", 2181, 2285, u"DO701", 6, 4},
    {60, u"ДО 702", 2182, 2286, u"DO702", 6, 5},
    {61, u"ДО 711,741", 2183, 2287, u"DO711", 6, 6},
    {62, u"ДО 712,742", 2184, 2288, u"DO712", 6, 7},
    {63, u"ДО 721", 2185, 2289, u"DO721", 6, 8},
    {64, u"ДО 722", 2186, 2290, u"DO722", 6, 9},
    {65, u"ДО 790", 2187, 2291, u"DO790", 6, 10},
    {66, u"ДО 791,794", 2188, 2292, u"DO791", 6, 11},
    {67, u"ОК 600", 2203, 2293, u"OK600", 7, 0},
    {68, u"ОК 601", 2204, 2294, u"OK601", 7, 1},
    {69, u"ОК 602", 2205, 2295, u"OK602", 7, 2},
    {70, u"ОК 604", 2206, 2296, u"OK604", 7, 3},
    {71, u"ОК 701", 2207, 2297, u"OK701", 7, 4},
    {72, u"ОК 702", 2208, 2298, u"OK702", 7, 5},
    {73, u"ОК 711", 2209, 2299, u"OK711", 7, 6},
    {74, u"ОК 712", 2210, 2300, u"OK712", 7, 7},
    {75, u"ОК 721", 2211, 2301, u"OK721", 7, 8},
    {76, u"ОК 722", 2212, 2302, u"OK722", 7, 9},
    {77, u"ОК 790", 2213, 2303, u"OK790", 7, 10},
    {78, u"ОК 791", 2214, 2304, u"OK791", 7, 11},
    {79, u"ОБ.СИСТ. и ЗБ - 313, 541 поля", 2315, 2313, u"ORIMBA", 2, 13},
    {80, u"DO 464-200", 2324, 2325, u"DO464", 6, 12},
    {81, u"DO 464-509", 2327, 2326, u"DO464a", 6, 13},
    {82, u"Отд. мулд (топ.)", 2329, 2328, u"KRT_OMTP", 3, 4},
    {83, u"Отд. мулд (ЗБ)", 2331, 2330, u"KRT_OMZB", 3, 5},
    {84, u"ДО 509", 2334, 2333, u"DO509", 4, 5},
    {85, u"Кэвинн. фонд", 2337, 2336, u"KRT_KEF", 3, 12},
    {86, u"DO 464 ПЭЗ", 2345, 2344, u"DO464p", 6, 14},
    {87, u"ТЕВ МЕПИ", 2390, 2389, u"KRT_TEVM", 1, 14},
}};

// Whether form is a form of the dialog (one with a check box).
bool HasFormBox(FormNumber form);

// The row of the form whose check box or mark edit has this identifier; nullptr for
// any other identifier.
const FormRow* FormRowOfControl(int controlId);

// The code by which the card dispatcher builds form for record: the table's code, but
// "DO794" for form 66 when the record has a field 794 with text; empty for the forms that print
// nothing and for numbers outside the table.
Text FormCodeOf(FormNumber form, TextView record);

// The forms whose ticks a tick of form leaves as they are (the others are cleared).
std::span<const FormNumber> FormsKeptTickedBeside(FormNumber form);

// The order in which the ticked forms are printed: every form that has a code.
extern const std::array<FormNumber, 85> kFormPrintOrder;

}  // namespace vorlane
