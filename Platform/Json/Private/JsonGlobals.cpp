/*
 * Gives the LogJson log category the one definition it links against.
 */
#include "JsonGlobals.h"

DEFINE_LOG_CATEGORY(LogJson);
