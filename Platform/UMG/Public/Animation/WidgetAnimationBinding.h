#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"

/** Which widget (or slot) a track of a widget animation drives. */
struct FWidgetAnimationBinding
{
	UMG_API static UScriptStruct* StaticStruct();

	FName WidgetName;
	FName SlotWidgetName;
	FGuid AnimationGuid;
	bool bIsRootWidget = false;

	bool operator==(const FWidgetAnimationBinding&) const = default;
};
