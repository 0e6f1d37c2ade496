/*
 * Offers a grid of boxes choosing the tags to be checked: one for everything, one per block and
 * one per tag of kTagBoxes. ints_ holds them in that order, with "all" at 0, block b at b + 1 and
 * the tag boxes from kFirstTagValue in table order. The table must stay in ascending tag order,
 * because the search by tag, the columns of the layout and the value indexes depend on it. Clicks
 * work downwards from "all" and the blocks to the tags, while Load and Store translate between
 * table positions and the global switches, which are indexed by tag.
 */
#include "settings/dialogs/checked_tags_dialog.h"

#include <algorithm>

namespace vorlane {
namespace {

// Block by block in tag order, as the columns of the dialog run.
constexpr std::array<TagBox, 208> kTagBoxes = {{
    // clang-format off
    // Block 0: 003 and 073 are left alone.
    {1, 1025, true}, {3, 2349, false}, {5, 1026, true}, {10, 1027, true}, {11, 1028, true},
    {12, 1029, true}, {13, 1032, true}, {14, 1033, true}, {15, 1034, true}, {16, 1035, true},
    {17, 1036, true}, {20, 1037, true}, {21, 1038, true}, {22, 1039, true}, {29, 1040, true},
    {33, 2110, true}, {35, 1041, true}, {36, 1042, true}, {39, 1043, true}, {71, 1044, true},
    {73, 2348, false}, {79, 1045, true},
    // Block 1: 181, 182 and 183 are left alone.
    {100, 1046, true}, {101, 1047, true}, {102, 1048, true}, {105, 1049, true}, {106, 1050, true},
    {110, 1051, true}, {115, 1052, true}, {116, 1053, true}, {117, 1054, true}, {120, 1055, true},
    {121, 1056, true}, {122, 1057, true}, {123, 1058, true}, {124, 1059, true}, {125, 1060, true},
    {126, 1061, true}, {127, 1062, true}, {128, 1063, true}, {130, 1064, true}, {131, 1065, true},
    {135, 1066, true}, {139, 1067, true}, {140, 1068, true}, {141, 1069, true}, {145, 1070, true},
    {146, 2321, true}, {181, 2350, false}, {182, 2335, false}, {183, 2351, false},
    // Block 2: 203 and 283 are left alone.
    {200, 1071, true}, {203, 2352, false}, {205, 1072, true}, {206, 1073, true}, {207, 1074, true},
    {208, 1075, true}, {210, 1076, true}, {211, 1077, true}, {215, 1078, true}, {225, 1079, true},
    {229, 1080, true}, {230, 1081, true}, {239, 1082, true}, {251, 2128, true}, {283, 2353, false},
    // Block 3.
    {300, 1083, true}, {301, 1084, true}, {302, 1085, true}, {305, 1086, true}, {309, 1087, true},
    {311, 1088, true}, {313, 1089, true}, {316, 1090, true}, {317, 1091, true}, {318, 1092, true},
    {320, 1093, true}, {321, 1094, true}, {322, 1095, true}, {323, 1096, true}, {324, 1097, true},
    {325, 1098, true}, {326, 1099, true}, {327, 1100, true}, {330, 1101, true}, {333, 1102, true},
    {334, 1103, true}, {335, 2129, true}, {336, 1104, true}, {337, 1105, true}, {338, 2391, true},
    {345, 1106, true}, {371, 2111, true},
    // Block 4.
    {412, 1107, true}, {413, 1108, true}, {421, 1109, true}, {422, 1110, true}, {423, 1111, true},
    {424, 1112, true}, {425, 1113, true}, {430, 1114, true}, {431, 1115, true}, {432, 1116, true},
    {433, 1117, true}, {434, 1118, true}, {436, 1119, true}, {440, 1120, true}, {441, 1121, true},
    {442, 1122, true}, {443, 1123, true}, {444, 1124, true}, {446, 1125, true}, {448, 1126, true},
    {451, 1127, true}, {452, 1128, true}, {453, 1129, true}, {454, 1130, true}, {455, 1131, true},
    {456, 1132, true}, {461, 1133, true}, {462, 1134, true}, {463, 1135, true}, {464, 1136, true},
    {470, 1137, true}, {481, 1138, true}, {482, 1139, true}, {488, 1140, true},
    // Block 5: 511 and 560 are left alone.
    {500, 1141, true}, {501, 1142, true}, {503, 1143, true}, {506, 2112, true}, {507, 2113, true},
    {509, 1144, true}, {510, 1145, true}, {511, 2354, false}, {512, 1146, true}, {513, 1147, true},
    {514, 1148, true}, {515, 1149, true}, {516, 1150, true}, {517, 1151, true}, {518, 1152, true},
    {520, 1153, true}, {530, 1154, true}, {531, 1155, true}, {532, 1156, true}, {540, 1157, true},
    {541, 1158, true}, {545, 1159, true}, {560, 2355, false}, {576, 2114, true}, {577, 2136, true},
    // Block 6: 617 and 621 are left alone.
    {600, 1160, true}, {601, 1161, true}, {602, 1162, true}, {604, 1163, true}, {605, 1164, true},
    {606, 1165, true}, {607, 1166, true}, {608, 1167, true}, {610, 1168, true}, {615, 1169, true},
    {616, 1170, true}, {617, 2356, false}, {620, 1171, true}, {621, 2357, false}, {623, 2392, true},
    {631, 2393, true}, {632, 2394, true}, {660, 1172, true}, {661, 1173, true}, {675, 1174, true},
    {676, 1175, true}, {679, 1176, true}, {680, 1177, true}, {686, 1178, true}, {689, 1179, true},
    // Block 7.
    {700, 1180, true}, {701, 1181, true}, {702, 1182, true}, {703, 2115, true}, {710, 1183, true},
    {711, 1184, true}, {712, 1185, true}, {713, 2116, true}, {716, 1186, true}, {720, 1187, true},
    {721, 1188, true}, {722, 1189, true}, {723, 2117, true}, {730, 1190, true}, {740, 2055, true},
    {741, 2056, true}, {742, 2057, true}, {790, 1191, true}, {791, 1192, true}, {794, 2338, true},
    // Block 8.
    {801, 1199, true}, {802, 1200, true}, {830, 1201, true}, {850, 1202, true}, {852, 1203, true},
    {856, 1204, true}, {886, 1205, true}, {899, 1206, true},
    // Block 9.
    {909, 1207, true}, {983, 1208, true}, {986, 1209, true},
    // clang-format on
}};

// The block-0 box is labelled with a Latin capital O.
constexpr std::array<const char16_t*, CheckedTagsDialog::kBlockCount> kBlockBoxLabels = {
    u"O-й", u"1-й", u"2-й", u"3-й", u"4-й", u"5-й", u"6-й", u"7-й", u"8-й", u"9-й",
};

// Integer division: 5 belongs to block 0 and 488 to block 4. The result also serves as the column
// number and must stay below kBlockCount.
int BlockOf(int tag) {
    return tag / 100;
}

// The rows of the grid: "Все теги", "БЛОКИ", the block boxes, then the tag columns.
constexpr int kBlockRow = 2;
constexpr int kFirstTagRow = 3;
// The block-4 column holds this many boxes; its last tags run along the bottom edge.
constexpr int kBlock4ColumnLength = 30;

DialogLayout MakeLayout() {
    DialogLayout layout;
    layout.templateId = CheckedTagsDialog::kTemplateId;
    layout.commandId = 32789;
    layout.caption = u"Настройка тегов для контроля";
    layout.width = 372;
    layout.height = 358;
    // The values before kFirstTagValue belong to "all" and the blocks; one more follows for each
    // row of kTagBoxes.
    layout.intValueCount = CheckedTagsDialog::kFirstTagValue + static_cast<int>(kTagBoxes.size());

    DialogControl all;
    all.id = CheckedTagsDialog::kAllTagsBox;
    all.kind = ControlKind::CheckBox;
    all.label = u"Все теги";
    all.value = 0;
    all.flat = true;
    // Spans all ten block columns, as does the heading below it.
    all.columnSpan = CheckedTagsDialog::kBlockCount;
    layout.controls.push_back(all);

    DialogControl heading;
    heading.label = u"БЛОКИ";
    heading.row = 1;
    heading.columnSpan = CheckedTagsDialog::kBlockCount;
    layout.controls.push_back(heading);

    for (int b = 0; b < CheckedTagsDialog::kBlockCount; ++b) {
        DialogControl box;
        box.id = CheckedTagsDialog::BlockBoxOf(b);
        box.kind = ControlKind::CheckBox;
        box.label = kBlockBoxLabels[static_cast<std::size_t>(b)];
        // Shifted by one because value 0 is "all": block 4 has value 5.
        box.value = b + 1;
        box.row = kBlockRow;
        box.column = b;
        box.flat = true;
        layout.controls.push_back(box);
    }

    // First the number of boxes in each block, then, after the correction for block 4, the number
    // of rows its column may fill.
    std::array<int, CheckedTagsDialog::kBlockCount> columnLength{};
    for (const TagBox& t : kTagBoxes) {
        ++columnLength[static_cast<std::size_t>(BlockOf(t.tag))];
    }
    // Block 4 has 34 tags, more than the other blocks. The cap must be set before the maximum is
    // taken, or the bottom row would move down and no box would overflow into it.
    columnLength[4] = kBlock4ColumnLength;
    // The longest column is now 30, so the tag columns use rows 3 to 32 and the bottom row is 33.
    const int bottomRow =
        kFirstTagRow + *std::max_element(columnLength.begin(), columnLength.end());

    // Boxes already placed in each block, which is also the next free position in its column.
    std::array<int, CheckedTagsDialog::kBlockCount> placed{};
    // The overflow starts under block 4's own column and runs to the right.
    int bottomColumn = 4;
    for (std::size_t i = 0; i < kTagBoxes.size(); ++i) {
        const TagBox& t = kTagBoxes[i];
        const int b = BlockOf(t.tag);
        DialogControl box;
        box.id = t.id;
        box.kind = ControlKind::CheckBox;
        box.label = TagLabel(t.tag);
        // Must match ValueOfTagBox, which derives the same index from the element's address.
        box.value = CheckedTagsDialog::kFirstTagValue + static_cast<int>(i);
        int& n = placed[static_cast<std::size_t>(b)];
        // Tag 464 is the 30th of block 4 and takes the last place in the column, row 32. The four
        // after it, 470, 481, 482 and 488, go to row 33 in columns 4 to 7. In the other blocks the
        // limit equals the number of tags, so they never overflow.
        if (n < columnLength[static_cast<std::size_t>(b)]) {
            box.row = kFirstTagRow + n;
            box.column = b;
        } else {
            box.row = bottomRow;
            box.column = bottomColumn++;
        }
        // n refers to the block's counter, so this advances it for overflowing boxes too, and the
        // ones after them also go to the bottom row.
        ++n;
        layout.controls.push_back(box);
    }
    return layout;
}

// Finds the position by pointer subtraction, so the argument must be an element of kTagBoxes
// itself; a copy would give a meaningless index. This is why the loops take references. Tag 1 is
// element 0, and tag 100, after the 22 boxes of block 0, is element 22.
int ValueOfTagBox(const TagBox& box) {
    return CheckedTagsDialog::kFirstTagValue + static_cast<int>(&box - kTagBoxes.data());
}

}  // namespace

const DialogLayout& CheckedTagsDialog::Layout() {
    static const DialogLayout layout = MakeLayout();
    return layout;
}

std::span<const TagBox> CheckedTagsDialog::TagBoxes() {
    return kTagBoxes;
}

// Binary search over the table. For tag 4, which has no box, lower_bound stops at 5, the
// comparison fails and the result is null. A pointer that is found leads into the table, as
// ValueOfTagBox requires.
const TagBox* CheckedTagsDialog::FindTagBox(int tag) {
    const auto* it = std::lower_bound(kTagBoxes.begin(), kTagBoxes.end(), tag,
                                      [](const TagBox& box, int t) { return box.tag < t; });
    return it != kTagBoxes.end() && it->tag == tag ? &*it : nullptr;
}

// The base gets the layout first; Load then fills the values from the global switches.
CheckedTagsDialog::CheckedTagsDialog() : SettingsDialog(Layout()) {
    Load();
}

void CheckedTagsDialog::Load() {
    // g_blockSwitches and the front of ints_ share one order, so these are copied index by index.
    for (int i = 0; i < kBlockSwitchCount; ++i) {
        ints_[static_cast<std::size_t>(i)] = g_blockSwitches[static_cast<std::size_t>(i)];
    }
    // The tag switches need translating: the global array is indexed by the tag, ints_ by the
    // table position. Loading does not reconcile the levels, so a ticked block may stand over
    // cleared tags.
    for (const TagBox& box : kTagBoxes) {
        ints_[static_cast<std::size_t>(ValueOfTagBox(box))] =
            g_tagSwitches[static_cast<std::size_t>(box.tag)];
    }
}

bool CheckedTagsDialog::Tag(int tag) const {
    const TagBox* box = FindTagBox(tag);
    // A tag without a box reads as clear here, whatever its global switch says.
    return box != nullptr && Ticked(ints_[static_cast<std::size_t>(ValueOfTagBox(*box))]);
}

// Goes through ApplyCheck like a click. Boxes that are not handled can be set this way too, since
// the handled mark matters only when a block or "all" is clicked.
bool CheckedTagsDialog::SetTag(int tag, bool ticked) {
    const TagBox* box = FindTagBox(tag);
    if (box == nullptr) {
        return false;
    }
    ApplyCheck(ValueOfTagBox(*box), ticked);
    return true;
}

// Index 0 is "all", 1 to kBlockCount are the blocks, and anything above is a tag box, for which
// only the box itself changes.
void CheckedTagsDialog::ApplyCheck(int index, bool ticked) {
    auto set = [this](int i, bool on) { ints_[static_cast<std::size_t>(i)] = Switch(on); };
    // The handled tag boxes of block b (or of every block, for b < 0).
    auto setHandledTags = [&](int b, bool on) {
        for (const TagBox& box : kTagBoxes) {
            // Boxes marked false in the table, such as 3 and 73, keep their state when their block
            // or "all" is clicked.
            if (box.handled && (b < 0 || BlockOf(box.tag) == b)) {
                set(ValueOfTagBox(box), on);
            }
        }
    };

    set(index, ticked);
    if (index == 0) {
        for (int b = 0; b < kBlockCount; ++b) {
            set(b + 1, ticked);
        }
        // -1 selects every block, so one pass over the table covers all handled tags.
        setHandledTags(-1, ticked);
    } else if (index <= kBlockCount) {
        // Undoes the shift by one: value 5 is block 4.
        const int block = index - 1;
        setHandledTags(block, ticked);
        // Clearing a block clears "all". Ticking one ticks "all" only when the ten block boxes are
        // then all ticked; the tag boxes are not consulted, so a tag cleared by hand does not
        // prevent it.
        if (!ticked) {
            set(0, false);
        } else if (std::all_of(ints_.begin() + 1, ints_.begin() + 1 + kBlockCount, Ticked)) {
            set(0, true);
        }
    }
    // A tag box ties no other box to it.
}

// Writes the block switches first and then the tags that have a box, each as its own switch: a
// ticked block does not override a cleared tag.
void CheckedTagsDialog::Store() {
    for (int i = 0; i < kBlockSwitchCount; ++i) {
        g_blockSwitches[static_cast<std::size_t>(i)] =
            Switch(Ticked(ints_[static_cast<std::size_t>(i)]));
    }
    // The tags without a box, 355 among them, keep their switches.
    for (const TagBox& box : kTagBoxes) {
        // Ticked and Switch reduce whatever number was loaded to the two states of a box before it
        // goes back under its tag.
        g_tagSwitches[static_cast<std::size_t>(box.tag)] =
            Switch(Ticked(ints_[static_cast<std::size_t>(ValueOfTagBox(box))]));
    }
}

}  // namespace vorlane
