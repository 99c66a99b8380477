#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/Widget.h"

/** A widget that holds other widgets, each in a slot of the panel's slot class. */
class UMG_API UPanelWidget : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UPanelWidget, UWidget, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMG"))

public:
	UPanelWidget() = default;

	int32 GetChildrenCount() const { return Slots.Num(); }
	UWidget* GetChildAt(int32 Index) const;
	TArray<UWidget*> GetAllChildren() const;
	int32 GetChildIndex(const UWidget* Content) const;
	bool HasChild(UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
	/** Puts Content in a new slot at the end (taking it from its old panel); null when the panel is full. */
	UPanelSlot* AddChild(UWidget* Content);
	/** Puts Content in a new slot at Index. */
	UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
	/** Puts Content into the slot at Index in place of its widget; the slot and its settings stay. False without that slot. */
	bool ReplaceChildAt(int32 Index, UWidget* Content);
	/** ReplaceChildAt at the index of CurrentChild; false when the panel does not hold it. */
	bool ReplaceChild(UWidget* CurrentChild, UWidget* NewChild);
	bool RemoveChildAt(int32 Index);
	bool RemoveChild(UWidget* Content);
	void ClearChildren();
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
	bool CanAddMoreChildren() const { return bCanHaveMultipleChildren || Slots.IsEmpty(); }
	/** The slots holding the panel's children, in order. */
	const TArray<UPanelSlot*>& GetSlots() const;

protected:
	/** The slots holding the panel's children; reflected as "Slots". */
	TArray<TObjectPtr<UPanelSlot>> Slots;

	/** The class of the slots this panel makes. */
	virtual UClass* GetSlotClass() const;

	bool bCanHaveMultipleChildren = true;
};
