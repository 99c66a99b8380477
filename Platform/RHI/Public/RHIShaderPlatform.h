#pragma once

#include "CoreMinimal.h"

/** The shader formats a material compiles for, one per graphics interface and feature level (those of the editor's hosts). */
enum EShaderPlatform : uint16
{
	SP_PCD3D_SM5 = 0,
	SP_METAL_SM5,
	SP_VULKAN_SM5,
};

/** The shader platform of the highest feature level on the editor's graphics interface. */
extern RHI_API EShaderPlatform GMaxRHIShaderPlatform;
