#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The class object of an interface type derives from UInterface and has CLASS_Interface. */
class UInterface : public UObject
{
	DECLARE_CLASS_INTRINSIC(UInterface, UObject, CLASS_Abstract | CLASS_Interface | CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UInterface() = default;
};
