#pragma once

#include "CoreMinimal.h"

class SWidget;

/** The children of a widget, as the widget tree is walked. */
class FChildren
{
public:
	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;

protected:
	/** Children belong to their widget and go with it, never through this base. */
	virtual ~FChildren() = default;
};

/** The children of a widget that has none. */
class FNoChildren : public FChildren
{
public:
	static SLATECORE_API FNoChildren NoChildrenInstance;

	int32 Num() const override { return 0; }
	TSharedRef<SWidget> GetChildAt(int32 Index) override;
	TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
};
