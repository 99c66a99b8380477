#pragma once

#include "CoreMinimal.h"

class SWidget;

/** The children of a widget, as the widget tree is walked. */
class SLATECORE_API FChildren
{
public:
	virtual ~FChildren() = default;
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;
};

/** The children of a widget that has none. */
class SLATECORE_API FNoChildren : public FChildren
{
public:
	static FNoChildren NoChildrenInstance;

	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override;
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
};

/** The slots of a panel, in order; each slot holds one child widget (slots keep their address while the panel lives). */
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
	int32 Num() const override { return Slots.Num(); }
	TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

	SlotType& AddSlot(const SlotType& InSlot)
	{
		Slots.Add(MakeShared<SlotType>(InSlot));
		return *Slots.Last();
	}
	void RemoveAt(int32 Index) { Slots.RemoveAt(Index); }
	void Empty() { Slots.Empty(); }
	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

private:
	TArray<TSharedRef<SlotType>> Slots;
};
