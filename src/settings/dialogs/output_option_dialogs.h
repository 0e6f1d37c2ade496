// The dialogs of the output options: the form of the error list ("Настройка формы
// вывода протокола ошибок", g_protocolLayout) and the options of the card rendering
// ("Натройка формы вывода списка", the seven g_listOptions). Their boxes are
// independent of one another.
#pragma once

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

class ProtocolFormDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 152;
    static constexpr int kFieldLayoutBox = 1015;

    static const DialogLayout& Layout();

    ProtocolFormDialog();

    void Load() override;

    // Whether the error list is preceded by the record's RUSMARC field layout.
    bool FieldLayout() const { return Ticked(ints_[0]); }
    void SetFieldLayout(bool ticked) { ApplyCheck(0, ticked); }

  protected:
    void Store() override;
};

class ListFormDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 156;

    static const DialogLayout& Layout();
    // The identifier of the box of a list option; integer value i is option i.
    static int BoxOf(ListOption option);

    ListFormDialog();

    void Load() override;

    bool Option(ListOption option) const { return Ticked(ints_[static_cast<std::size_t>(option)]); }
    void SetOption(ListOption option, bool ticked) { ApplyCheck(static_cast<int>(option), ticked); }

  protected:
    void Store() override;
};

}  // namespace vorlane
