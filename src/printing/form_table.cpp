#include "printing/form_table.h"

#include "record/record_text.h"

namespace vorlane {

namespace {

constexpr FormNumber kFormOfTwoCodes = 66;

// The forms that stay ticked when the form of the row is ticked; every other tick is
// cleared. The rule works one way only: ticking 82 clears 19.
struct KeptTicks {
    FormNumber form;
    std::array<FormNumber, 2> kept;
    std::size_t count;
};
constexpr KeptTicks kKeptTicks[] = {
    {4, {2, 0}, 1},     // "ЗИВ" keeps "ЖАВ в отм."
    {19, {82, 83}, 2},  // "Отд. мулд." keeps its topographic and subject forms
    {25, {85, 0}, 1},  {30, {80, 81}, 2}, {31, {84, 0}, 1}, {35, {36, 50}, 2}, {49, {50, 0}, 1},
    {59, {80, 81}, 2}, {79, {86, 0}, 1},  {85, {16, 0}, 1}, {86, {16, 85}, 2},
};

}  // namespace

const std::array<FormNumber, 85> kFormPrintOrder = {
    0,  14, 1,  2,  3,  21, 10, 18, 7,  4,  15, 5,  11, 13, 87, 22, 23, 26, 12, 19, 82, 83,
    17, 16, 6,  24, 8,  85, 27, 28, 29, 30, 80, 81, 86, 31, 84, 32, 33, 34, 35, 36, 37, 38,
    39, 40, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 41, 42, 43, 44, 45, 46, 47, 48,
    49, 50, 51, 52, 53, 54, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
};

bool HasFormBox(FormNumber form) {
    return form >= 0 && form < kFormCount &&
           kFormTable[static_cast<std::size_t>(form)].checkBoxId != kNoFormControl;
}

const FormRow* FormRowOfControl(int controlId) {
    if (controlId == kNoFormControl) {
        return nullptr;
    }
    for (const FormRow& row : kFormTable) {
        if (row.checkBoxId == controlId || row.markEditId == controlId) {
            return &row;
        }
    }
    return nullptr;
}

Text FormCodeOf(FormNumber form, TextView record) {
    if (form < 0 || form >= kFormCount) {
        return {};
    }
    if (form == kFormOfTwoCodes) {
        Text field794;
        GetField(u"794", record, field794, 1);
        if (!field794.empty()) {
            return u"DO794";
        }
    }
    return kFormTable[static_cast<std::size_t>(form)].code;
}

std::span<const FormNumber> FormsKeptTickedBeside(FormNumber form) {
    for (const KeptTicks& entry : kKeptTicks) {
        if (entry.form == form) {
            return {entry.kept.data(), entry.count};
        }
    }
    return {};
}

}  // namespace vorlane
