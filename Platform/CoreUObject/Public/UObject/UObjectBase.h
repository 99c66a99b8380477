#pragma once

#include "CoreMinimal.h"

/** True once the object system is set up: the native types are registered and the catalogue is read. */
COREUOBJECT_API bool UObjectInitialized();
