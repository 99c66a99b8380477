#pragma once

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

/** The highest feature level the editor renders with. */
extern RHI_API ERHIFeatureLevel::Type GMaxRHIFeatureLevel;

/** The shader platform of that feature level on the editor's graphics interface. */
extern RHI_API EShaderPlatform GMaxRHIShaderPlatform;
