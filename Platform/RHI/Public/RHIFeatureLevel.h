#pragma once

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

namespace ERHIFeatureLevel
{
	/** The shader feature levels, lowest first. */
	enum Type : int
	{
		ES2_REMOVED,
		ES3_1,
		SM4_REMOVED,
		SM5,
		SM6,
		Num
	};
}

/** The highest feature level the editor renders with. */
extern RHI_API ERHIFeatureLevel::Type GMaxRHIFeatureLevel;
