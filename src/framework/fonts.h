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

// The font as the system draws it: font with the family that stands in for the one
// asked for ("Courier New" is often served as "Liberation Mono", a family of another
// name). The font dialog lists only such families.
QFont ResolvedFont(const QFont& font);

// Whether a choice in the font dialog is the font it was started on: the same
// family, size, weight and slant.
bool SameFontChoice(const QFont& chosen, const QFont& started);

}  // namespace vorlane::framework
