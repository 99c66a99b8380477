#include "InputCoreTypes.h"

const FKey EKeys::Invalid;
const FKey EKeys::L(TEXT("L"));
