#include "framework/fonts.h"

namespace vorlane::framework {

QFont FixedPitchFont(const QString& family, int pointSize) {
    QFont font(family, pointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont DefaultViewFont() {
    return FixedPitchFont(QStringLiteral("Courier New"), 12);
}

}  // namespace vorlane::framework
