#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Components/GridSlot.h"

/** A panel that places its children in rows and columns. */
class UGridPanel : public UPanelWidget
{
	DECLARE_CLASS_INTRINSIC(UGridPanel, UPanelWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UGridPanel() = default;
	TArray<float> ColumnFill;
	TArray<float> RowFill;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
