#pragma once

#include "CoreMinimal.h"

/** The application's own style set: the editor style in the editor. */
class SLATECORE_API FAppStyle
{
public:
	static const FName GetAppStyleSetName();
};
