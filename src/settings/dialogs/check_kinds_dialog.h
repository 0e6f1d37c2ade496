// The check-kinds dialog "Настройки проверки качества": one box per kind of quality
// check and the choice of the records checked at all. Three boxes head groups ("Все
// виды проверок" over every kind, "Общие проверки" over kinds 2 to 7, "Проверки полей"
// over kinds 9 to 16), and a click keeps the three levels consistent. OK stores every
// box, the group boxes included, into g_checkKinds and the choice into g_recordScope.
#pragma once

#include <cstdint>

#include "settings/dialogs/settings_dialog.h"
#include "settings/settings.h"

namespace vorlane {

class CheckKindsDialog : public SettingsDialog {
  public:
    static constexpr int kTemplateId = 150;
    // Integer value k is the box of check kind k; this one is the scope radio group.
    static constexpr int kScopeValue = kCheckKindCount;
    static constexpr int kAllRecordsRadio = 1030;
    static constexpr int kFullRecordsOnlyRadio = 1031;

    static const DialogLayout& Layout();
    // The identifier of the box of a check kind.
    static int BoxOf(CheckKind kind);

    CheckKindsDialog();

    void Load() override;

    bool Kind(CheckKind kind) const { return Ticked(ints_[static_cast<std::size_t>(kind)]); }
    std::int32_t Scope() const { return ints_[kScopeValue]; }

    // A click that leaves the kind's box ticked or clear, with the group rules.
    void SetKind(CheckKind kind, bool ticked) { ApplyCheck(static_cast<int>(kind), ticked); }
    // Scope 0 every record, 1 only the "full" records.
    void SetScope(std::int32_t scope) { ints_[kScopeValue] = scope; }

  protected:
    void ApplyCheck(int index, bool ticked) override;
    void Store() override;
};

}  // namespace vorlane
