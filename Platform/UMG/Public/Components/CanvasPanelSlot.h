/*
 * Describes where a canvas child sits and how it is stacked. FAnchorData groups offsets, anchors
 * and alignment so they can be compared and returned as one value, while auto-size and Z order
 * stay on the slot itself.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "Widgets/Layout/Anchors.h"

/** The layout of a canvas slot: offsets (position and size, or margins when stretched), anchors and alignment. */
struct FAnchorData
{
	UMG_API static UScriptStruct* StaticStruct();

	/* Left, top, right, bottom. With anchors at a single point the last two are width and height,
	   so a new slot is 100 by 30 at 0, 0. */
	FMargin Offsets = FMargin(0.f, 0.f, 100.f, 30.f);
	FAnchors Anchors;
	FVector2D Alignment = FVector2D(0.0, 0.0);

	bool operator==(const FAnchorData& Other) const { return Offsets == Other.Offsets && Anchors == Other.Anchors && Alignment == Other.Alignment; }
};

/** The place of a widget on a canvas. */
class UCanvasPanelSlot : public UPanelSlot
{
	DECLARE_CLASS_INTRINSIC(UCanvasPanelSlot, UPanelSlot, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UCanvasPanelSlot() = default;
	FAnchorData LayoutData;
	bool bAutoSize = false;
	int32 ZOrder = 0;

	UMG_API void SetPosition(FVector2D InPosition);
	UMG_API FVector2D GetPosition() const;
	UMG_API void SetSize(FVector2D InSize);
	UMG_API FVector2D GetSize() const;
	UMG_API void SetAnchors(FAnchors InAnchors);
	UMG_API void SetAlignment(FVector2D InAlignment);
	UMG_API void SetZOrder(int32 InZOrder);
	UMG_API void SetAutoSize(bool InbAutoSize);
	UMG_API FAnchorData GetLayout() const;
	UMG_API FAnchors GetAnchors() const;
	UMG_API FVector2D GetAlignment() const;
	UMG_API bool GetAutoSize() const;
	UMG_API int32 GetZOrder() const;
};
