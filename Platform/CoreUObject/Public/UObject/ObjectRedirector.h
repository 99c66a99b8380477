#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/**
 * Left at an asset's old path when the asset is renamed or moved while other packages refer to it: loading the old
 * path finds the redirector and follows it to the asset, so the referring packages keep working until they are
 * saved again.
 */
class UObjectRedirector : public UObject
{
	DECLARE_CLASS_INTRINSIC(UObjectRedirector, UObject, CLASS_Native, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UObjectRedirector() = default;

	UObject* DestinationObject = nullptr;
};
