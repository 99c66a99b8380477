#pragma once

#include "CoreMinimal.h"
#include "UObject/StrongObjectPtrTemplates.h"
