#include "cardtext/card_layout_globals.h"

namespace vorlane {

int g_cardIndent = 0;
int g_savedCardWidth = 0;
int g_shelfMarkColumnWidth = 0;

}  // namespace vorlane
