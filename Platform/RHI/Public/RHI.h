#pragma once

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

/** The highest feature level the editor renders with. */
extern RHI_API ERHIFeatureLevel::Type GMaxRHIFeatureLevel;
