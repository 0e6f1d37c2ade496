/*
 * Makes the view's fixed-pitch font, finds the font the system really draws for a request, and
 * compares two choices by family, size, weight and slant.
 */
#include "framework/fonts.h"

#include <QFontInfo>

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

QFont ResolvedFont(const QFont& font) {
    const QFontInfo drawn(font);
    QFont resolved = font;
    resolved.setFamily(drawn.family());
    // An empty style name would say nothing about the face, so the copy then keeps what the
    // requested font had.
    if (!drawn.styleName().isEmpty()) {
        resolved.setStyleName(drawn.styleName());
    }
    return resolved;
}

bool SameFontChoice(const QFont& chosen, const QFont& started) {
    // Family names are compared without regard to case; the other three must be equal.
    return chosen.family().compare(started.family(), Qt::CaseInsensitive) == 0 &&
           chosen.pointSizeF() == started.pointSizeF() && chosen.weight() == started.weight() &&
           chosen.italic() == started.italic();
}

}  // namespace vorlane::framework
