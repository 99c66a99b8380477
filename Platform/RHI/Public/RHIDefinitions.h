#pragma once

#include "CoreMinimal.h"
#include "RHIShaderPlatform.h"

/** The RHI's shading paths. */
namespace ERHIShadingPath
{
	enum Type : int
	{
		Deferred,
		Forward,
		Mobile,
		Num
	};
}
