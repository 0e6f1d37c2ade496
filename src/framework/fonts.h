// Fonts of the view.
#pragma once

#include <QFont>
#include <QString>

namespace vorlane::framework {

// A font of the family and size that never falls back to a proportional font: where
// the family is missing, the system's substitute for a typewriter face is taken.
QFont FixedPitchFont(const QString& family, int pointSize);

// The view's font at start-up: "Courier New", 12 points, regular.
QFont DefaultViewFont();

}  // namespace vorlane::framework
