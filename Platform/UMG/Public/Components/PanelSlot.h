#pragma once

#include "CoreMinimal.h"
#include "Components/Visual.h"

class UPanelWidget;
class UWidget;

/** The place of a widget in a panel, with the layout settings of that panel kind. */
class UPanelSlot : public UVisual
{
	DECLARE_CLASS_INTRINSIC(UPanelSlot, UVisual, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UPanelSlot() = default;

	TObjectPtr<UPanelWidget> Parent;
	TObjectPtr<UWidget> Content;
};
