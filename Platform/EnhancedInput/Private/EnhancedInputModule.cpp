#include "InputActionValue.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"

// The action, mapping context and subsystem classes have no C++ here: they come from the engine catalogue's
// "/Script/EnhancedInput" section, which is built once this module has registered its package.
IMPLEMENT_INTRINSIC_STRUCT(FInputActionValue, TEXT("/Script/EnhancedInput"), {})

IMPLEMENT_MODULE(FDefaultModuleImpl, EnhancedInput)
