// The display-encoding dialog "Настройка кодировки отображения": the encoding by which
// the records shown are read, whatever encoding each record declares. OK sets
// g_displayEncoding and g_displayEncodingChosen (until the next file load) and leaves
// the settings state alone: the encoding is not part of the settings files.
#pragma once

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

class DisplayEncodingDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 173;
    static constexpr int kDosRadio = 2067;
    static constexpr int kWin1251Radio = 2068;
    static constexpr int kUtf8Radio = 2069;

    static const DialogLayout& Layout();

    DisplayEncodingDialog();

    void Load() override;

    DisplayEncoding Encoding() const { return static_cast<DisplayEncoding>(ints_[0]); }
    void SetEncoding(DisplayEncoding encoding) { ints_[0] = static_cast<std::int32_t>(encoding); }

  protected:
    void Store() override;
};

}  // namespace vorlane
