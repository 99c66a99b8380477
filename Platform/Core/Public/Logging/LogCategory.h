#pragma once

#include "Logging/LogMacros.h"
