#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/Widget.h"

/** A widget that holds other widgets, each in a slot of the panel's slot class. */
class UPanelWidget : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UPanelWidget, UWidget, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UPanelWidget() = default;

	UMG_API int32 GetChildrenCount() const;
	UMG_API UWidget* GetChildAt(int32 Index) const;
	UMG_API TArray<UWidget*> GetAllChildren() const;
	UMG_API int32 GetChildIndex(const UWidget* Content) const;
	bool HasChild(UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
	/** Puts Content in a new slot at the end (taking it from its old panel); null when the panel is full. */
	UMG_API UPanelSlot* AddChild(UWidget* Content);
	/** Puts Content in a new slot at Index. */
	UMG_API UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
	/** Puts Content into the slot at Index in place of its widget; the slot and its settings stay. False without that slot. */
	UMG_API bool ReplaceChildAt(int32 Index, UWidget* Content);
	/** ReplaceChildAt at the index of CurrentChild; false when the panel does not hold it. */
	UMG_API virtual bool ReplaceChild(UWidget* CurrentChild, UWidget* NewChild);
	UMG_API bool RemoveChildAt(int32 Index);
	UMG_API bool RemoveChild(UWidget* Content);
	UMG_API void ClearChildren();
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
	bool CanAddMoreChildren() const { return bCanHaveMultipleChildren || Slots.IsEmpty(); }
	/** The slots holding the panel's children, in order. */
	UMG_API const TArray<UPanelSlot*>& GetSlots() const;

protected:
	/** The slots holding the panel's children; reflected as "Slots". */
	TArray<TObjectPtr<UPanelSlot>> Slots;

	/** The class of the slots this panel makes. */
	UMG_API virtual UClass* GetSlotClass() const;

	bool bCanHaveMultipleChildren = true;
};
