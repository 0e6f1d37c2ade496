/*
 * Copies the globals a render depends on into a snapshot and writes them back, whole or as the
 * buffer-free inputs, which can also be compared.
 */
#include "display/render_state.h"

namespace vorlane {

RenderState RenderState::InForce() {
    return {Written::Take({}), g_cardLayout.numbering, RenderSettings::InForce(), g_cardLines};
}

void RenderState::PutInForce() const {
    // GiveBack moves the buffers out, so a copy is spent and this snapshot can be put in force
    // again.
    Written back = written;
    back.GiveBack({});
    g_cardLayout.numbering = numbering;
    settings.PutInForce();
    g_cardLines = lines;
}

RenderState::Inputs RenderState::Inputs::InForce() {
    return {RenderSettings::InForce(), g_cardLines, g_encodings, g_shown.values,
            g_cardLayout.numbering};
}

bool RenderState::Inputs::AreInForce() const {
    return settings == RenderSettings::InForce() && lines == g_cardLines &&
           encodings == g_encodings && shown == g_shown.values &&
           numbering == g_cardLayout.numbering;
}

void RenderState::Inputs::PutInForce() const {
    settings.PutInForce();
    g_cardLines = lines;
    g_encodings = encodings;
    // The text and link lists in g_shown stay as they are.
    g_shown.values = shown;
    g_cardLayout.numbering = numbering;
}

}  // namespace vorlane
