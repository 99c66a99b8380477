#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/GridSlot.h"

/** A panel that places its children in rows and columns. */
class UMG_API UGridPanel : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UGridPanel, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"))

public:
	UGridPanel() = default;
	TArray<float> ColumnFill;
	TArray<float> RowFill;

protected:
	UClass* GetSlotClass() const override;
};
