#include "record/input_session.h"

namespace vorlane {

InputSession g_session;

}  // namespace vorlane
