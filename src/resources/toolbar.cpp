/*
 * Fixed tables of the main window's bars, handed out as spans over constant arrays that exist for
 * the whole run, so a caller may keep a span.
 */
#include "resources/toolbar.h"

namespace vorlane {

namespace {

// Array order is screen order; the entry with command 0 parts the file buttons from the rest.
constexpr ToolbarButton kMainToolbar[] = {
    {cmd::kFileNew, ToolbarImage::NewDocument},
    {cmd::kFileOpen, ToolbarImage::OpenFile},
    {cmd::kUnhandledToolbarButton, ToolbarImage::Blank},
    {0, ToolbarImage::None},
    {cmd::kAppAbout, ToolbarImage::About},
    {cmd::kPrevRecord, ToolbarImage::LeftArrow},
    {cmd::kNextRecord, ToolbarImage::RightArrow},
    {cmd::kGotoRecord, ToolbarImage::SlantedArrow},
};

constexpr CommandId kMainStatusPanes[] = {
    cmd::kStatusMessagePane,
    cmd::kIndicatorCaps,
    cmd::kIndicatorNum,
    cmd::kIndicatorScroll,
};

}  // namespace

std::span<const ToolbarButton> MainToolbar() {
    return kMainToolbar;
}

std::span<const CommandId> MainStatusPanes() {
    return kMainStatusPanes;
}

}  // namespace vorlane
