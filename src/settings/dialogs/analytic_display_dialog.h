// The analytic-display dialog "Настройка вида отображения анал. описания": whether an
// analytic record without field 423 is described in the " // " form or as a part of a
// collection with a common title. OK sets g_analyticDisplayMode and leaves the settings
// state alone: the mode is not part of the settings files.
#pragma once

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

class AnalyticDisplayDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 177;
    static constexpr int kWithoutCommonTitleRadio = 2346;
    static constexpr int kWithCommonTitleRadio = 2347;

    static const DialogLayout& Layout();

    AnalyticDisplayDialog();

    void Load() override;

    AnalyticDisplayMode Mode() const { return static_cast<AnalyticDisplayMode>(ints_[0]); }
    void SetMode(AnalyticDisplayMode mode) { ints_[0] = static_cast<std::int32_t>(mode); }

  protected:
    void Store() override;
};

}  // namespace vorlane
