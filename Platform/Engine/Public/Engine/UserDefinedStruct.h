#pragma once

// The user-defined structure moved to CoreUObject (StructUtils/UserDefinedStruct.h); the old path still reaches it.
#include "StructUtils/UserDefinedStruct.h"
