#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"

/** A place in a user widget that the widgets using it fill. */
class UNamedSlot : public UContentWidget
{
	DECLARE_CLASS_INTRINSIC(UNamedSlot, UContentWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UNamedSlot() = default;
};
