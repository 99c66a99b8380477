#pragma once

#include "CoreMinimal.h"

class UClass;

/** The path of the Animation Blueprint that generated Class; empty for null, for other classes and without a generating object. */
FString AnimBlueprintPathFromGeneratedClass(const UClass* Class);
